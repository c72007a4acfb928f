// The real binary in a window: SDL's offscreen video driver draws into
// memory, its disk audio driver records the mix to a file in real time.
#include "tests/sdl/desktop_fixture.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace bram::testing::desktop_run;

// Down on the first dot and through the next three, as a finger drags: the
// positions come from the authored screen, so new geometry needs no change here.
std::string trace_four_dots()
{
    std::ifstream in(std::string(BRAM_CONTENT_DIR) + "/screens/English_1.json");
    json screen = json::parse(in);
    std::map<std::string, std::pair<double, double>> at;
    for (const auto& e : screen["entities"])
        if (e["name"] == "Glyph")
            for (const auto& group : e["children"])
                if (group["name"] == "Dots")
                    for (const auto& d : group["children"])
                        at[d["name"]] = {d["position"][0].get<double>(), d["position"][1].get<double>()};
    std::ostringstream script;
    script << "frames 3\n";
    auto [x0, y0] = at.at("dot_1");
    script << "down " << x0 << " " << y0 << "\n";
    for (int k = 2; k <= 4; ++k) {
        auto [x, y] = at.at("dot_" + std::to_string(k));
        auto [px, py] = at.at("dot_" + std::to_string(k - 1));
        script << "move " << (px + x) / 2 << " " << (py + y) / 2 << "\n" << "move " << x << " " << y << "\n";
    }
    script << "up\n";
    return script.str();
}

TEST_F(desktop, a_partial_trace_shows_lit_dots_where_the_state_says_they_are_lit)
{
    std::string script = trace_four_dots() + "wait 1\nscreenshot " + path("shot.png") + "\ndump " +
        path("state.json") + "\n";
    RUN_OR_SKIP(run("--screen English_1 --prefs " + path("prefs.db"), script));

    json state = json::parse(text("state.json"));
    ASSERT_EQ(state["screen"], "English_1");
    picture shot(path("shot.png"));
    ASSERT_TRUE(shot.ok()) << IMG_GetError();
    ASSERT_EQ(shot.width(), 1280);
    ASSERT_EQ(shot.height(), 800);

    auto dots = dots_of(state);
    ASSERT_EQ(dots.size(), 17u);
    int lit = 0, previewed = 0, untraced = 0;
    std::map<int, int> saturation_by_alpha;
    for (const auto& d : dots) {
        rgb c = shot.at_world(d.x, d.y);
        if (d.alpha == 255) {
            ++lit;
            // The dot's own orange.
            EXPECT_GT(c.r, 220) << d.path;
            EXPECT_GT(c.saturation(), 180) << d.path;
            EXPECT_GT(c.r - c.b, 180) << d.path;
            continue;
        }
        // A dot sharing its place with a lit one shows the lit one.
        bool shared = false;
        for (const auto& o : dots)
            shared = shared || (o.alpha > 0 && &o != &d && std::hypot(o.x - d.x, o.y - d.y) < 0.3);
        if (shared)
            continue;
        if (d.alpha == 0) {
            ++untraced;
            EXPECT_LT(c.saturation(), 60) << d.path << " should show what is under it";
        } else {
            ++previewed;
            saturation_by_alpha[d.alpha] = c.saturation();
        }
    }
    EXPECT_EQ(lit, 4);
    EXPECT_GE(untraced, 8);
    // The way ahead fades: the nearer the dot, the stronger its colour, all weaker than lit.
    ASSERT_EQ(saturation_by_alpha.size(), 3u);
    EXPECT_LT(saturation_by_alpha[50], saturation_by_alpha[70]);
    EXPECT_LT(saturation_by_alpha[70], saturation_by_alpha[100]);
    EXPECT_LT(saturation_by_alpha[100], 170);
    EXPECT_GT(saturation_by_alpha[50], 20);
}

double rms(const std::vector<std::int16_t>& s)
{
    double sum = 0;
    for (auto v : s)
        sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size()));
}

