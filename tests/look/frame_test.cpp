#include "look/frame.h"
#include "look/text.h"
#include "tests/support/canvas_surface.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace bram::look {
namespace {

using bram::testing::canvas_surface;
using bram::testing::test_world;

constexpr int width = 480;
constexpr int height = 300;

std::string dot(int k) { return "Glyph/Dots/dot_" + std::to_string(k); }

// The same world drawn after every step two ways: onto a surface that keeps
// its pixels, drawing only what changed, and afresh, whole, without the
// board's layer. Any change the damage tracking misses, or a layer that
// grows wrong, leaves the two apart.
struct both_ways {
    font_set fonts{font_paths::standard(), [](const std::string&) {}};
    canvas_surface part_surface{width, height};
    canvas_surface whole_surface{width, height};
    frame_composer part{part_surface, fonts, [](const std::string&) {}};
    frame_composer whole{whole_surface, fonts, [](const std::string&) {}};
    int frames = 0;
    int frames_in_part = 0; // drawn in some parts of the window, not none nor all

    both_ways()
    {
        whole.draw_in_part(false);
        whole.scene().use_layer(false);
    }

    // After one step of the world: both frames drawn, as a screenshot takes them.
    void check(const world& w, const std::string& what)
    {
        ++frames;
        part.after_step(w, false);
        whole.after_step(w, false);
        const frame_composer::drawn d = part.draw(w, false, true, true);
        whole.draw(w, false, true, false);
        long long area = 0;
        for (const pixel_rect& r : d.areas)
            area += r.area();
        if (!d.full && area > 0 && area < static_cast<long long>(width) * height)
            ++frames_in_part;
        const auto& a = part_surface.window().pixels();
        const auto& b = whole_surface.window().pixels();
        const auto at = std::mismatch(a.begin(), a.end(), b.begin()).first;
        if (at != a.end()) {
            const auto i = static_cast<int>(at - a.begin()) / 4;
            ADD_FAILURE() << what << ", frame " << frames << ": drawn in part differs at pixel " << i % width << ","
                          << i / width;
        }
    }
};

struct scenario {
    const char* name;
    const char* screen;
    std::function<void(test_world&, const std::function<void()>&)> play; // calls its argument after each step
};

void trace_all(test_world& t, const std::function<void()>& drawn, int last = 17)
{
    t.down_at(dot(1));
    drawn();
    for (int k = 2; k <= last; ++k) {
        t.move_to(dot(k));
        drawn();
    }
    t.up();
    drawn();
}

void frames(test_world& t, const std::function<void()>& drawn, int n)
{
    for (int i = 0; i < n; ++i) {
        t.frame();
        drawn();
    }
}

void stroke(test_world& t, const std::function<void()>& drawn, float x, float y, int points)
{
    t.down(x, y);
    drawn();
    for (int i = 1; i <= points; ++i) {
        t.move(x + 0.25f * static_cast<float>(i), y + 0.4f * static_cast<float>(i % 4));
        drawn();
    }
    t.up();
    drawn();
}

TEST(frame, frames_drawn_in_part_equal_frames_drawn_whole)
{
    const scenario cases[] = {
        {"a trace of the A: dots lighting, the cue moving on, the way ahead pulsing, the completion's effects",
            "English_1",
            [](test_world& t, const std::function<void()>& drawn) {
                frames(t, drawn, 3);
                trace_all(t, drawn);
                frames(t, drawn, 90);
            }},
        {"the board over the effects of the finished A, chalk drawn on it while they fly", "English_1",
            [](test_world& t, const std::function<void()>& drawn) {
                frames(t, drawn, 2);
                trace_all(t, drawn);
                frames(t, drawn, 30);
                t.press("Buttons/Board");
                drawn();
                stroke(t, drawn, -2, -1, 12);
                frames(t, drawn, 40);
            }},
        {"chalk on the black board: a line growing into the layer, then a second line", "BlackBoard",
            [](test_world& t, const std::function<void()>& drawn) {
                frames(t, drawn, 3);
                stroke(t, drawn, -4, -2, 20);
                t.press("Buttons/Chalk_3");
                drawn();
                stroke(t, drawn, 0, 1, 10);
                frames(t, drawn, 3);
            }},
        {"the demonstration drawing its trace", "English_1",
            [](test_world& t, const std::function<void()>& drawn) { frames(t, drawn, 200); }},
        {"the way ahead left untouched slowing to rest, then woken by a touch", "English_1",
            [](test_world& t, const std::function<void()>& drawn) {
                // Drawn every few frames: what changed meanwhile adds up.
                for (int i = 0; i < 30 * 60 / 7; ++i) {
                    t.frames(6);
                    frames(t, drawn, 1);
                }
                t.down(6.5f, -4.6f);
                drawn();
                t.up();
                drawn();
                frames(t, drawn, 30);
            }},
    };
    for (const scenario& c : cases) {
        SCOPED_TRACE(c.name);
        test_world t;
        t.add_content_screens();
        t.w->set_viewport(width, height);
        ASSERT_TRUE(t.load(c.screen));
        both_ways b;
        c.play(t, [&] { b.check(*t.w, c.name); });
        // Else the comparison says nothing: every frame would be drawn whole or not at all.
        EXPECT_GT(b.frames_in_part, 0) << "of " << b.frames;
    }
}

}
}
