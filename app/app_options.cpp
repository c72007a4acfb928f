#include "app/app_options.h"

namespace bram {

namespace {

// "WxH" with both sides 64 to 16384 pixels.
bool parse_size(const std::string& v, int& w, int& h)
{
    auto x = v.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= v.size())
        return false;
    auto number = [](const std::string& s, int& out) {
        if (s.empty() || s.size() > 5 || s.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(s);
        return out >= 64 && out <= 16384;
    };
    return number(v.substr(0, x), w) && number(v.substr(x + 1), h);
}

}

std::string usage_text()
{
    return "usage: brambleton [options]\n"
           "  --headless          run without a window (fixed 1/60 s frames)\n"
           "  --windowed          start in a resizable window instead of full screen\n"
           "  --screen NAME       start at this screen instead of \"Intro\"\n"
           "  --script FILE       run an automation script, then exit\n"
           "  --dump FILE         write the final state as JSON\n"
           "  --screenshot FILE   write the last frame as PNG\n"
           "  --prefs PATH        the preference database to use\n"
           "  --ads fake|off      the ad SDK stand-in to use\n"
           "  --ad-unit ID        the interstitial ad unit identifier\n"
           "  --store-host HOST   the store's web host for the share link\n"
           "  --content DIR       the folder of authored content\n"
           "  --size WxH          drawable size headless, window size windowed (e.g. 2048x1536)\n"
           "  --log               echo the application log to standard error\n"
           "  --help              show this text\n";
}

parse_result parse_options(const std::vector<std::string>& args, std::string default_content_dir)
{
    parse_result r;
    r.options.content_dir = std::move(default_content_dir);
    auto& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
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
                return r;
            o.screen_given = true;
        } else if (a == "--script") {
            if (!value(v))
                return r;
            o.script = v;
        } else if (a == "--dump") {
            if (!value(v))
                return r;
            o.dump = v;
        } else if (a == "--prefs") {
            if (!value(v))
                return r;
            o.prefs = v;
        } else if (a == "--screenshot") {
            if (!value(v))
                return r;
            o.screenshot = v;
        } else if (a == "--content") {
            if (!value(o.content_dir))
                return r;
        } else if (a == "--ad-unit") {
            if (!value(o.ad_unit))
                return r;
        } else if (a == "--store-host") {
            if (!value(o.store_host))
                return r;
        } else if (a == "--size") {
            if (!value(v))
                return r;
            if (!parse_size(v, o.width, o.height)) {
                r.error = "--size takes WIDTHxHEIGHT in pixels, 64 to 16384 each, not '" + v + "'";
                return r;
            }
        } else if (a == "--ads") {
            if (!value(v))
                return r;
            if (v == "fake")
                o.ads = ads_mode::fake;
            else if (v == "off")
                o.ads = ads_mode::off;
            else {
                r.error = "--ads takes fake or off, not '" + v + "'";
                return r;
            }
            o.ads_given = true;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    return r;
}

}