TEST_F(desktop, with_the_music_switched_off_a_trace_is_silent_and_with_it_on_it_is_not)
{
    // From the main menu to the capital A, then the four dots.
    std::string to_a = "frames 2\npress Buttons/English\nframes 3\npress Buttons/Capitals\nframes 3\n"
                       "press Letters/Letter_1\nframes 3\n";
    std::string trace = to_a + trace_four_dots().substr(std::string("frames 3\n").size()) + "wait 1.5\n";

    // The first run switches the music off on the main menu; the store keeps it.
    RUN_OR_SKIP(run("--prefs " + path("off.db") + " --dump " + path("switch.json"),
        "frames 2\npress Buttons/Music_Off\nframes 2\n"));
    ASSERT_EQ(json::parse(text("switch.json"))["prefs"]["bgm"], 1);

    RUN_OR_SKIP(run("--prefs " + path("off.db") + " --dump " + path("off.json"), trace, path("off.raw")));
    RUN_OR_SKIP(run("--prefs " + path("on.db") + " --dump " + path("on.json"), trace, path("on.raw")));

    // Both runs did trace the A.
    for (const char* name : {"off.json", "on.json"}) {
        json d = json::parse(text(name));
        ASSERT_EQ(d["screen"], "English_1") << name;
        int lit = 0;
        for (const auto& dd : dots_of(d))
            lit += dd.alpha == 255;
        EXPECT_EQ(lit, 4) << name;
    }

    auto off = samples_of(path("off.raw"));
    auto on = samples_of(path("on.raw"));
    const std::size_t second = 44100 * 2;
    ASSERT_GT(off.size(), second) << "the recording is shorter than a second";
    ASSERT_GT(on.size(), second) << "the recording is shorter than a second";
    int loudest = 0;
    for (auto v : off)
        loudest = std::max(loudest, std::abs(static_cast<int>(v)));
    EXPECT_EQ(loudest, 0) << "sound with the music switched off";
    EXPECT_GT(rms(on), 500.0) << "no sound with the music on";
}

TEST_F(desktop, a_script_ends_like_a_headless_run_with_a_dump_and_a_screenshot)
{
    RUN_OR_SKIP(run("--screen Intro --prefs " + path("prefs.db") + " --dump " + path("end.json") + " --screenshot " +
            path("end.png"),
        "frames 4\n"));
    json end = json::parse(text("end.json"));
    EXPECT_EQ(end["screen"], "Intro");
    EXPECT_EQ(end["frame"], 5); // the script's frames and one more
    picture shot(path("end.png"));
    ASSERT_TRUE(shot.ok()) << IMG_GetError();
    // The title is drawn in dark letters on a light background.
    int dark = 0;
    for (int x = 400; x < 880; ++x)
        for (int y = 40; y < 100; ++y) {
            rgb c = shot.at(x, y);
            dark += (c.r + c.g + c.b) < 300;
        }
    EXPECT_GT(dark, 500);
    EXPECT_GT(shot.at(5, 400).r + shot.at(5, 400).g + shot.at(5, 400).b, 600);
}

