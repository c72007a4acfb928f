#include "look/frame.h"
#include "look/text.h"
#include "tracing/trace_guide.h"
#include "tests/support/canvas_surface.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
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
        {"finished strokes changed, hidden and removed after they went into the layer, one of them while a "
         "stroke is drawn, then the board wiped",
            "BlackBoard",
            [](test_world& t, const std::function<void()>& drawn) {
                frames(t, drawn, 3);
                stroke(t, drawn, -4, -2, 8);
                stroke(t, drawn, -1, 1, 8);
                stroke(t, drawn, 1, -3, 6);
                auto line = [&t](int k) -> entity& {
                    return *t.w->entities().find_path("Black_Board/Lines/Line_Template[" + std::to_string(k) + "]");
                };
                auto change = [&](int k, const std::function<void(entity&, line_renderer&)>& how) {
                    entity& e = line(k);
                    how(e, e.require<line_renderer>());
                    t.frame();
                    drawn();
                };
                change(0, [](entity&, line_renderer& l) { l.material = line_material::chalk_pink; });
                change(1, [](entity&, line_renderer& l) { l.start_width = l.end_width = 0.6f; });
                change(0, [](entity&, line_renderer& l) { l.positions.resize(3); });
                change(1, [](entity&, line_renderer& l) { l.positions.back() = {3, 3, 0}; });
                change(2, [](entity&, line_renderer& l) { l.enabled = false; });
                change(2, [](entity&, line_renderer& l) { l.enabled = true; });
                change(1, [](entity& e, line_renderer&) { e.set_active(false); });
                change(1, [](entity& e, line_renderer&) { e.set_active(true); });
                // An old stroke recoloured while the newest grows.
                t.down(2, 2);
                drawn();
                for (int i = 1; i <= 6; ++i) {
                    t.move(2 + 0.3f * static_cast<float>(i), 2);
                    drawn();
                    if (i == 3)
                        line(1).require<line_renderer>().material = line_material::chalk_blue;
                }
                t.up();
                drawn();
                change(0, [&t](entity& e, line_renderer&) { t.w->entities().mark_for_destroy(e); });
                stroke(t, drawn, -3, 2, 5);
                t.press("Eraser");
                drawn();
                stroke(t, drawn, 0, 0, 5);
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
        {"answers to a trace going wrong: the finger's line, the next dot bouncing, the stroke shown again, "
         "then the Next button pulsing after the completion",
            "English_1",
            [](test_world& t, const std::function<void()>& drawn) {
                frames(t, drawn, 3);
                stroke(t, drawn, 2.5f, -3, 6); // away from the next dot, lighting nothing
                frames(t, drawn, 20);
                stroke(t, drawn, 2.5f, -3, 3); // the second: the stroke is shown again
                frames(t, drawn, 40);
                trace_all(t, drawn);
                frames(t, drawn, 60);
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

namespace bram::look {
namespace {

// One frame of the world drawn whole into memory; pixels read at world points.
struct one_frame {
    font_set fonts{font_paths::standard(), [](const std::string&) {}};
    canvas_surface surface{width, height};
    frame_composer composer{surface, fonts, [](const std::string&) {}};
    const world* w = nullptr;

    explicit one_frame(const world& on) : w(&on) { composer.draw_in_part(false); }
    void draw()
    {
        composer.after_step(*w, false);
        composer.draw(*w, false, true, false);
    }
    paint at_world(float x, float y) const
    {
        vec2 s = w->view().world_to_screen({x, y});
        int px = std::clamp(static_cast<int>(s.x), 0, width - 1);
        int py = std::clamp(static_cast<int>(static_cast<float>(height) - s.y), 0, height - 1);
        return surface.window().at(px, py);
    }
    // The mean height, world units, of the pixels in a box round (x, y) that `is` picks; nothing when none.
    std::optional<float> mean_y(float x, float y, float half, const std::function<bool(paint)>& is) const
    {
        float total = 0;
        int n = 0;
        for (float dy = -half; dy <= half; dy += 0.02f)
            for (float dx = -half; dx <= half; dx += 0.02f)
                if (is(at_world(x + dx, y + dy))) {
                    total += y + dy;
                    ++n;
                }
        if (n == 0)
            return std::nullopt;
        return total / static_cast<float>(n);
    }
};

// Dark orange, the cue's colour; the finger's faint blue; the demonstration's yellow chalk.
bool cue_coloured(paint p) { return p.r > 0.6f && p.g < 0.47f && p.b < 0.28f; }
bool fingered(paint p) { return p.b > p.r + 0.12f && p.b > 0.75f; }
bool chalked(paint p) { return p.r > 0.85f && p.g > 0.75f && p.b < 0.6f; }

TEST(frame, the_answers_to_a_trace_going_wrong_show_in_the_frame)
{
    test_world t;
    t.add_content_screens();
    t.w->set_viewport(width, height);
    ASSERT_TRUE(t.load("English_1"));
    t.frame();
    one_frame f(*t.w);
    const vec2 d1 = t.pos(dot(1));
    // Between dots 2 and 3, past the start cue's arrow.
    const vec2 d2 = t.pos(dot(2));
    const vec2 d3 = t.pos(dot(3));
    auto mid_stroke = [&] { return vec2{(d2.x + d3.x) / 2, (d2.y + d3.y) / 2}; };

    // The finger's line: drawn from (4, 1) to (4, -2) while pressed, gone when lifted.
    f.draw();
    EXPECT_FALSE(fingered(f.at_world(4, -0.5f)));
    t.down(4, 1);
    for (int i = 1; i <= 6; ++i)
        t.move(4, 1 - 0.5f * static_cast<float>(i));
    f.draw();
    EXPECT_TRUE(fingered(f.at_world(4, -0.5f))) << "the finger's line";
    t.up();
    f.draw();
    EXPECT_FALSE(fingered(f.at_world(4, -0.5f)));

    // The bounce: a press away from the next dot lifts the cue on dot 1.
    t.wait(1);
    f.draw();
    auto still = f.mean_y(d1.x, d1.y, 0.6f, cue_coloured);
    ASSERT_TRUE(still) << "the start cue on dot 1";
    t.down(4, 3);
    t.frames(5); // the bounce at its highest hop
    f.draw();
    auto hop = f.mean_y(d1.x, d1.y + 0.2f, 0.8f, cue_coloured);
    ASSERT_TRUE(hop);
    EXPECT_GT(*hop - *still, 0.1f) << "the cue and its dot hop up";
    t.up();

    // Those were two presses that lit nothing: the first stroke is shown
    // again. Once it has gone, two more show it again, in yellow chalk over
    // the dots' path.
    t.wait(3);
    f.draw();
    EXPECT_FALSE(chalked(f.at_world(mid_stroke().x, mid_stroke().y)));
    t.down(4, 3);
    t.up();
    t.wait(0.3);
    f.draw();
    EXPECT_FALSE(chalked(f.at_world(mid_stroke().x, mid_stroke().y))) << "one empty press shows nothing";
    t.down(4, 3);
    t.up();
    t.wait(0.5);
    f.draw();
    EXPECT_TRUE(chalked(f.at_world(mid_stroke().x, mid_stroke().y))) << "the stroke's trace";
}

}
}

namespace bram::look {
namespace {

// The cue never covers the centre of a previewed dot: at every step of a
// trace of each Tamil letter (where the dots stand closest), the pixels at
// the previewed dots' centres are the same with the cue drawn as without it.
TEST(frame, the_cue_leaves_every_previewed_dot_s_centre_uncovered)
{
    const std::vector<std::string> screens = {"Tamil_12", "Tamil_6", "Tamil_2", "Tamil_3", "mei_6", "English_1"};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen);
        test_world t;
        t.add_content_screens();
        t.w->set_viewport(width, height);
        ASSERT_TRUE(t.load(screen));
        t.frame();
        auto& cue = *t.e("Glyph/Guide").get<move_cue>();
        int steps = 0, with_arrow = 0;
        for (int k = 1; k <= 80 && cue.dot != entity_handle{}; ++k) {
            one_frame with(*t.w);
            with.draw();
            for (const next_cue& c : next_cues(*t.w))
                with_arrow += c.has_way ? 1 : 0;
            const entity_handle cued = cue.dot;
            cue.dot = {};
            one_frame without(*t.w);
            without.draw();
            cue.dot = cued;
            for (const entity* d : t.w->entities().draw_order()) {
                const auto* s = d->get<sprite_renderer>();
                if (!s || s->picture.kind != picture_kind::dot || !d->active_in_hierarchy() || s->tint.a == 0 || s->tint.a == 255)
                    continue;
                const vec3 p = d->world_position();
                const paint a = with.at_world(p.x, p.y), b = without.at_world(p.x, p.y);
                EXPECT_TRUE(a.r == b.r && a.g == b.g && a.b == b.b) << d->name() << " covered at step " << k;
            }
            ++steps;
            // On to the next dot, a press on it.
            const int next = t.e("Glyph/Guide").get<trace_guide>()->move().dot;
            ASSERT_GT(next, 0);
            t.down_at(dot(next));
            t.up();
        }
        EXPECT_GT(steps, 10);
        EXPECT_GT(with_arrow * 2, steps) << "most cues keep their arrow";
    }
}

}
}
