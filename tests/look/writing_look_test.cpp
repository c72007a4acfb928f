// How the levels of a glyph screen look, on frames drawn through the look
// onto a surface in memory.
#include "engine/builtins.h"
#include "look/frame.h"
#include "look/text.h"
#include "tests/support/canvas_surface.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace bram::look {
namespace {

using bram::testing::canvas_surface;
using bram::testing::test_world;

constexpr int width = 800;
constexpr int height = 500;

double linear(std::uint8_t v)
{
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const std::uint8_t* p) { return 0.2126 * linear(p[0]) + 0.7152 * linear(p[1]) + 0.0722 * linear(p[2]); }

double contrast(const std::uint8_t* a, const std::uint8_t* b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The whole frame of the world as it stands, as the desktop draws it.
std::vector<std::uint8_t> frame_of(const world& w)
{
    font_set fonts{font_paths::standard(), [](const std::string&) {}};
    canvas_surface surface{width, height};
    frame_composer composer{surface, fonts, [](const std::string&) {}};
    composer.draw_in_part(false);
    composer.after_step(w, false);
    composer.draw(w, false, true, false);
    return surface.window().pixels();
}

// The model's opacity: its sprite's tint, or a track's colour.
void set_model_alpha(entity& model, std::uint8_t alpha)
{
    if (auto* s = model.get<sprite_renderer>())
        s->tint.a = alpha;
    if (auto* l = model.get<line_renderer>())
        l->start_color.a = l->end_color.a = static_cast<float>(alpha) / 255.0f;
}

TEST(writing_look, the_faint_model_of_starts_stands_between_1_5_and_2_to_1_against_the_background)
{
    for (const std::string screen : {"English_1", "English_Small_7", "Number_4", "Shape_3", "Tamil_1", "mei_5"}) {
        SCOPED_TRACE(screen);
        test_world t;
        t.add_content_screens();
        t.w->set_viewport(width, height);
        ASSERT_TRUE(t.load(screen));
        t.frames(2);
        t.press("Buttons/Level_Starts");
        t.frames(2);
        entity& model = t.e(screen == "Shape_3" ? "Glyph/Track" : "Glyph/Picture");
        const auto starts = frame_of(*t.w);
        // The same frame with the model at full strength, and without it: the
        // model's pixels are those fully covered by its ink.
        std::uint8_t faint = 0;
        if (auto* s = model.get<sprite_renderer>())
            faint = s->tint.a;
        else
            faint = static_cast<std::uint8_t>(std::lround(model.require<line_renderer>().start_color.a * 255));
        set_model_alpha(model, 255);
        const auto full = frame_of(*t.w);
        set_model_alpha(model, 0);
        const auto none = frame_of(*t.w);
        set_model_alpha(model, faint);

        std::vector<double> found;
        for (std::size_t i = 0; i + 3 < full.size(); i += 4) {
            const std::uint8_t* f = &full[i];
            const bool model_ink = std::abs(f[0] - 84) <= 2 && std::abs(f[1] - 98) <= 2 && std::abs(f[2] - 130) <= 2;
            if (model_ink && contrast(f, &none[i]) > 3)
                found.push_back(contrast(&starts[i], &none[i]));
        }
        ASSERT_GT(found.size(), 2000u) << "no model drawn";
        std::sort(found.begin(), found.end());
        EXPECT_GE(found.front(), 1.5);
        EXPECT_LE(found.back(), 2.0);
    }
}

// Drawn in part the frames of writing equal the frames drawn whole: the
// start cue, the ink, the clean lines and the fading ones redraw what they change.
TEST(writing_look, writing_at_starts_and_write_is_drawn_in_part_as_it_is_whole)
{
    for (const std::string level : {"Level_Starts", "Level_Write"}) {
        SCOPED_TRACE(level);
        test_world t;
        t.add_content_screens();
        t.w->set_viewport(480, 300);
        ASSERT_TRUE(t.load("English_1"));
        font_set fonts{font_paths::standard(), [](const std::string&) {}};
        canvas_surface part_surface{480, 300};
        canvas_surface whole_surface{480, 300};
        frame_composer part{part_surface, fonts, [](const std::string&) {}};
        frame_composer whole{whole_surface, fonts, [](const std::string&) {}};
        whole.draw_in_part(false);
        whole.scene().use_layer(false);
        int compared = 0;
        auto check = [&] {
            part.after_step(*t.w, false);
            whole.after_step(*t.w, false);
            part.draw(*t.w, false, true, true);
            whole.draw(*t.w, false, true, false);
            ++compared;
            ASSERT_EQ(part_surface.window().pixels(), whole_surface.window().pixels()) << "frame " << compared;
        };
        t.press("Buttons/" + level);
        check();
        // The left leg written well, then the right leg backwards: a clean line, then a fading one.
        const vec2 apex = t.pos("Glyph/Dots/dot_1");
        const vec2 left = t.pos("Glyph/Dots/dot_8");
        const vec2 right = t.pos("Glyph/Dots/dot_15");
        auto line = [&](vec2 a, vec2 b) {
            t.down(a.x, a.y);
            check();
            for (int k = 1; k <= 12; ++k) {
                const float f = static_cast<float>(k) / 12;
                t.move(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
                check();
            }
            t.up();
            check();
        };
        line(apex, left);
        line(right, apex);
        for (int k = 0; k < 40; ++k) {
            t.frame();
            check();
        }
    }
}

}
}
