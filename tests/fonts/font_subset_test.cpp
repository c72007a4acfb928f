// The browser's cut-down fonts shape every text the app draws as the full
// fonts do: the web build's own subsetting (scripts/web/subset_fonts.sh)
// runs into a temporary folder and each text, the 216 combined letters, the
// Tamil glyphs and every label among them, is shaped with both fonts. A font
// cut to the texts' characters alone loses the Tamil au length mark, and
// the same comparison sees the letters it breaks.
#include "system/fonts/shaped_text.h"
#include "tools/fonts/app_texts.h"
#include "tools/fonts/font_needs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace bram::fonts {
namespace {

namespace fs = std::filesystem;

class temp_folder {
public:
    temp_folder()
    {
        std::string t = (fs::temp_directory_path() / "brambleton-subset-XXXXXX").string();
        if (mkdtemp(t.data()))
            m_path = t;
    }
    ~temp_folder()
    {
        std::error_code ec;
        if (!m_path.empty())
            fs::remove_all(m_path, ec);
    }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

std::string shell_word(const fs::path& p) { return "'" + p.string() + "'"; }

// Where the web build puts a packed font below its fonts folder.
fs::path below_fonts(text::font_family f)
{
    return fs::path(text::debian_font_file(f)).lexically_relative("/usr/share/fonts");
}

class font_subset_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::string(BRAM_PYFTSUBSET).empty())
            GTEST_SKIP() << "pyftsubset is not installed (Debian's fonttools)";
        ASSERT_FALSE(folder.path().empty());
    }
    temp_folder folder;
};

TEST_F(font_subset_test, the_cut_down_fonts_shape_every_text_as_the_full_fonts)
{
    const std::string command = "bash " + shell_word(fs::path(BRAM_SOURCE_DIR) / "scripts/web/subset_fonts.sh") + " "
        + shell_word(BRAM_FONT_NEEDS) + " " + shell_word(fs::path(BRAM_CONTENT_DIR) / "screens") + " "
        + shell_word(folder.path()) + " > " + shell_word(folder.path() / "log.txt") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream lines(folder.path() / "font-texts.txt");
    const std::vector<std::string> texts = app_texts(lines);

    for (const packed_font& f : packed_fonts()) {
        SCOPED_TRACE(f.name);
        const auto drawn = texts_in(texts, f.script);
        auto diff = compare_shaping(text::font_file(f.family), (folder.path() / "fonts" / below_fonts(f.family)).string(),
            f.script, drawn);
        ASSERT_TRUE(diff) << diff.message();
        for (const auto& d : *diff)
            ADD_FAILURE() << "'" << d.text << "'\n  full: " << d.full << "\n  cut:  " << d.cut;
    }
}

TEST_F(font_subset_test, a_font_cut_to_the_characters_alone_breaks_the_au_letters_and_the_comparison_sees_it)
{
    const std::string full = text::font_file(text::font_family::noto_sans_tamil);
    const fs::path cut = folder.path() / "cut.ttf";
    // கௌ, then கொ, கா and கெ, whose characters hold both parts of கொ's sign but not of கௌ's.
    const std::vector<std::string> texts = {"\u0B95\u0BCC", "\u0B95\u0BCA", "\u0B95\u0BBE", "\u0B95\u0BC6"};
    std::string chars;
    for (const auto& t : texts)
        chars += t;
    const std::string command = std::string(BRAM_PYFTSUBSET) + " " + shell_word(full) + " --text='" + chars
        + "' --layout-features='*' --notdef-outline --output-file=" + shell_word(cut) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    auto diff = compare_shaping(full, cut.string(), "Taml", texts);
    ASSERT_TRUE(diff) << diff.message();
    ASSERT_EQ(diff->size(), 1u);
    EXPECT_EQ((*diff)[0].text, texts[0]);

    // What shaping with the full font asks of it keeps the length mark.
    auto need = needs_of(full, "Taml", texts);
    ASSERT_TRUE(need) << need.message();
    EXPECT_TRUE(need->characters.contains(U'\u0BD7'));
}

}
}