// A screenshot that cannot be written whole is never a success: a full disk
// (/dev/full fails every write) or a missing folder gives exit status 1 and
// a message naming the file, from --screenshot and a script's screenshot alike.
TEST_F(desktop, a_screenshot_that_cannot_be_written_whole_exits_1_naming_the_file)
{
    struct c {
        std::string args;
        std::string script;
        std::string named;
    };
    const c cases[] = {
        {"--screenshot /dev/full", "frames 2\n", "/dev/full"},
        {"", "frames 2\nscreenshot /dev/full\nframes 1\n", "/dev/full"},
        {"", "screenshot " + path("missing/shot.png") + "\nframes 1\n", path("missing/shot.png")},
    };
    for (const auto& x : cases) {
        const int code = run("--prefs " + path("prefs.db") + " " + x.args, x.script);
        if (skipped)
            GTEST_SKIP() << "SDL's offscreen driver cannot start here: " << text("err.txt");
        EXPECT_EQ(code, 1) << x.args << " " << x.script;
        EXPECT_NE(text("err.txt").find("cannot write screenshot '" + x.named + "'"), std::string::npos)
            << x.script << "\n" << text("err.txt");
    }
    EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(desktop, size_sets_the_window_and_the_corner_buttons_are_drawn_whole_at_4_3_and_21_9)
{
    struct c {
        int w, h;
    };
    for (auto x : {c{1024, 768}, c{1260, 540}}) {
        SCOPED_TRACE(std::to_string(x.w) + "x" + std::to_string(x.h));
        std::string size = std::to_string(x.w) + "x" + std::to_string(x.h);
        RUN_OR_SKIP(run("--size " + size + " --screen Intro --dump " + path("end.json") + " --screenshot " + path("end.png"),
            "frames 2\n"));
        json end = json::parse(text("end.json"));
        EXPECT_EQ(end["viewport"], json::array({x.w, x.h}));
        picture shot(path("end.png"));
        ASSERT_TRUE(shot.ok()) << IMG_GetError();
        ASSERT_EQ(shot.width(), x.w);
        ASSERT_EQ(shot.height(), x.h);
        // Both sides of the corner buttons (rate bottom left, share bottom
        // right, the music top right) show their tile's colour, not the pale
        // background: nothing is cut off by the window's edge.
        const double half = 5.0 * x.w / x.h;
        for (auto [cx, cy] : {std::pair{-half + 0.85, -4.2}, std::pair{half - 0.85, -4.2}, std::pair{half - 0.85, 4.2}})
            for (double dx : {-0.5, 0.5}) {
                rgb c = shot.at_world(cx + dx, cy + 0.4);
                EXPECT_GT(c.saturation(), 60) << cx + dx << ", " << cy;
            }
    }
}

TEST_F(desktop, drawing_only_what_changed_gives_the_same_frames_as_drawing_everything)
{
    // Each script takes screenshots along the way; the run that redraws only
    // what changed (and keeps the board's lines in a layer) must show the very
    // pixels of the run that draws every frame whole, lines and all.
    std::string strokes;
    for (int s = 0; s < 6; ++s) {
        strokes += "down " + std::to_string(-4 + 1.4 * s) + " -3\n";
        for (int i = 1; i <= 40; ++i)
            strokes += "move " + std::to_string(-4 + 1.4 * s + std::sin(i * 0.3) * 0.8) + " " +
                std::to_string(-3 + i * 0.15) + "\n";
        strokes += "up\n";
    }
    struct run_case {
        std::string screen;
        std::string script;
        int shots;
    };
    const run_case cases[] = {
        // The trail lights dots, the way ahead pulses, then the next glyph loads.
        {"English_1",
            "frames 3\ndown 0 3.078\nmove -0.465 2.084\nmove -0.93 1.09\nshot\nmove -1.395 0.097\nup\nframes 20\nshot\n"
            "frames 37\nshot\npress Buttons/Next\nframes 10\nshot\n",
            4},
        // The demonstration: on its own at a first visit, from the button, ended by a touch, played to its end.
        {"Number_3",
            "frames 80\nshot\npress Buttons/Show_Me\nframes 25\nshot\nframes 30\nshot\ndown 0 0\nframes 2\nshot\nup\n"
            "press Buttons/Show_Me\nframes 400\nshot\n",
            5},
        // Strokes on the board, a new chalk, the eraser, and drawing again.
        {"BlackBoard",
            "frames 3\n" + strokes + "shot\npress Buttons/Chalk_3\ndown 1 1\nmove 2 1.5\nmove 3 1\nup\nframes 2\nshot\n"
            "press Eraser\nframes 3\nshot\ndown -2 0\nmove -1 0.5\nmove 0 0\nup\nframes 2\nshot\n",
            4},
    };
    for (const auto& c : cases) {
        for (const char* mode : {"part", "whole"}) {
            std::string script = c.script;
            int n = 0;
            for (std::size_t at; (at = script.find("shot\n")) != std::string::npos;)
                script.replace(at, 4, "screenshot " + path(std::string(mode) + std::to_string(n++) + ".png"));
            ASSERT_EQ(n, c.shots);
            extra_env = std::string("BRAM_NO_PACING=1 ") + (std::string(mode) == "whole" ? "BRAM_FULL_REDRAW=1 BRAM_NO_LAYER=1" : "");
            RUN_OR_SKIP(run("--screen " + c.screen + " --prefs " + path(std::string(mode) + ".db"), script));
        }
        for (int k = 0; k < c.shots; ++k) {
            picture part(path("part" + std::to_string(k) + ".png")), whole(path("whole" + std::to_string(k) + ".png"));
            ASSERT_TRUE(part.ok() && whole.ok()) << c.screen << " shot " << k;
            ASSERT_EQ(part.width(), whole.width());
            int differ = 0;
            for (int y = 0; y < part.height(); ++y)
                for (int x = 0; x < part.width(); ++x) {
                    rgb a = part.at(x, y), b = whole.at(x, y);
                    differ += a.r != b.r || a.g != b.g || a.b != b.b;
                }
            EXPECT_EQ(differ, 0) << c.screen << " shot " << k << ": pixels that differ";
        }
    }
}

}

namespace {

// The line renderer of an entity of a parsed screen, found by its path.
json* line_of(json& entities, const std::string& path)
{
    const std::size_t slash = path.find('/');
    const std::string name = path.substr(0, slash);
    for (auto& e : entities) {
        if (e["name"] != name)
            continue;
        if (slash != std::string::npos)
            return e.contains("children") ? line_of(e["children"], path.substr(slash + 1)) : nullptr;
        for (auto& c : e["components"])
            if (c["class"] == "line_renderer")
                return &c;
    }
    return nullptr;
}

}

