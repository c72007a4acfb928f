// Automation scripts and the command line: what parses, and the message a
// malformed line gets.
#include "app/app_options.h"
#include "app/automation_script.h"

#include <gtest/gtest.h>

namespace bram {
namespace {

TEST(script, every_command_parses_with_its_arguments)
{
    auto r = parse_script("# trace\n\ndown 1 -2.5\nmove 3 4\nup\ntap 0 0\npress Buttons/Home\nback\nframes 3\nwait 0.5\n"
                          "dump out.json\nscreenshot s.png\r\n",
        "s.txt");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.commands.size(), 10u);
    EXPECT_EQ(r.commands[0].op, script_op::down);
    EXPECT_FLOAT_EQ(r.commands[0].y, -2.5f);
    EXPECT_EQ(r.commands[0].line, 3);
    EXPECT_EQ(r.commands[4].text, "Buttons/Home");
    EXPECT_EQ(r.commands[6].count, 3);
    EXPECT_DOUBLE_EQ(r.commands[7].seconds, 0.5);
    EXPECT_EQ(r.commands[9].text, "s.png");
}

TEST(script, a_malformed_line_names_the_file_and_the_line)
{
    struct c {
        const char* line;
        const char* says;
    };
    const c cases[] = {
        {"down 1", "down takes two numbers X Y"},
        {"move a b", "move takes two numbers X Y"},
        {"tap 1 nan", "tap takes two numbers"},
        {"down 1e40 0", "down takes two numbers"},
        {"up now", "up takes nothing"},
        {"frames -1", "frames takes a whole number"},
        {"frames 99999999999", "frames takes a whole number"},
        {"wait -2", "wait takes a number of seconds"},
        {"press", "press takes one entity path"},
        {"dump", "dump takes one file name"},
        {"jump 1 2", "unknown command 'jump'"},
    };
    for (const auto& x : cases) {
        auto r = parse_script(std::string("frames 1\n") + x.line + "\n", "trace.txt");
        EXPECT_EQ(r.error.rfind(std::string("trace.txt:2: ") + x.says, 0), 0u) << x.line << " gave " << r.error;
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(options, the_command_line_fills_the_settings_and_refuses_what_it_does_not_know)
{
    auto ok = parse_options({"--headless", "--screen", "English_1", "--ads", "fake", "--prefs", "/tmp/p.db", "--ad-unit", "u",
                                "--store-host", "h"},
        "content");
    ASSERT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(ok.options.screen, "English_1");
    EXPECT_EQ(ok.options.ads, ads_mode::fake);
    EXPECT_EQ(ok.options.ad_unit, "u");
    EXPECT_EQ(ok.options.store_host, "h");
    EXPECT_EQ(parse_options({"--bogus"}, "c").error, "unknown option '--bogus'");
    EXPECT_EQ(parse_options({"--screen"}, "c").error, "--screen needs a value");
    EXPECT_EQ(parse_options({"--ads", "maybe"}, "c").error, "--ads takes fake or off, not 'maybe'");
}

TEST(options, size_takes_width_x_height_in_pixels)
{
    auto ok = parse_options({"--headless", "--size", "2048x1536"}, "c");
    ASSERT_EQ(ok.error, "");
    EXPECT_EQ(ok.options.width, 2048);
    EXPECT_EQ(ok.options.height, 1536);
    EXPECT_EQ(parse_options({}, "c").options.width, 0) << "no size: the backend's own";
    for (const char* bad : {"1024", "1024x", "x768", "1024*768", "-1024x768", "1024x768x2", "10x768", "99999x768", "0x0",
             "1024 x768", "1e3x768"}) {
        SCOPED_TRACE(bad);
        auto r = parse_options({"--size", bad}, "c");
        EXPECT_NE(r.error.find("--size takes"), std::string::npos) << r.error;
    }
    EXPECT_EQ(parse_options({"--size"}, "c").error, "--size needs a value");
}

}
}
