// Automation scripts and the command line: what parses, and the message a
// malformed line gets.
#include "app/app_options.h"
#include "app/automation_script.h"

#include <gtest/gtest.h>

namespace bram {
namespace {

// Checks two parsers by their results alone: parse_script, which turns script text into a list of
// commands, and parse_options, which turns command-line words into settings. Both give back a
// value or a message, and an empty message stands for success, so the tests look at message()
// before they read the value. The second argument of parse_script is the label put before the line
// number in a message. The later tests hold the option table, the defaults and the shape checks
// for hosts, ad units and sizes to the same rules as the command line.
TEST(script, every_command_parses_with_its_arguments)
{
    auto r = parse_script("# trace\n\ndown 1 -2.5\nmove 3 4\nup\ntap 0 0\npress Buttons/Home\nback\nframes 3\nwait 0.5\n"
                          "dump out.json\nscreenshot s.png\r\n",
        "s.txt");
    // These two stop the test on failure, because the lines below index into the list.
    ASSERT_EQ(r.message(), "");
    ASSERT_EQ(r->size(), 10u);
    EXPECT_EQ((*r)[0].op, script_op::down);
    EXPECT_FLOAT_EQ((*r)[0].y, -2.5f);
    EXPECT_EQ((*r)[0].line, 3);
    EXPECT_EQ((*r)[4].text, "Buttons/Home");
    EXPECT_EQ((*r)[6].count, 3);
    EXPECT_DOUBLE_EQ((*r)[7].seconds, 0.5);
    // The last line ends in \r\n, and the carriage return must not become part of the file name.
    EXPECT_EQ((*r)[9].text, "s.png");
}

TEST(script, a_malformed_line_names_the_file_and_the_line)
{
    struct c {
        const char* line;
        const char* says;
    };
    // The numbers fail for different reasons: nan is not finite, 1e40 is beyond the largest float
    // (about 3.4e38), and 99999999999 does not fit a 32-bit int.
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
        // rfind with position 0 can match only at the start, which makes this a starts-with test;
        // the message may go on after the expected words.
        EXPECT_EQ(r.message().rfind(std::string("trace.txt:2: ") + x.says, 0), 0u) << x.line << " gave " << r.message();
        EXPECT_FALSE(r.ok());
    }
}

TEST(script, comments_a_byte_order_mark_and_escaped_messages)
{
    // The literal is split after \xBF because a hex escape takes in all hex digits that follow,
    // and the f of frames is one.
    auto r = parse_script("\xEF\xBB\xBF" "frames 2 # settle\npress Buttons/Home #go home\n  # alone\nup#not a comment\n",
        "s.txt");
    // A '#' inside a word is part of the word.
    EXPECT_NE(r.message().find("s.txt:4: unknown command 'up#not'"), std::string::npos) << r.message();

    // Here the '#' begins a word, so the rest of the line is dropped: "go home" must not count as
    // extra arguments to press.
    r = parse_script("\xEF\xBB\xBF" "frames 2 # settle\npress Buttons/Home #go home\n  # alone\n", "s.txt");
    ASSERT_EQ(r.message(), "");
    ASSERT_EQ(r->size(), 2u);
    EXPECT_EQ((*r)[0].count, 2);
    EXPECT_EQ((*r)[1].text, "Buttons/Home");

    // A byte-order mark only counts at the very start.
    EXPECT_NE(parse_script("frames 1\n\xEF\xBB\xBF" "frames 1\n", "s.txt").message(), "");

    // Both the command and the file name carry control bytes, which a terminal would act on if the
    // message printed them raw.
    r = parse_script("press\x1b]0;owned\x07 \xff\n", "s\x1b[2J.txt");
    ASSERT_NE(r.message(), "");
    // The cast matters where char is signed: a byte such as 0xff would be negative and pass for a
    // control byte.
    for (char c : r.message())
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << "raw control byte in: " << r.message();
    EXPECT_EQ(r.message().find('\xff'), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("s\\x1b[2J.txt:1:"), std::string::npos) << r.message();
    EXPECT_NE(r.message().find("press\\x1b]0;owned\\x07"), std::string::npos) << r.message();
}

TEST(options, the_command_line_fills_the_settings_and_refuses_what_it_does_not_know)
{
    // --headless takes no value, so the word after it must be read as the next option.
    auto ok = parse_options({"--headless", "--screen", "English_1", "--ads", "fake", "--prefs", "/tmp/p.db", "--ad-unit",
                                "pub-1234567890123456/0987654321", "--store-host", "store.example.org:8443"},
        "content");
    ASSERT_EQ(ok.message(), "");
    EXPECT_TRUE(ok->headless);
    EXPECT_EQ(ok->screen, "English_1");
    EXPECT_EQ(ok->ads, ads_mode::fake);
    EXPECT_EQ(ok->ad_unit, "pub-1234567890123456/0987654321");
    EXPECT_EQ(ok->store_host, "store.example.org:8443");
    EXPECT_EQ(parse_options({"--bogus"}, "c").message(), "unknown option '--bogus'");
    EXPECT_EQ(parse_options({"--screen"}, "c").message(), "--screen needs a value");
    EXPECT_EQ(parse_options({"--ads", "maybe"}, "c").message(), "--ads takes fake or off, not 'maybe'");
    EXPECT_EQ(parse_options({}, "c")->renderer, renderer_mode::automatic);
    EXPECT_EQ(parse_options({"--renderer", "software"}, "c")->renderer, renderer_mode::software);
    EXPECT_EQ(parse_options({"--renderer", "accelerated"}, "c")->renderer, renderer_mode::accelerated);
    EXPECT_EQ(parse_options({"--renderer", "gl"}, "c").message(),
        "--renderer takes auto, software or accelerated, not 'gl'");
    EXPECT_EQ(parse_options({"--bogus\x1b[31m"}, "c").message(), "unknown option '--bogus\\x1b[31m'");
}

TEST(options, an_option_word_is_never_taken_as_a_value)
{
    // Without this rule "--prefs --log" would take --log as a file name and silently lose the
    // option.
    for (const char* option : {"--prefs", "--dump", "--script", "--screen", "--content", "--store-host", "--ad-unit"}) {
        auto r = parse_options({option, "--log"}, "c");
        EXPECT_EQ(r.message(), std::string(option) + " needs a value before '--log'");
        EXPECT_NE(parse_options({option, "-h"}, "c").message(), "") << option;
    }
    // A file whose name begins with dashes can still be given, with a directory in front.
    EXPECT_EQ(parse_options({"--dump", "./--log"}, "c").message(), "");
}

// --help and the manual page are written from the table: each of its rows is
// an option the command line takes, a switch alone or an option that needs a value.
TEST(options, every_option_described_is_one_the_command_line_takes)
{
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(option_table().empty());
    for (const option_help& row : option_table()) {
        const std::string option(row.option);
        EXPECT_FALSE(row.lines.empty()) << option;
        // The option is given alone. A switch then parses, and an option with a value complains of
        // the missing value, which an unknown word would not do.
        EXPECT_EQ(parse_options({option}, "c").message(), row.value.empty() ? "" : option + " needs a value");
    }
}

TEST(options, the_store_host_and_ad_unit_must_have_their_shapes)
{
    const app_options defaults;
    // The defaults do not come through parse_options here, so they are held to the same shapes
    // directly.
    EXPECT_TRUE(is_host_name(defaults.store_host));
    EXPECT_TRUE(is_ad_unit(defaults.ad_unit));
    for (const char* host : {"localhost", "127.0.0.1:8080", "a-b.example", "x.y.z:65535", "EXAMPLE.org"})
        EXPECT_TRUE(is_host_name(host)) << host;
    // Ports run from 1 to 65535 without a leading zero, and a label may not be empty or have a
    // hyphen at either end.
    for (const char* host : {"evil.example/phish?x=", "", "h\xff", "-lead.example", "trail-.example", "a..b", ".a",
             "a.", "host:0", "host:65536", "host:", "host:80:80", "user@host", "https://host", "sp ace",
             "host:08"})
        EXPECT_FALSE(is_host_name(host)) << host;
    // A label may have 63 characters: 64 are refused, and substr(1) leaves 63, which pass.
    const std::string long_label(64, 'a');
    EXPECT_FALSE(is_host_name(long_label + ".example"));
    EXPECT_TRUE(is_host_name(long_label.substr(1) + ".example"));

    for (const char* unit : {"test-unit-pub-1234567890123456/1234567890", "pub-0000000000000000/0000000000"})
        EXPECT_TRUE(is_ad_unit(unit)) << unit;
    // Several of these miss by one digit: 15 or 17 where 16 belong, 9 where 10 belong. Others
    // break the optional prefix, which must end in a single hyphen.
    for (const char* unit : {"u", "pub-123456789012345/1234567890", "pub-12345678901234567/1234567890",
             "pub-1234567890123456/123456789", "pub-1234567890123456-1234567890", "pub-123456789012345x/1234567890",
             "Ca-pub-1234567890123456/1234567890", "-pub-1234567890123456/1234567890", "a--pub-1234567890123456/1234567890",
             "xpub-1234567890123456/1234567890", "pub-1234567890123456/1234567890?x=", ""})
        EXPECT_FALSE(is_ad_unit(unit)) << unit;

    EXPECT_NE(parse_options({"--store-host", "evil.example/phish?x="}, "c").message(), "");
    EXPECT_NE(parse_options({"--ad-unit", "u"}, "c").message(), "");
}

TEST(options, size_takes_width_x_height_in_pixels)
{
    auto ok = parse_options({"--headless", "--size", "2048x1536"}, "c");
    ASSERT_EQ(ok.message(), "");
    EXPECT_EQ(ok->width, 2048);
    EXPECT_EQ(ok->height, 1536);
    EXPECT_EQ(parse_options({}, "c")->width, 0) << "no size: the backend's own";
    // 10x768, 99999x768 and 0x0 are well formed but out of range; the others have the wrong shape.
    for (const char* bad : {"1024", "1024x", "x768", "1024*768", "1024x768x2", "10x768", "99999x768", "0x0",
             "1024 x768", "1e3x768"}) {
        SCOPED_TRACE(bad);
        auto r = parse_options({"--size", bad}, "c");
        EXPECT_NE(r.message().find("--size takes"), std::string::npos) << r.message();
    }
    EXPECT_EQ(parse_options({"--size"}, "c").message(), "--size needs a value");
}

}
}
