#pragma once
// The command line, parsed once into plain settings with defaults.
#include "backends/sdl/renderer_mode.h"
#include "engine/result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

enum class ads_mode { desktop, fake, off };

struct app_options {
    bool headless = false;
    bool windowed = false;
    std::string screen = "Intro";
    bool screen_given = false;
    std::optional<std::string> script;
    std::optional<std::string> dump;
    std::optional<std::string> prefs;
    std::optional<std::string> screenshot;
    // --progress-report: write the progress picture to this PNG file and exit.
    std::optional<std::string> progress_report;
    // --clock: the local time, in seconds since the epoch, at which a headless
    // run starts its clock; the record of finished glyphs uses that clock.
    std::optional<std::int64_t> clock;
    std::string content_dir;
    bool content_given = false;
    ads_mode ads = ads_mode::desktop;
    bool ads_given = false;
    renderer_mode renderer = renderer_mode::automatic;
    // The ad unit identifier and the store's web host of the share link.
    std::string ad_unit = "pub-0000000000000000/0000000000";
    std::string store_host = "play.google.com";
    // --size WxH: the drawable size of a headless run, the window size of a
    // windowed one (full screen ignores it); 0 x 0 when not given.
    int width = 0;
    int height = 0;
    bool echo_log = false;
    bool help = false;
};

// The settings, or what is wrong with the command line.
result<app_options> parse_options(const std::vector<std::string>& args, std::string default_content_dir);

// One option as --help and the manual page describe it: the option, the
// shape of its value (empty for a switch) and what it does, in lines.
struct option_help {
    std::string_view option;
    std::string_view value;
    std::vector<std::string_view> lines;
};

// Every option, in the order --help lists them.
const std::vector<option_help>& option_table();

// --help: the usage line and the table.
std::string usage_text();

// Fails with why a path given on the command line cannot serve (a folder
// for a file, a missing or empty content folder), naming the path.
result<void> check_paths(const app_options& options);

// The shapes --store-host and --ad-unit accept.
bool is_host_name(std::string_view text);
bool is_ad_unit(std::string_view text);
// YYYY-MM-DDTHH:MM as a local time in seconds since the epoch; fails when
// the text is not shaped so or names no such day or minute (one a
// daylight-saving change skips).
result<std::int64_t> parse_clock(std::string_view text);

}
