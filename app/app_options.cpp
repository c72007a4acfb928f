/*
 * Turns the command line into an app_options value and judges it in two stages. parse_options
 * walks the words once and tests values by shape alone, with parse_size, parse_clock, is_host_name
 * and is_ad_unit, so it touches no file. check_paths takes the finished settings and asks the file
 * system whether the paths in them can serve. Both stop at the first problem and return its
 * message. The help text comes from option_table through usage_text; parse_options does not read
 * that table, so a new option has to be added in both places.
 */
#include "app/app_options.h"

#include "engine/text_safety.h"
#include "system/prefs/prefs_location.h"

#include <cctype>
#include <ctime>
#include <filesystem>

namespace bram {

namespace {

// "WxH" with both sides 64 to 16384 pixels.
bool parse_size(const std::string& v, int& w, int& h)
{
    // The first 'x' splits the text: "2048x1536" gives "2048" and "1536". A second 'x' lands in
    // the height and fails the digit test there.
    auto x = v.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= v.size())
        return false;
    auto number = [](const std::string& s, int& out) {
        // Five digits at most keep std::stoi from throwing on a number too large for an int, and
        // the digit test refuses signs and spaces that stoi would accept.
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(s);
        return out >= 64 && out <= 16384;
    };
    // On failure w and h may already hold a refused number; the caller must then drop both, as
    // parse_options does by returning a failure.
    return number(v.substr(0, x), w) && number(v.substr(x + 1), h);
}

// False for empty text, so a caller may read the first character or convert the text once this has
// passed. The cast matters: std::isdigit is undefined for a negative char.
bool all_digits(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

}

namespace {

namespace fs = std::filesystem;

std::string named(const std::string& what, const std::string& path)
{
    return what + " '" + path + "'";
}

// A file the app writes: it must not be a folder, and its folder must exist.
result<void> output_usable(const char* what, const std::string& path)
{
    // The error_code overloads keep the file system calls from throwing. A path that cannot be
    // looked up simply counts as no folder, so a new output file passes this first test.
    std::error_code ec;
    if (fs::is_directory(fs::status(path, ec)))
        return fail(named(what, path) + " is a folder");
    // A bare name such as "out.json" has an empty parent path; it goes to the current folder,
    // which needs no test.
    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::is_directory(fs::status(folder, ec)))
        return fail(named(what, path) + " is in a folder that does not exist");
    return {};
}

}

result<void> check_paths(const app_options& o)
{
    std::error_code ec;
    if (o.script) {
        // The script is read whole before the run; a device may give bytes without end.
        const fs::file_status status = fs::status(*o.script, ec);
        // A script that does not exist passes here, because both tests need a file that was found;
        // only the wrong kinds of file are refused at this point.
        if (fs::is_directory(status))
            return fail(named("script", *o.script) + " is a folder");
        if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_fifo(status))
            return fail(named("script", *o.script) + " is not a regular file or a FIFO");
    }
    // Only a folder named with --content is examined; the default one is taken as it is.
    if (o.content_given) {
        const fs::file_status status = fs::status(o.content_dir, ec);
        if (!fs::exists(status))
            return fail(named("content folder", o.content_dir) + " does not exist");
        if (!fs::is_directory(status))
            return fail(named("content folder", o.content_dir) + " is not a folder");
        // One .json entry is enough, so the walk ends at the first. If the screens folder is
        // missing or unreadable, ec is set, the loop does not run on and the folder counts as
        // having no screens. The increment takes ec as well, since a plain ++ could throw halfway.
        bool any = false;
        for (auto it = fs::directory_iterator(fs::path(o.content_dir) / "screens", ec);
             !ec && it != fs::directory_iterator() && !any; it.increment(ec))
            any = it->path().extension() == ".json";
        if (!any)
            return fail(
                named("content folder", o.content_dir) + " has no screens (no .json files in its screens folder)");
    }
    // A report pictures a record and makes none: a mistyped path is no empty record.
    if (o.prefs && o.progress_report && fs::status(*o.prefs, ec).type() == fs::file_type::not_found)
        return fail(named("preference file", *o.prefs) + " does not exist");
    if (o.prefs)
        if (result<void> usable = check_prefs_location(*o.prefs); !usable)
            return fail(named("preference file", *o.prefs) + " cannot be used: " + usable.message());
    // The three outputs are tested in a fixed order, whatever their order on the command line, and
    // only the first unusable one is reported.
    if (o.dump)
        if (auto usable = output_usable("dump file", *o.dump); !usable)
            return usable;
    if (o.screenshot)
        if (auto usable = output_usable("screenshot file", *o.screenshot); !usable)
            return usable;
    if (o.progress_report)
        if (auto usable = output_usable("progress report", *o.progress_report); !usable)
            return usable;
    return {};
}

