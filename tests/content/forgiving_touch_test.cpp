// Tracing every glyph screen as a child would, in-process on a headless
// world: off the dots' path by part of the printed stroke's width, slowly
// and fast, with a press per stroke or in one slide; and coming into every
// place where one stroke ends close to where the next begins from twelve
// directions, without lifting.
#include "engine/builtins.h"
#include "glyphs/glyph_tables.h"
#include "tests/support/test_world.h"
#include "tools/content/dot_layout.h"
#include "tools/content/glyph_checks.h"
#include "tools/content/glyph_geometry.h"
#include "tools/content/screen_ink.h"
#include "tools/content/trace_screen.h"
#include "tracing/glyph_tracer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace bram::testing {
namespace {

float dist(vec2 a, vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// One glyph screen as it stands: its dots, touch radii, strokes and, for
// each dot, the sideways direction and how far the ink reaches each way.
struct glyph_screen {
    std::string screen;
    std::vector<vec2> dots;
    std::vector<float> radii;
    std::vector<int> strokes;
    std::vector<vec2> normal;
    std::vector<float> reach_left, reach_right;
};

const content::geometry_file& geometry()
{
    static const auto g = content::load_geometry_folder(std::string(BRAM_CONTENT_DIR) + "/glyphs/geometry");
    return g;
}

// How far the ink goes from `p` along `dir` (world units).
float ink_reach(const content::ink_depth& ink, vec2 p, vec2 dir)
{
    float s = 0;
    while (s < 2 && ink.at({p.x + dir.x * s, p.y + dir.y * s}) > 0)
        s += 0.005f;
    return s;
}

vec2 unit_normal(vec2 a, vec2 b)
{
    vec2 along{b.x - a.x, b.y - a.y};
    float len = std::hypot(along.x, along.y);
    return len > 0 ? vec2{-along.y / len, along.x / len} : vec2{0, 0};
}

glyph_screen read_screen(test_world& t, const std::string& screen)
{
    glyph_screen g;
    g.screen = screen;
    for (const auto& s : geometry().glyphs.at(screen).strokes)
        g.strokes.push_back(s.dots);
    for (entity* d : content::trail_dots(*t.w)) {
        vec3 p = d->world_position();
        g.dots.push_back({p.x, p.y});
        g.radii.push_back(d->get<touch_collider>()->radius);
    }
    // The half-width of the printed stroke, measured on the picture the
    // screen draws, to either side of the dots' path. Where strokes cross,
    // the ink runs on along the other stroke; there the stroke's median
    // half-width, a quarter more, stands in.
    auto ink = content::measure_depth(content::render_screen_ink(*t.w, content::fine_px_per_unit));
    auto stroke = content::stroke_of_dots(g.strokes, static_cast<int>(g.dots.size()));
    std::map<int, std::vector<float>> depths;
    for (std::size_t k = 0; k < g.dots.size(); ++k)
        depths[stroke[k]].push_back(ink.at(g.dots[k]));
    std::map<int, float> median;
    for (auto& [s, v] : depths) {
        std::sort(v.begin(), v.end());
        median[s] = v[v.size() / 2];
    }
    for (std::size_t k = 0; k < g.dots.size(); ++k) {
        vec2 before = k > 0 && stroke[k - 1] == stroke[k] ? g.dots[k - 1] : g.dots[k];
        vec2 after = k + 1 < g.dots.size() && stroke[k + 1] == stroke[k] ? g.dots[k + 1] : g.dots[k];
        vec2 n = unit_normal(before, after);
        if (n.x == 0 && n.y == 0)
            n = {1, 0}; // a stroke of one dot: sideways is any way
        g.normal.push_back(n);
        // At a bend the stroke runs two ways; its width is the narrower of
        // the two, across either way.
        std::vector<vec2> across{n};
        for (vec2 m : {unit_normal(before, g.dots[k]), unit_normal(g.dots[k], after)})
            if (m.x != 0 || m.y != 0)
                across.push_back(m);
        float left = 1.25f * median[stroke[k]];
        float right = left;
        for (vec2 m : across) {
            left = std::min(left, ink_reach(ink, g.dots[k], m));
            right = std::min(right, ink_reach(ink, g.dots[k], {-m.x, -m.y}));
        }
        g.reach_left.push_back(left);
        g.reach_right.push_back(right);
    }
    return g;
}

std::vector<std::string> glyph_screens()
{
    std::vector<std::string> out;
    for (const auto& row : all_glyph_rows())
        out.emplace_back(row.screen);
    return out;
}

// The dots not lit, and whether the completion effect started. A dot is
// lit when it shows fully opaque; with `by_flag`, when its done flag is set
// (on ஊ a slide from dot 27 to dot 28 passes over dot 29, which its row
// lets light before 28, and 28's preview then dims it again).
std::string unlit(test_world& t, std::size_t dots, bool by_flag = false)
{
    std::string out;
    for (std::size_t k = 1; k <= dots; ++k) {
        std::string path = "Glyph/Dots/dot_" + std::to_string(k);
        bool lit = by_flag ? t.e(path).get<glyph_tracer>()->enabled : t.alpha(path) == 255;
        if (!lit)
            out += (out.empty() ? "" : " ") + std::to_string(k);
    }
    if (!t.e("Effects").active_self())
        out += " (no completion effect)";
    return out;
}

TEST(forgiving_touch, every_glyph_traces_to_the_end_off_its_path_by_up_to_nine_tenths_of_the_stroke_half_width)
{
    test_world t;
    t.add_content_screens();
    struct way {
        float share; // of the half-width
        int side;    // +1 to the left of the writing direction, -1 to the right
    };
    const way ways[] = {{0, 1}, {0.5f, 1}, {0.5f, -1}, {0.9f, 1}, {0.9f, -1}};
    for (const auto& screen : glyph_screens()) {
        ASSERT_TRUE(t.load(screen)) << screen;
        glyph_screen g = read_screen(t, screen);
        ASSERT_FALSE(g.dots.empty()) << screen;
        for (const auto& w : ways)
            for (int moves_between : {1, 4})
                for (bool lift : {true, false}) {
                ASSERT_TRUE(t.load(screen));
                auto at = [&](std::size_t k) {
                    float reach = w.side > 0 ? g.reach_left[k] : g.reach_right[k];
                    float s = w.share * reach * static_cast<float>(w.side);
                    return vec2{g.dots[k].x + g.normal[k].x * s, g.dots[k].y + g.normal[k].y * s};
                };
                // One press per stroke, or one slide from start to end that
                // goes straight on to each stroke's start; fast is one move
                // per dot.
                auto slide = [&](vec2 p, vec2 q) {
                    for (int m = 1; m <= moves_between; ++m) {
                        float f = static_cast<float>(m) / static_cast<float>(moves_between);
                        t.move(p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f);
                    }
                };
                std::size_t k = 0;
                vec2 p = at(0);
                t.down(p.x, p.y);
                for (int n : g.strokes) {
                    if (k > 0) {
                        if (lift) {
                            t.up();
                            p = at(k);
                            t.down(p.x, p.y);
                        } else {
                            slide(p, at(k));
                            p = at(k);
                        }
                    }
                    for (int i = 1; i < n; ++i) {
                        vec2 q = at(k + static_cast<std::size_t>(i));
                        slide(p, q);
                        p = q;
                    }
                    k += static_cast<std::size_t>(n);
                }
                t.up();
                t.wait(0.6);
                EXPECT_EQ(unlit(t, g.dots.size(), !lift), "")
                    << screen << " traced " << w.share << " of the half-width to the " << (w.side > 0 ? "left" : "right")
                    << (moves_between > 1 ? ", slowly" : ", fast") << (lift ? ", a press per stroke" : ", in one slide")
                    << ": these dots stayed dark";
            }
    }
}

// Dots k and k+1 (from 1) where one stroke ends and the next begins, closer
// than a touch area is across.
std::vector<std::size_t> close_corners(const glyph_screen& g)
{
    std::vector<std::size_t> out;
    auto stroke = content::stroke_of_dots(g.strokes, static_cast<int>(g.dots.size()));
    for (std::size_t k = 0; k + 1 < g.dots.size(); ++k)
        if (stroke[k] != stroke[k + 1] && dist(g.dots[k], g.dots[k + 1]) < 2 * content::touch_radius)
            out.push_back(k + 1);
    return out;
}

TEST(forgiving_touch, a_corner_is_never_stuck_from_any_of_twelve_directions)
{
    test_world t;
    t.add_content_screens();
    std::set<std::pair<std::string, std::size_t>> tried;
    for (const auto& screen : glyph_screens()) {
        ASSERT_TRUE(t.load(screen));
        glyph_screen g = read_screen(t, screen);
        auto stroke = content::stroke_of_dots(g.strokes, static_cast<int>(g.dots.size()));
        for (std::size_t last : close_corners(g)) {
            tried.insert({screen, last});
            // The next stroke runs from dot last + 1 to dot `end`.
            std::size_t end = last;
            while (end < g.dots.size() && stroke[end] == stroke[last])
                ++end;
            for (int dir = 0; dir < 12; ++dir) {
                ASSERT_TRUE(t.load(screen));
                // Everything before the corner, one press per stroke.
                std::size_t k = 0;
                for (int n : g.strokes) {
                    if (k + 1 >= last)
                        break;
                    t.down(g.dots[k].x, g.dots[k].y);
                    for (std::size_t i = k + 1; i < std::min(k + static_cast<std::size_t>(n), last - 1); ++i)
                        t.move(g.dots[i].x, g.dots[i].y);
                    t.up();
                    k += static_cast<std::size_t>(n);
                }
                // From 1.5 units away, straight into the corner's last dot,
                // then on along the next stroke without lifting.
                float a = static_cast<float>(dir) * 3.14159265f / 6;
                vec2 c = g.dots[last - 1];
                vec2 from{c.x + 1.5f * std::cos(a), c.y + 1.5f * std::sin(a)};
                t.down(from.x, from.y);
                for (int m = 1; m <= 6; ++m)
                    t.move(from.x + (c.x - from.x) * static_cast<float>(m) / 6, from.y + (c.y - from.y) * static_cast<float>(m) / 6);
                for (std::size_t i = last; i < end; ++i)
                    t.move(g.dots[i].x, g.dots[i].y);
                std::string dark;
                for (std::size_t i = last; i <= end; ++i)
                    if (t.alpha("Glyph/Dots/dot_" + std::to_string(i)) != 255)
                        dark += " " + std::to_string(i);
                EXPECT_EQ(dark, "") << screen << ": into dot " << last << " from " << dir * 30
                                    << " degrees and on without lifting; dark:";
                t.up();
            }
        }
    }
    // The corners where children got stuck before are among those tried.
    for (const auto& named : std::vector<std::pair<std::string, std::size_t>>{
             {"English_Small_11", 12}, {"Shape_3", 7}, {"Shape_6", 9}, {"mei_2", 16}})
        EXPECT_TRUE(tried.count(named)) << named.first << " " << named.second << "/" << named.second + 1
                                        << " is no longer a close corner";
}

TEST(forgiving_touch, dots_touch_areas_and_ink_stay_in_the_glyph_area)
{
    test_world t;
    t.add_content_screens();
    for (const auto& screen : glyph_screens()) {
        ASSERT_TRUE(t.load(screen));
        glyph_screen g = read_screen(t, screen);
        for (std::size_t k = 0; k < g.dots.size(); ++k) {
            vec2 p = g.dots[k];
            float r = g.radii[k];
            EXPECT_TRUE(std::fabs(p.x) + r <= content::glyph_area_half_width + 1e-3f &&
                p.y - r >= content::glyph_area_bottom - 1e-3f && p.y + r <= content::glyph_area_top + 1e-3f)
                << screen << " dot " << k + 1 << " at " << p.x << ", " << p.y << " reaching " << r;
        }
        auto ink = content::render_screen_ink(*t.w, 20);
        for (int y = 0; y < ink.ink.h; ++y)
            for (int x = 0; x < ink.ink.w; ++x)
                if (ink.ink.at(x, y) >= 128) {
                    vec2 p = ink.to_world({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                    ASSERT_TRUE(std::fabs(p.x) <= content::glyph_area_half_width && p.y >= content::glyph_area_bottom &&
                        p.y <= content::glyph_area_top)
                        << screen << " draws ink at " << p.x << ", " << p.y;
                }
    }
}

}
}
