// Inputs the fuzzers found that once crashed a loader, kept as files.
#include "app/automation_script.h"
#include "tests/support/test_world.h"
#include "tools/content/glyph_geometry.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace bram::testing {
namespace {

// Reads the saved inputs byte for byte and hands each in turn to the screen loader, the geometry
// parser and the script parser. A fresh world is built for each input, so one input's log and
// entities can't affect the next. The second test keeps a number too large for a double as a
// literal.
std::vector<std::pair<std::string, std::string>> found_inputs()
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& f : std::filesystem::directory_iterator(std::string(BRAM_TEST_DATA_DIR) + "/found")) {
        std::ifstream in(f.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        out.emplace_back(f.path().filename().string(), s.str());
    }
    return out;
}

TEST(found_inputs, every_loader_refuses_them_with_a_message_and_goes_on)
{
    auto inputs = found_inputs();
    ASSERT_FALSE(inputs.empty());
    for (const auto& [name, bytes] : inputs) {
        SCOPED_TRACE(name);
        test_world t;
        t.add_screen("Fine", nlohmann::json{{"entities", nlohmann::json::array({{{"name", "Kept"}}})}});
        ASSERT_TRUE(t.load("Fine"));
        t.library.add_text("Found", bytes);
        t.load("Found");
        t.frame();
        // Fails only when the log is empty and Kept is still there, that is, when the input
        // neither replaced the screen nor left a message.
        EXPECT_FALSE(t.log.lines().empty() && t.w->entities().find_path("Kept")) << "either it loads or it is logged";
        auto geometry = content::parse_geometry(bytes);
        for (const auto& [screen, g] : geometry.glyphs)
            EXPECT_EQ(static_cast<int>(content::sample_dots(g).size()), g.dot_count());
        auto script = parse_script(bytes, name);
        // rfind with position 0 matches only at the start, so the message must begin with the file
        // name.
        EXPECT_TRUE(script.ok() || script.message().rfind(name + ":", 0) == 0) << script.message();
    }
}

TEST(found_inputs, a_number_too_large_for_a_double_is_a_parse_error)
{
    const auto parsed = parse_json_text("33e2020");
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.message().find("number overflow"), std::string::npos) << parsed.message();
    EXPECT_FALSE(content::parse_geometry("33e2020").errors.empty());
}

}
}
