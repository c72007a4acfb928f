#pragma once
// Runs the real binary in a 1280x800 window on SDL's offscreen video driver,
// its sound recorded by the disk audio driver, and reads back what it drew,
// dumped and played.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bram::testing::desktop_run {

namespace fs = std::filesystem;
using json = nlohmann::json;

class desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "bram-desktop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs the app in a 1280x800 window with the script; the audio goes to `audio_file` when given.
    int run(const std::string& args, const std::string& script, const std::string& audio_file = "")
    {
        std::ofstream(dir / "script.txt") << script;
        std::string env = extra_env + " SDL_VIDEODRIVER=offscreen ";
        env += audio_file.empty() ? "SDL_AUDIODRIVER=dummy " : "SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + audio_file + " ";
        // A run past its time limit is killed, so a hang fails the test instead of stopping the suite.
        std::string limit = time_limit > 0 ? "timeout -k 5 " + std::to_string(time_limit) + " " : "";
        std::string cmd = limit + "env " + env + BRAM_APP_PATH + " --windowed --ads off --script " + (dir / "script.txt").string() +
            " " + args + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        int status = std::system(cmd.c_str());
        int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code == 1 && text("err.txt").find("cannot open a window") != std::string::npos)
            skipped = true;
        return code;
    }
    std::string text(const std::string& name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    std::string extra_env; // more environment for the next run, e.g. "BRAM_NO_PACING=1"
    int time_limit = 0;    // seconds a run may take before it is killed; 0 for no limit
    bool skipped = false;
};

#define RUN_OR_SKIP(call)                                                                                              \
    do {                                                                                                               \
        int code_ = (call);                                                                                            \
        if (skipped)                                                                                                   \
            GTEST_SKIP() << "SDL's offscreen driver cannot start here: " << text("err.txt");                           \
        ASSERT_EQ(code_, 0) << text("err.txt");                                                                        \
    } while (0)

struct rgb {
    int r, g, b;
    int saturation() const { return std::max({r, g, b}) - std::min({r, g, b}); }
};

class picture {
public:
    explicit picture(const std::string& file) : m_surface(IMG_Load(file.c_str()))
    {
        if (m_surface) {
            SDL_Surface* s = SDL_ConvertSurfaceFormat(m_surface, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(m_surface);
            m_surface = s;
        }
    }
    ~picture()
    {
        if (m_surface)
            SDL_FreeSurface(m_surface);
    }
    bool ok() const { return m_surface != nullptr; }
    int width() const { return m_surface->w; }
    int height() const { return m_surface->h; }
    rgb at(int x, int y) const
    {
        const auto* p = static_cast<const Uint8*>(m_surface->pixels) + y * m_surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // The pixel under a world point, the camera at the origin showing 10 units top to bottom.
    rgb at_world(double x, double y) const
    {
        double ppu = height() / 10.0;
        return at(static_cast<int>(std::lround(width() / 2.0 + x * ppu)),
            static_cast<int>(std::lround(height() / 2.0 - y * ppu)));
    }

private:
    SDL_Surface* m_surface;
};

struct dot {
    std::string path;
    double x, y;
    int alpha;
};

inline std::vector<dot> dots_of(const json& dump)
{
    std::vector<dot> out;
    for (const auto& e : dump["entities"]) {
        std::string path = e["path"];
        if (path.rfind("Glyph/Dots/dot_", 0) != 0 || path.find("/Sparkle") != std::string::npos || !e["active"])
            continue;
        out.push_back({path, e["position"][0], e["position"][1], e["tint"][3]});
    }
    return out;
}

// The samples of a disk-driver recording: 16-bit stereo at 44.1 kHz as the app opens it.
inline std::vector<std::int16_t> samples_of(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
}

// The dots of an authored screen by number, at their world positions.
inline std::map<int, std::pair<double, double>> authored_dots(const std::string& screen)
{
    std::ifstream in(std::string(BRAM_CONTENT_DIR) + "/screens/" + screen + ".json");
    json doc = json::parse(in);
    std::map<int, std::pair<double, double>> out;
    auto walk = [&](auto&& self, const json& e, double x, double y) -> void {
        if (e.contains("position") && e["position"].is_array()) {
            x += e["position"][0].get<double>();
            y += e["position"][1].get<double>();
        }
        std::string name = e["name"];
        if (name.rfind("dot_", 0) == 0)
            out[std::stoi(name.substr(4))] = {x, y};
        if (e.contains("children"))
            for (const auto& c : e["children"])
                self(self, c, x, y);
    };
    for (const auto& e : doc["entities"])
        walk(walk, e, 0, 0);
    return out;
}

// The fastest trace a finger can make: down on dot 1, then one dot a frame
// up to dot `last` (all dots when 0), then up.
inline std::string fastest_trace(const std::string& screen, int last = 0)
{
    auto at = authored_dots(screen);
    std::ostringstream script;
    for (const auto& [k, p] : at) {
        if (last > 0 && k > last)
            break;
        script << (k == 1 ? "down " : "move ") << p.first << " " << p.second << "\n";
    }
    script << "up\n";
    return script.str();
}

}