TEST_F(desktop, a_screen_with_a_huge_line_width_plays_its_demonstration_and_exits)
{
    // The first visit of a glyph plays its demonstration after a second; the
    // first stroke's trace is given a width far past the view. The app logs
    // the clamp, draws the trace and ends the script as usual.
    for (const char* field : {"start_width", "end_width"}) {
        SCOPED_TRACE(field);
        const fs::path content = dir / (std::string("content-") + field);
        fs::copy(BRAM_CONTENT_DIR, content, fs::copy_options::recursive);
        const fs::path screen_file = content / "screens" / "Number_1.json";
        json screen = json::parse(std::ifstream(screen_file));
        json* line = line_of(screen["entities"], "Glyph/Demo/Stroke_1");
        ASSERT_NE(line, nullptr);
        (*line)[field] = 10000;
        std::ofstream(screen_file) << screen.dump();

        time_limit = 120;
        const std::string prefs = path(std::string("prefs-") + field + ".db");
        RUN_OR_SKIP(run("--content " + content.string() + " --screen Number_1 --prefs " + prefs + " --dump " +
                path("end.json"),
            "wait 1.5\ndump " + path("mid.json") + "\nwait 3\n"));

        json mid = json::parse(text("mid.json"));
        bool logged = false;
        for (const auto& l : mid["log"])
            logged = logged || l.get<std::string>().find("entity 'Glyph/Demo/Stroke_1': component 'line_renderer': field '" +
                                                         std::string(field) + "' 10000 is out of range") != std::string::npos;
        EXPECT_TRUE(logged) << mid["log"].dump();
        for (const auto& e : mid["entities"]) {
            if (e["path"] == "Glyph/Demo/Stroke_1") {
                const json& f = e["components"][0]["fields"];
                EXPECT_FALSE(f["positions"].empty()) << "the demonstration draws the first stroke";
                EXPECT_LE(f[field].get<double>(), 10.0);
            }
            if (e["path"] == "Show_Me") {
                EXPECT_EQ(e["components"][0]["fields"]["playing"], true);
            }
        }
        json end = json::parse(text("end.json"));
        EXPECT_EQ(end["screen"], "Number_1");
        for (const auto& e : end["entities"]) {
            if (e["path"] == "Show_Me") {
                EXPECT_EQ(e["components"][0]["fields"]["playing"], false) << "the demonstration has ended";
            }
        }
    }
}

namespace bram::testing::desktop_run {
namespace {

// The log lines of a dump that speak of the picture cache.
std::vector<std::string> cache_lines(const json& dump)
{
    std::vector<std::string> lines;
    for (const auto& l : dump["log"])
        if (l.get<std::string>().find("picture cache") != std::string::npos)
            lines.push_back(l.get<std::string>());
    return lines;
}

// The first start paints the main menu and keeps its pictures beside the
// preferences; the next draws them from the file; a damaged file is said
// and painted afresh. Every start's screenshot is the same, byte for byte.
TEST_F(desktop, the_pictures_kept_beside_the_preferences_draw_the_same_frame_and_a_damaged_file_is_repainted)
{
    auto start = [&](const std::string& name) {
        return run("--screen Intro --prefs " + path("prefs.db") + " --dump " + path(name + ".json") + " --screenshot " +
                path(name + ".png"),
            "frames 2\n");
    };
    RUN_OR_SKIP(start("first"));
    std::vector<std::string> first = cache_lines(json::parse(text("first.json")));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NE(first[0].find("is not there yet"), std::string::npos) << first[0];
    const fs::path file = dir / "pictures.cache";
    ASSERT_TRUE(fs::exists(file));

    ASSERT_EQ(start("again"), 0) << text("err.txt");
    EXPECT_TRUE(cache_lines(json::parse(text("again.json"))).empty());
    EXPECT_EQ(text("again.png"), text("first.png"));

    std::string bytes = text("pictures.cache");
    ASSERT_GT(bytes.size(), 1000u);
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i)
        bytes[i] = static_cast<char>(~bytes[i]);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(start("damaged"), 0) << text("err.txt");
    std::vector<std::string> damaged = cache_lines(json::parse(text("damaged.json")));
    ASSERT_EQ(damaged.size(), 1u);
    EXPECT_NE(damaged[0].find("damaged"), std::string::npos) << damaged[0];
    EXPECT_EQ(text("damaged.png"), text("first.png"));
    // Written anew: the start after draws from it again.
    ASSERT_EQ(start("mended"), 0) << text("err.txt");
    EXPECT_TRUE(cache_lines(json::parse(text("mended.json"))).empty());
    EXPECT_EQ(text("mended.png"), text("first.png"));
}

}
}
