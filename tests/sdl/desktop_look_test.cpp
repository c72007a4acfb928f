// What a child sees and hears in the real binary: the model's contrast, the
// cue on the next dot, effects kept under the board, and a mix that never clips.
#include "tests/sdl/desktop_fixture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using namespace bram::testing::desktop_run;

double luminance(rgb c)
{
    auto lin = [](int v) {
        double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(rgb a, rgb b)
{
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool same(rgb a, rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct world_box {
    double left, bottom, right, top;
};

// The contrast of every pixel in the box that is not background, against
// the background of its row: the sky is a vertical gradient, so each row's
// most common colour is the sky there. Pixels near the listed points (dots)
// are left out.
std::vector<double> ink_contrasts(const picture& shot, world_box box, const std::vector<std::pair<double, double>>& skip,
    double skip_radius)
{
    const double ppu = shot.height() / 10.0;
    auto px_x = [&](double x) { return static_cast<int>(std::lround(shot.width() / 2.0 + x * ppu)); };
    auto px_y = [&](double y) { return static_cast<int>(std::lround(shot.height() / 2.0 - y * ppu)); };
    std::vector<double> out;
    for (int y = std::max(0, px_y(box.top)); y < std::min(shot.height(), px_y(box.bottom)); ++y) {
        std::map<std::uint32_t, int> count;
        for (int x = 0; x < shot.width(); ++x) {
            rgb c = shot.at(x, y);
            ++count[static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b)];
        }
        auto most = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; });
        rgb sky{static_cast<int>(most->first >> 16), static_cast<int>(most->first >> 8 & 255),
            static_cast<int>(most->first & 255)};
        for (int x = std::max(0, px_x(box.left)); x < std::min(shot.width(), px_x(box.right)); ++x) {
            double wx = (x - shot.width() / 2.0) / ppu;
            double wy = (shot.height() / 2.0 - y) / ppu;
            bool near_dot = std::any_of(skip.begin(), skip.end(),
                [&](auto& p) { return std::hypot(p.first - wx, p.second - wy) < skip_radius; });
            rgb c = shot.at(x, y);
            if (!near_dot && !same(c, sky))
                out.push_back(contrast(c, sky));
        }
    }
    return out;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

class look : public desktop {
protected:
    // The same script without a window: the world's own count of started sounds.
    int headless_sounds(const std::string& screen, const std::string& script)
    {
        std::ofstream(dir / "headless.txt") << script;
        std::string cmd = std::string(BRAM_APP_PATH) + " --headless --ads off --screen " + screen + " --prefs " +
            path("headless.db") + " --script " + path("headless.txt") + " --dump " + path("headless.json") + " >" +
            path("headless.out") + " 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text("headless.out");
        return json::parse(text("headless.json"))["sounds_started"].get<int>();
    }
};

const world_box glyph_area{-5.0, -4.8, 5.0, 3.9};

TEST_F(look, the_model_of_every_family_stands_out_from_the_sky)
{
    for (const char* screen : {"English_1", "English_Small_1", "Number_1", "Shape_1", "Tamil_1", "mei_1"}) {
        SCOPED_TRACE(screen);
        std::string shot_file = path(std::string(screen) + ".png");
        RUN_OR_SKIP(run(std::string("--screen ") + screen + " --prefs " + path("prefs.db") + " --dump " +
                path("state.json"),
            "frames 3\nscreenshot " + shot_file + "\n"));
        picture shot(shot_file);
        ASSERT_TRUE(shot.ok()) << IMG_GetError();
        std::vector<std::pair<double, double>> dots;
        double dot_size = 0;
        json state = json::parse(text("state.json"));
        for (const auto& e : state["entities"])
            if (e["active"] && e["path"].get<std::string>().rfind("Glyph/Dots/dot_", 0) == 0 &&
                e["path"].get<std::string>().find("/Sparkle") == std::string::npos) {
                dots.emplace_back(e["position"][0].get<double>(), e["position"][1].get<double>());
                dot_size = std::max(dot_size, e["components"][0]["fields"]["size"][0].get<double>());
            }
        // Dots and the cue are left out; what is left is the model.
        auto ink = ink_contrasts(shot, glyph_area, dots, dot_size);
        ASSERT_GT(ink.size(), 3000u) << "no model drawn";
        EXPECT_GE(percentile(ink, 0.5), 3.0);
    }
}

TEST_F(look, a_combined_letter_and_its_caption_read_clearly)
{
    // Letter 2 of the browser's first page, கா, with its caption shown.
    RUN_OR_SKIP(run("--screen uyir_mei_all --prefs " + path("prefs.db") + " --dump " + path("state.json"),
        "frames 3\npress Pages/Page_1/Letter_2\nframes 3\npress Buttons/Caption_On\nframes 2\nscreenshot " +
            path("letter.png") + "\n"));
    json state = json::parse(text("state.json"));
    ASSERT_EQ(state["screen"], "uyir_mei_general");
    for (const auto& e : state["entities"])
        if (e["path"] == "Glyph/Caption") {
            EXPECT_EQ(e["components"][0]["fields"]["picture"], "glyph:\u0b95\u0bbe");
            EXPECT_TRUE(e["components"][0]["fields"]["enabled"]);
        }
    picture shot(path("letter.png"));
    ASSERT_TRUE(shot.ok()) << IMG_GetError();

    auto letter = ink_contrasts(shot, glyph_area, {}, 0);
    ASSERT_GT(letter.size(), 3000u) << "no letter drawn";
    EXPECT_GE(percentile(letter, 0.5), 3.0);

    auto caption = ink_contrasts(shot, {-1.2, 3.9, 1.2, 4.8}, {}, 0);
    ASSERT_GT(caption.size(), 60u) << "no caption drawn";
    // The letters are a few pixels thick, so most of their ink is edge: the
    // colour of the text is that of its fully covered pixels.
    EXPECT_GE(percentile(caption, 0.9), 4.5);
}

// Dark orange, the colour of the cue's ring and arrow and of no model or sky.
bool cue_coloured(rgb c) { return c.r > 150 && c.g < 120 && c.b < 70 && c.r - c.b > 120; }

TEST_F(look, the_next_dot_shows_the_way_also_where_a_stroke_starts_under_a_lit_dot)
{
    // At the start the child begins on dot 1, authored lit, towards dot 2;
    // after the A's left leg (dots 1 to 8) the right leg starts at the apex,
    // where dot 1 is lit.
    std::string script = "frames 3\nscreenshot " + path("start.png") + "\n" + fastest_trace("English_1", 8) +
        "frames 2\nscreenshot " + path("apex.png") + "\ndump " + path("state.json") + "\n";
    RUN_OR_SKIP(run("--screen English_1 --prefs " + path("prefs.db"), script));
    json state = json::parse(text("state.json"));
    std::map<int, std::pair<double, double>> at;
    double size = 0;
    for (const auto& d : dots_of(state))
        at[std::stoi(d.path.substr(std::string("Glyph/Dots/dot_").size()))] = {d.x, d.y};
    for (const auto& e : state["entities"])
        if (e["path"] == "Glyph/Dots/dot_9")
            size = e["components"][0]["fields"]["size"][0].get<double>();
    ASSERT_GT(size, 0);
    ASSERT_EQ(dots_of(state)[0].alpha, 255);

    struct row {
        const char* shot;
        int cued;
        int towards;
    } rows[] = {{"start.png", 1, 2}, {"apex.png", 9, 10}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.shot);
        picture shot(path(r.shot));
        ASSERT_TRUE(shot.ok()) << IMG_GetError();
        auto [cx, cy] = at.at(r.cued);
        // The cue is sized by the dot, and never smaller than for a dot of 0.45.
        const double cue = std::max(size, 0.45);
        // The ring, wider than a lit dot: looking out from the dot's rim, every way meets it.
        int on_ring = 0;
        for (int k = 0; k < 48; ++k) {
            double a = 2 * 3.14159265 * k / 48;
            bool met = false;
            for (double d = 0.5 * size; d < 0.8 * cue && !met; d += 0.01)
                met = cue_coloured(shot.at_world(cx + d * std::cos(a), cy + d * std::sin(a)));
            on_ring += met;
        }
        EXPECT_GE(on_ring, 44) << "of 48 ways out of dot " << r.cued;
        // The arrow on the side of the dot the stroke goes on to.
        auto [nx, ny] = at.at(r.towards);
        double len = std::hypot(nx - cx, ny - cy);
        auto count_near = [&](double sign) {
            int n = 0;
            double bx = cx + sign * (nx - cx) / len * 1.25 * cue;
            double by = cy + sign * (ny - cy) / len * 1.25 * cue;
            for (int i = -8; i <= 8; ++i)
                for (int j = -8; j <= 8; ++j)
                    n += cue_coloured(shot.at_world(bx + i * 0.3 * cue / 8, by + j * 0.3 * cue / 8));
            return n;
        };
        int ahead = count_near(1), behind = count_near(-1);
        EXPECT_GE(ahead, 20) << "no arrow towards dot " << r.towards;
        EXPECT_LT(behind * 3, ahead);
    }
}

TEST_F(look, with_the_board_shown_no_sparkle_or_confetti_lies_on_it)
{
    // The whole A at once, the board at once while the sparkles fly, and a
    // look again while the completion's confetti falls.
    std::string script = "frames 3\n" + fastest_trace("English_1") + "press Buttons/Board\nscreenshot " +
        path("sparkles.png") + "\nwait 0.9\nscreenshot " + path("confetti.png") + "\ndump " + path("state.json") + "\n";
    RUN_OR_SKIP(run("--screen English_1 --prefs " + path("prefs.db"), script));
    json state = json::parse(text("state.json"));
    double bx = 0, by = 0, bw = 0, bh = 0;
    for (const auto& e : state["entities"]) {
        if (e["path"] == "Effects") {
            EXPECT_TRUE(e["active"]) << "the completion effect plays";
        }
        if (e["path"] == "Black_Board") {
            ASSERT_TRUE(e["active"]);
            bx = e["position"][0];
            by = e["position"][1];
            bw = e["components"][0]["fields"]["size"][0];
            bh = e["components"][0]["fields"]["size"][1];
        }
    }
    ASSERT_GT(bw, 1);
    picture sparkles(path("sparkles.png"));
    picture confetti(path("confetti.png"));
    ASSERT_TRUE(sparkles.ok() && confetti.ok()) << IMG_GetError();
    const double ppu = confetti.height() / 10.0;
    const double inset = 0.5; // inside the wooden frame
    auto on_board = [&](int x, int y) {
        double wx = (x - confetti.width() / 2.0) / ppu - bx;
        double wy = (confetti.height() / 2.0 - y) / ppu - by;
        return std::fabs(wx) < bw / 2 - inset && std::fabs(wy) < bh / 2 - inset;
    };
    auto off_board = [&](int x, int y) {
        double wx = (x - confetti.width() / 2.0) / ppu - bx;
        double wy = (confetti.height() / 2.0 - y) / ppu - by;
        return std::fabs(wx) > bw / 2 + 0.1 || std::fabs(wy) > bh / 2 + 0.1;
    };
    int bright_on_board[2] = {0, 0};
    int coloured_off_board[2] = {0, 0};
    const picture* shots[2] = {&sparkles, &confetti};
    for (int s = 0; s < 2; ++s)
        for (int y = 0; y < confetti.height(); ++y)
            for (int x = 0; x < confetti.width(); ++x) {
                rgb c = shots[s]->at(x, y);
                if (on_board(x, y))
                    bright_on_board[s] += std::max({c.r, c.g, c.b}) > 90 || c.saturation() > 40;
                else if (off_board(x, y))
                    coloured_off_board[s] += c.saturation() > 120;
            }
    EXPECT_EQ(bright_on_board[0], 0) << "sparkles on the board";
    EXPECT_EQ(bright_on_board[1], 0) << "confetti on the board";
    // The confetti did fly: beyond the board there is more colour than the buttons'.
    EXPECT_GT(coloured_off_board[1] - coloured_off_board[0], 300);
}

TEST_F(look, the_fastest_trace_with_music_on_never_clips)
{
    const int minus_one_dbfs = static_cast<int>(32768 * std::pow(10.0, -1.0 / 20));
    for (const char* screen : {"English_1", "Tamil_12"}) {
        SCOPED_TRACE(screen);
        std::string script = "frames 3\n" + fastest_trace(screen) + "wait 1.5\n";
        const std::string audio = path(std::string(screen) + ".raw");
        RUN_OR_SKIP(run(std::string("--screen ") + screen + " --prefs " + path("prefs.db") + " --dump " +
                path("state.json"),
            script, audio));
        json state = json::parse(text("state.json"));
        int lit = 0;
        auto dots = dots_of(state);
        for (const auto& d : dots)
            lit += d.alpha == 255;
        EXPECT_EQ(lit, static_cast<int>(dots.size())) << "the trace lit every dot";
        // Limiting the chimes is the player's business: the world starts as many as ever.
        EXPECT_EQ(state["sounds_started"].get<int>(), headless_sounds(screen, script));

        auto samples = samples_of(audio);
        ASSERT_GT(samples.size(), 44100u * 2) << "the recording is shorter than a second";
        int loudest = 0;
        for (auto v : samples)
            loudest = std::max(loudest, std::abs(static_cast<int>(v)));
        EXPECT_LT(loudest, minus_one_dbfs);
        EXPECT_GT(loudest, 12000) << "the chimes and the cheer are heard";
    }
}

}
