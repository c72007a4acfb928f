/*
 * Checks the interface translations on disk and at run time. The tests that read files compare the
 * template in the po folder with each language's catalogue and with the texts marked in the source
 * folders, so they need the source tree under BRAM_SOURCE_DIR. The set from template_msgids is the
 * yardstick for both. The later tests call the lookup itself, first directly and then as the
 * translator of a test world, where changing the language must change what a loaded screen shows.
 */
#include "texts/catalogues.h"

#include "../support/test_world.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace bram::texts {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& p)
{
    // Binary mode keeps the bytes as they are in the file, line ends included. A file that cannot
    // be opened gives an empty string here, not an error.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

po_catalogue read_catalogue(const fs::path& p)
{
    // A parse error is recorded as a failure and an empty catalogue goes back, so the caller runs
    // on. ASSERT macros cannot be used here, since they return without a value.
    auto cat = po_catalogue::parse(read(p), p.string());
    if (!cat)
        ADD_FAILURE() << cat.message();
    return cat ? cat.take() : po_catalogue{};
}

const fs::path po_dir = fs::path(BRAM_SOURCE_DIR) / "po";

std::set<std::string> template_msgids()
{
    // Every entry of the template is untranslated by design.
    auto pot = read_catalogue(po_dir / "brambleton.pot");
    // The msgids are taken from the untranslated list, so a template entry with a filled msgstr
    // would drop out of the set.
    return {pot.untranslated().begin(), pot.untranslated().end()};
}

// Each language's catalogue translates every text of the template, and names
// no text the template does not have. A missing translation would show in
// English (see falls_back_on_english); this counts them.
TEST(catalogues, every_language_translates_every_interface_text)
{
    const auto ids = template_msgids();
    // With no msgids the search for missing texts would pass without checking anything.
    ASSERT_FALSE(ids.empty());
    int languages = 0;
    for (const auto& entry : fs::directory_iterator(po_dir)) {
        if (entry.path().extension() != ".po")
            continue;
        ++languages;
        SCOPED_TRACE(entry.path().filename().string());
        auto cat = read_catalogue(entry.path());
        // The file name has to agree with the header: ta.po must say "Language: ta".
        EXPECT_EQ(cat.language(), entry.path().stem().string());
        std::vector<std::string> missing;
        // find gives null for an absent entry and also for an empty or fuzzy one, so all of these
        // count as missing.
        for (const auto& id : ids)
            if (!cat.find(id))
                missing.push_back(id);
        std::cout << entry.path().filename().string() << ": " << ids.size() - missing.size() << " of " << ids.size()
                  << " texts translated, " << missing.size() << " missing\n";
        for (const auto& id : missing)
            ADD_FAILURE() << "no translation of \"" << id << "\"";
        for (const auto& id : cat.translated())
            EXPECT_TRUE(ids.count(id)) << "\"" << id << "\" is not in the template";
        // The compiled-in catalogue is this file.
        ASSERT_NE(catalogue(cat.language()), nullptr);
        // translated() lists msgids, so this compares which texts are translated, not their
        // wording.
        EXPECT_EQ(catalogue(cat.language())->translated(), cat.translated());
    }
    EXPECT_GE(languages, 1);
}

// The template holds exactly the texts the sources mark: ui_text("...") in
// C++, uiText("...") in the page's script and data-msgid="..." in its HTML.
TEST(catalogues, the_template_holds_every_text_the_sources_mark)
{
    // Group 1 is a string literal with its escapes, group 2 an HTML attribute. The literal must
    // fill the parentheses exactly: a variable, or a space before the quote, is no match. The
    // pattern itself contains )" and so needs the longer raw string delimiter.
    const std::regex marked(R"re((?:ui_text|uiText)\("((?:[^"\\]|\\.)*)"\)|data-msgid="([^"]*)")re");
    std::set<std::string> used;
    // A new source folder with marked texts has to be added here, or its template entries are
    // reported as marked nowhere.
    for (const char* room : {"app", "backends", "board", "engine", "glyphs", "look", "navigation", "services",
                             "system", "tools", "tracing", "web"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(BRAM_SOURCE_DIR) / room)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h" && ext != ".js" && ext != ".html")
                continue;
            if (entry.path().filename() == "interface_texts.h")
                continue; // the marker's own declaration
            const std::string text = read(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), marked), end; it != end; ++it) {
                std::string id = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
                used.insert(std::regex_replace(id, std::regex(R"(\\(["\\]))"), "$1"));
            }
        }
    }
    const auto ids = template_msgids();
    for (const auto& id : used)
        EXPECT_TRUE(ids.count(id)) << "\"" << id << "\" is marked in the sources but not in po/brambleton.pot";
    for (const auto& id : ids)
        EXPECT_TRUE(used.count(id)) << "\"" << id << "\" is in po/brambleton.pot but no source marks it";
}

TEST(catalogues, the_language_comes_from_the_locale_name)
{
    // The language part is matched in either case and ends at _, -, . or @. Everything else in the
    // table, the empty name included, gives English.
    const std::pair<const char*, const char*> rows[] = {
        {"ta_IN.UTF-8", "ta"}, {"ta", "ta"}, {"ta-IN", "ta"}, {"TA_LK", "ta"}, {"ta@latin", "ta"},
        {"en_GB.UTF-8", "en"}, {"de_DE", "en"},  {"C", "en"},     {"POSIX", "en"},   {"", "en"},
    };
    for (const auto& [locale, language] : rows)
        EXPECT_EQ(language_from_locale(locale), language) << locale;
}

TEST(catalogues, falls_back_on_english)
{
    // The result is empty, not the msgid, for an unknown text, for English itself and for an
    // unknown language.
    EXPECT_EQ(translate("ta", "no such text"), std::nullopt);
    EXPECT_EQ(translate("en", "Neatness"), std::nullopt);
    EXPECT_EQ(translate("xx", "Neatness"), std::nullopt);
    EXPECT_EQ(translate("ta", "Neatness"), std::optional<std::string>("நேர்த்தி"));
}

// A screen's texts follow the language, also when it changes on the screen;
// content and texts the logic sets are left to it.
TEST(catalogues, screen_texts_follow_the_language)
{
    testing::test_world t;
    t.w->texts().set_translator(translate);
    // The extra braces around the component make "components" an array holding one object.
    auto text = [](const char* name, const char* s) {
        return nlohmann::json{{"name", name}, {"components", {{{"class", "mesh_renderer"}, {"text", s}}}}};
    };
    t.add_screen("S", nlohmann::json{{"entities", {text("Title", "Neatness"), text("Glyph", "அ")}}});
    auto shown = [&](const char* name) { return t.e(name).get<mesh_renderer>()->text; };

    t.w->set_language("ta");
    ASSERT_TRUE(t.load("S"));
    EXPECT_EQ(shown("Title"), "நேர்த்தி");
    EXPECT_EQ(shown("Glyph"), "அ");
    // English comes back although the Tamil text had replaced it on the screen, so the authored
    // text must outlive a translation.
    t.w->set_language("en");
    EXPECT_EQ(shown("Title"), "Neatness");
    // A text written after loading becomes the new source for translation. If the authored one
    // were still used, the next change would bring back the Tamil for "Neatness".
    t.e("Title").get<mesh_renderer>()->text = "Nothing finished yet";
    t.w->set_language("ta");
    EXPECT_EQ(shown("Title"), "இன்னும் எதுவும் முடிக்கவில்லை");
    EXPECT_EQ(t.w->texts().text("Copied"), "நகலெடுக்கப்பட்டது");
}

}
}