// Labels of letters, digits and inner hyphens joined by dots, at most 253
// characters, then an optional ":PORT" of 1 to 65535.
bool is_host_name(std::string_view text)
{
    // Without a colon the whole text is the host. With one, the text splits at the first colon, so
    // a second colon falls into the port and fails as a non-digit.
    std::string_view host = text;
    if (auto colon = text.find(':'); colon != std::string_view::npos) {
        host = text.substr(0, colon);
        std::string_view port = text.substr(colon + 1);
        // The order of these tests matters: all_digits refuses an empty port before front() reads
        // it, and the length limit keeps std::stoul in range. Refusing a leading zero rules out
        // both "0" and "080".
        if (!all_digits(port) || port.size() > 5 || port.front() == '0' || std::stoul(std::string(port)) > 65535)
            return false;
    }
    if (host.empty() || host.size() > 253)
        return false;
    // Each turn takes one label, from start to the next dot. "play.google.com" gives starts 0, 5
    // and 12, and the last label, with no dot after it, ends the loop. An empty label fails, so
    // "a..b" and a trailing dot as in "a.com." are both refused.
    std::size_t start = 0;
    while (true) {
        std::size_t dot = host.find('.', start);
        std::string_view label = host.substr(start, dot == std::string_view::npos ? host.npos : dot - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char c : label)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-')
                return false;
        if (dot == std::string_view::npos)
            return true;
        start = dot + 1;
    }
}

// A publisher number of 16 digits and a unit number of 10 digits:
// "pub-DDDDDDDDDDDDDDDD/DDDDDDDDDD", where "pub-" may follow lowercase words
// each ending in '-'.
bool is_ad_unit(std::string_view text)
{
    // The first "pub-" divides the text: in "my-app-pub-..." the words before it are "my-app-".
    // With nothing before it, words is empty and both tests on it pass.
    const std::size_t pub = text.find("pub-");
    if (pub == std::string_view::npos)
        return false;
    std::string_view words = text.substr(0, pub);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char c = words[i];
        const bool lower = c >= 'a' && c <= 'z';
        // A hyphen must follow a letter, which rules out a leading hyphen and two in a row.
        if (!(lower || (c == '-' && i > 0 && words[i - 1] != '-')))
            return false;
    }
    // The words must close with a hyphen, otherwise "xpub-" would pass as a prefix.
    if (!words.empty() && words.back() != '-')
        return false;
    // The 4 skips "pub-" itself. The length of 27 is tested first, which makes index 16, the
    // slash, valid and leaves exactly ten characters from index 17 on.
    std::string_view rest = text.substr(pub + 4);
    return rest.size() == 16 + 1 + 10 && all_digits(rest.substr(0, 16)) && rest[16] == '/'
        && all_digits(rest.substr(17));
}

result<std::int64_t> parse_clock(std::string_view text)
{
    // Built up front because several checks below return it; only a skipped minute has a message
    // of its own.
    const failure malformed = fail("--clock takes a local time YYYY-MM-DDTHH:MM, not '" + printable(text) + "'");
    // Positions of the digits in YYYY-MM-DDTHH:MM.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':')
        return malformed;
    // A piece with anything but digits becomes -1, which the range check below refuses for every
    // field, so no separate error path is needed.
    auto number = [&](std::size_t at, std::size_t length) {
        const std::string_view piece = text.substr(at, length);
        return all_digits(piece) ? std::stoi(std::string(piece)) : -1;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2),
              minute = number(14, 2);
    if (year < 1970 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return malformed;
    // The century rule counts within the accepted years: 2000 is a leap year, 2100 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    constexpr int days_in_month[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month was checked above, so the index stays within 0 to 11. 2024-02-29 passes with 28 +
    // 1, 2023-02-29 fails. Without this test mktime would turn 31 April into 1 May, and the round
    // trip below would wrongly blame daylight saving.
    if (day > days_in_month[month - 1] + (month == 2 && leap ? 1 : 0))
        return malformed;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    // -1 lets the system's time zone rules decide whether summer time applies on that date; 0 or 1
    // would assert it and could shift the hour.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    // Only -1 means failure. Other negative results are real times: 1970-01-01T00:00 in a zone one
    // hour ahead of UTC gives -3600.
    if (t == static_cast<std::time_t>(-1))
        return malformed;
    // mktime moves a minute the clocks skip (the hour a daylight-saving change
    // jumps over) to one that exists: the round trip shows it.
    std::tm back{};
    if (!localtime_r(&t, &back))
        return malformed;
    // Where clocks jump from 02:00 to 03:00, 02:30 comes back with another hour, so the fields
    // differ and the minute is refused instead of being silently moved.
    if (back.tm_year != year - 1900 || back.tm_mon != month - 1 || back.tm_mday != day || back.tm_hour != hour
        || back.tm_min != minute)
        return fail("--clock '" + printable(text) + "' is skipped by a daylight-saving change here; no such local minute");
    return static_cast<std::int64_t>(t);
}

const std::vector<option_help>& option_table()
{
    // Built on the first call and kept for the whole run. The string_views point at literals, so
    // rows can be used without copying; a view of a temporary string must not be put here.
    static const std::vector<option_help> table = {
        {"--headless", "", {"run without a window (fixed 1/60 s frames)"}},
        {"--windowed", "", {"start in a resizable window instead of full screen"}},
        {"--screen", "NAME", {"start at this screen instead of \"Intro\""}},
        {"--script", "FILE", {"run an automation script, then exit"}},
        {"--dump", "FILE", {"write the final state as JSON"}},
        {"--screenshot", "FILE", {"write the last frame as PNG"}},
        {"--prefs", "PATH", {"the preference database to use"}},
        {"--progress-report", "FILE.png",
            {"write the picture of progress to FILE.png without a window, then exit;",
                "a preference file locked by another program is waited for up to 5 s"}},
        {"--clock", "YYYY-MM-DDTHH:MM",
            {"headless or with --progress-report: the local time the run starts at,",
                "for the record of finished glyphs"}},
        {"--ads", "fake|off", {"the ad SDK stand-in to use"}},
        {"--renderer", "auto|software|accelerated", {"how a window draws (auto: software where OpenGL has no GPU)"}},
        {"--ad-unit", "ID", {"the interstitial ad unit identifier, pub-<16 digits>/<10 digits>"}},
        {"--store-host", "HOST", {"the store's web host for the share link, a host name with an optional :PORT"}},
        {"--content", "DIR", {"the folder of authored content"}},
        {"--size", "WxH", {"drawable size headless, window size windowed (e.g. 2048x1536)"}},
        {"--log", "", {"echo the application log to standard error"}},
        {"--help", "", {"show this text"}},
    };
    return table;
}

std::string usage_text()
{
    // The text starts in this column; an option too wide for it has its text on the next lines.
    constexpr std::size_t text_column = 22;
    std::string out = "usage: brambleton [options]\n";
    for (const option_help& row : option_table()) {
        std::string head = "  " + std::string(row.option);
        if (!row.value.empty())
            head += " " + std::string(row.value);
        // Two spaces at least must separate option and text, so a head of up to 20 characters
        // shares the line. "  --headless" has 12 and gets 10 spaces; "  --progress-report
        // FILE.png" has 28 and stands alone. This test also keeps the unsigned subtraction below
        // from wrapping round.
        const bool own_line = head.size() + 2 > text_column;
        out += own_line ? head + "\n" : head + std::string(text_column - head.size(), ' ');
        // The first line of text needs no indent when it follows the padded head; later lines, and
        // any text below a wide option, start with a full one.
        for (std::size_t i = 0; i < row.lines.size(); ++i)
            out += (i > 0 || own_line ? std::string(text_column, ' ') : std::string()) + std::string(row.lines[i]) + "\n";
    }
    return out;
}

result<app_options> parse_options(const std::vector<std::string>& args, std::string default_content_dir)
{
    app_options o;
    o.content_dir = std::move(default_content_dir);
    std::string error; // set by value() when an option lacks its value
    // A repeated option overwrites the earlier value. --help does not end the walk, so a mistake
    // after it still fails. Rules that join two options wait until the loop is done, which lets
    // --clock come before --headless.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the word after the option and moves i onto it, so the loop does not read it again
        // as an option. On failure it leaves i and out alone and sets error, which the caller
        // returns. An empty word counts as a missing value.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            // A word starting with '-' is the next option, never a value;
            // a file of such a name is reached as ./-name.
            if (args[i + 1][0] == '-') {
                error = a + " needs a value before '" + printable(args[i + 1]) + "'";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Holds the value for options that are optional, need converting or name a mode, so those
        // settings stay unset until a value has been found.
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--windowed")
            o.windowed = true;
        else if (a == "--log")
            o.echo_log = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--screen") {
            if (!value(o.screen))
                return fail(error);
            // Tells an explicit "--screen Intro" from the default of the same name.
            o.screen_given = true;
        } else if (a == "--script") {
            if (!value(v))
                return fail(error);
            o.script = v;
        } else if (a == "--dump") {
            if (!value(v))
                return fail(error);
            o.dump = v;
        } else if (a == "--prefs") {
            if (!value(v))
                return fail(error);
            o.prefs = v;
        } else if (a == "--screenshot") {
            if (!value(v))
                return fail(error);
            o.screenshot = v;
        } else if (a == "--progress-report") {
            if (!value(v))
                return fail(error);
            o.progress_report = v;
        } else if (a == "--clock") {
            if (!value(v))
                return fail(error);
            result<std::int64_t> clock = parse_clock(v);
            if (!clock)
                return fail(clock.message());
            o.clock = *clock;
        } else if (a == "--content") {
            if (!value(o.content_dir))
                return fail(error);
            o.content_given = true;
        } else if (a == "--ad-unit") {
            if (!value(o.ad_unit))
                return fail(error);
            // The value has already replaced the default, which does no harm: a failure returns no
            // settings at all.
            if (!is_ad_unit(o.ad_unit)) {
                return fail("--ad-unit takes an identifier like pub-0000000000000000/0000000000 (16 and 10 digits)");
            }
        } else if (a == "--store-host") {
            if (!value(o.store_host))
                return fail(error);
            if (!is_host_name(o.store_host)) {
                return fail("--store-host takes a host name with an optional :PORT");
            }
        } else if (a == "--size") {
            if (!value(v))
                return fail(error);
            // Since parse_size accepts nothing below 64, a width and height of 0 still mean that
            // --size was not given.
            if (!parse_size(v, o.width, o.height)) {
                return fail("--size takes WIDTHxHEIGHT in pixels, 64 to 16384 each, not '" + printable(v) + "'");
            }
        } else if (a == "--ads") {
            if (!value(v))
                return fail(error);
            // ads_mode::desktop has no word of its own; it is what remains when --ads is left out.
            if (v == "fake")
                o.ads = ads_mode::fake;
            else if (v == "off")
                o.ads = ads_mode::off;
            else {
                return fail("--ads takes fake or off, not '" + printable(v) + "'");
            }
            o.ads_given = true;
        } else if (a == "--renderer") {
            if (!value(v))
                return fail(error);
            if (v == "auto")
                o.renderer = renderer_mode::automatic;
            else if (v == "software")
                o.renderer = renderer_mode::software;
            else if (v == "accelerated")
                o.renderer = renderer_mode::accelerated;
            else {
                return fail("--renderer takes auto, software or accelerated, not '" + printable(v) + "'");
            }
        } else {
            // Words without a hyphen end here too, as the app takes no positional arguments.
            return fail("unknown option '" + printable(a) + "'");
        }
    }
    // A window keeps the real time: a parent's record must never carry made-up dates.
    if (o.clock && !o.headless && !o.progress_report)
        return fail("--clock works only with --headless or --progress-report");
    return o;
}

}
