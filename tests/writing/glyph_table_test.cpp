// Every glyph screen's own template, written in many good ways and in the
// faulty ones, through the whole-glyph check. Every good writing must be
// accepted and every faulty one rejected with the finding it was made to
// show; the rates of each row are printed.
#include "tests/writing/writing_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>

namespace {

using namespace bram;
using namespace bram::writing;
using namespace bram::writing::testing;

struct case_result {
    std::vector<child_stroke> writing;
    level at = level::write;
    std::optional<finding_kind> expected; // none: a good writing
    int stroke = 0;                       // the template stroke it is about, 0: any
    std::string looks_like;               // the glyph expected for looks_like
    std::string label;
    bool any_finding = false;             // rejected for whatever the strokes show
};

struct row_tally {
    std::string name;
    int cases = 0;
    int right = 0;
    int exact = 0; // faulty ones whose only finding is the one made
    int not_applicable = 0;
    std::vector<std::string> wrong;
};

std::string describe(const verdict& v)
{
    std::ostringstream s;
    s << (v.accepted ? "accepted" : "rejected");
    for (const auto& f : v.findings)
        s << " " << finding_name(f.kind) << ":" << f.stroke << (f.looks_like.empty() ? "" : "=" + f.looks_like);
    if (v.fit)
        s << " size " << v.fit->size;
    return s.str();
}

const char* level_name(level at) { return at == level::trace ? "trace" : at == level::starts ? "starts" : "write"; }

// Runs one row over every glyph and prints its rates.
using case_maker = std::function<void(const glyph_template&, std::vector<case_result>&, int& not_applicable)>;

// With the family, as the screens call it: a good writing must not be taken
// for another glyph either. The faulty rows check the strokes alone (an E
// without its lowest bar is an F, which the family row covers).
enum class family_check { with_family, strokes_alone };

row_tally run_row(const std::string& name, const case_maker& make, family_check family = family_check::with_family,
    const check_tolerances& tolerances = {}, bool quiet = false)
{
    row_tally tally;
    tally.name = name;
    for (const glyph_template* t : glyphs().all) {
        std::vector<case_result> cases;
        make(*t, cases, tally.not_applicable);
        for (const auto& c : cases) {
            ++tally.cases;
            const verdict v = family == family_check::with_family
                ? check_glyph(*t, c.at, c.writing, glyphs().family(*t), tolerances)
                : check_glyph(*t, c.at, c.writing, tolerances);
            bool right = false, exact = false;
            if (!c.expected) {
                right = v.accepted;
            } else if (!v.accepted) {
                right = c.any_finding;
                for (const auto& f : v.findings)
                    if (f.kind == *c.expected && (c.stroke == 0 || f.stroke == c.stroke) &&
                        (c.looks_like.empty() || f.looks_like == c.looks_like))
                        right = true;
                exact = right && v.findings.size() == 1;
            }
            tally.right += right;
            tally.exact += exact;
            if (!right)
                tally.wrong.push_back(t->screen + " " + c.label + " at " + level_name(c.at) + ": " + describe(v));
        }
    }
    if (quiet)
        return tally;
    std::cout << "  " << name << ": " << tally.right << "/" << tally.cases << " right";
    if (tally.exact > 0)
        std::cout << " (" << tally.exact << " with that finding alone)";
    if (tally.not_applicable > 0)
        std::cout << ", " << tally.not_applicable << " not applicable";
    std::cout << "\n";
    for (std::size_t k = 0; k < tally.wrong.size() && k < 12; ++k)
        std::cout << "    wrong: " << tally.wrong[k] << "\n";
    return tally;
}

void expect_all_right(const row_tally& t)
{
    EXPECT_EQ(t.right, t.cases) << t.name << ": " << (t.cases - t.right) << " wrong, first: "
                                << (t.wrong.empty() ? "" : t.wrong.front());
    EXPECT_GT(t.cases, 0) << t.name << " made no cases";
}

// The rows' cases added up, each row checked as it comes.
struct rates {
    int total = 0;
    int right = 0;
    void operator()(const row_tally& t)
    {
        expect_all_right(t);
        total += t.cases;
        right += t.right;
    }
    void print(const char* what) const
    {
        std::cout << what << ": " << right << " of " << total << " (" << (total ? 100.0 * right / total : 0) << "%)\n";
    }
};

void add(std::vector<case_result>& out, const lines& l, std::initializer_list<level> levels, std::string label,
    std::optional<finding_kind> expected = std::nullopt, int stroke = 0, float speed = 6.0f, float dot_hold = 0.05f)
{
    for (level at : levels)
        out.push_back({written(l, speed, dot_hold), at, expected, stroke, {}, label});
}

// A stroke sampled at `count` points still draws the stroke when every dot
// of it lies within a half-width of the sampled line; a curve drawn with too
// few points is a different line, and no check should call it right.
bool draws_the_stroke(const polyline& template_line, const polyline& line, float half_width)
{
    for (vec2 p : template_line)
        if (distance_to_polyline(p, line) > half_width)
            return false;
    return true;
}

bool is_dot(const polyline& line) { return length(line) < 1e-3f; }

TEST(glyph_table, good_writings_are_accepted)
{
    std::cout << "good writings, accepted of all:\n";
    const std::initializer_list<level> all_levels{level::trace, level::starts, level::write};
    const std::initializer_list<level> free_levels{level::starts, level::write};
    rates tally;
    tally(run_row("the template itself", [&](const glyph_template& t, auto& out, int&) {
        add(out, template_lines(t), all_levels, "itself");
    }));
    tally(run_row("shifted", [&](const glyph_template& t, auto& out, int&) {
        add(out, transformed(template_lines(t), glyph_centre(t), 1, 0, {1.3f, -0.9f}), {level::write}, "shifted");
    }));
    for (float scale : {0.6f, 1.4f})
        tally(run_row("scaled by " + std::to_string(scale).substr(0, 3), [&](const glyph_template& t, auto& out, int&) {
            add(out, transformed(template_lines(t), glyph_centre(t), scale, 0, {-0.5f, 0.3f}), {level::write}, "scaled");
        }));
    for (float degrees : {-8.0f, 8.0f})
        tally(run_row("rotated by " + std::to_string(static_cast<int>(degrees)) + " degrees",
            [&](const glyph_template& t, auto& out, int&) {
                add(out, transformed(template_lines(t), glyph_centre(t), 1, degrees, {}), free_levels, "rotated");
            }));
    tally(run_row("jitter of a third of the half-width", [&](const glyph_template& t, auto& out, int&) {
        for (unsigned seed : {1u, 2u, 3u})
            add(out, jittered(template_lines(t), third_of_half_widths(t), seed), all_levels, "jitter");
    }));
    tally(run_row("3 to 40 points a stroke", [&](const glyph_template& t, auto& out, int& not_applicable) {
        const lines model = template_lines(t);
        for (int count : {3, 5, 8, 12, 20, 40}) {
            const lines l = sampled(model, count);
            bool drawn = true;
            for (std::size_t k = 0; k < l.size(); ++k)
                drawn = drawn && (is_dot(model[k]) || draws_the_stroke(model[k], l[k], t.strokes[k].half_width()));
            if (!drawn) {
                ++not_applicable;
                continue;
            }
            add(out, l, free_levels, std::to_string(count) + " points");
        }
    }));
    tally(run_row("slowly (1 unit a second, dots held 0.6 s)", [&](const glyph_template& t, auto& out, int&) {
        add(out, sampled(template_lines(t), 40), free_levels, "slowly", std::nullopt, 0, 1.0f, 0.6f);
    }));
    tally(run_row("fast (80 units a second, dots tapped)", [&](const glyph_template& t, auto& out, int&) {
        add(out, sampled(template_lines(t), 40), free_levels, "fast", std::nullopt, 0, 80.0f, 0.0f);
    }));
    tally(run_row("strokes that meet end to start joined", [&](const glyph_template& t, auto& out, int& not_applicable) {
        const lines model = template_lines(t);
        bool any = false;
        for (std::size_t k = 0; k + 1 < model.size(); ++k) {
            if (is_dot(model[k]) || is_dot(model[k + 1]) ||
                distance(model[k].back(), model[k + 1].front()) > t.strokes[k].half_width())
                continue;
            lines l = model;
            l[k].insert(l[k].end(), l[k + 1].begin() + 1, l[k + 1].end());
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(k + 1));
            add(out, l, free_levels, "strokes " + std::to_string(k + 1) + "+" + std::to_string(k + 2) + " joined");
            any = true;
        }
        not_applicable += !any;
    }));
    tally(run_row("a stroke lifted halfway and finished", [&](const glyph_template& t, auto& out, int&) {
        const lines model = sampled(template_lines(t), 24);
        for (std::size_t k = 0; k < model.size(); ++k) {
            if (is_dot(model[k]))
                continue;
            lines l = model;
            const polyline& s = model[k];
            l[k] = polyline(s.begin(), s.begin() + 12);
            l.insert(l.begin() + static_cast<std::ptrdiff_t>(k + 1), polyline(s.begin() + 11, s.end()));
            add(out, l, free_levels, "stroke " + std::to_string(k + 1) + " split");
        }
    }));
    tally(run_row("all at once: 1.3x, -7 degrees, jitter, 10 points, fast", [&](const glyph_template& t, auto& out,
                                                                            int& not_applicable) {
        const lines model = template_lines(t);
        const lines l = jittered(sampled(transformed(model, glyph_centre(t), 1.3f, -7, {0.4f, 0.2f}), 10),
            third_of_half_widths(t), 9);
        const lines check = sampled(model, 10);
        for (std::size_t k = 0; k < l.size(); ++k)
            if (!is_dot(model[k]) && !draws_the_stroke(model[k], check[k], t.strokes[k].half_width())) {
                ++not_applicable;
                return;
            }
        add(out, l, {level::write}, "combined", std::nullopt, 0, 40.0f, 0.0f);
    }));
    tally.print("good writings accepted");
}

}

namespace {

// What the checker allows a stroke to be off by, for deciding which cases a
// glyph can have at all (a stroke that reads the same both ways cannot be
// written backwards).
float allowed(const glyph_template& t, std::size_t k)
{
    return check_tolerances{}.shape.of(t.strokes[k].half_width(), bounds(t.lines()).larger_side());
}

polyline reversed(polyline l)
{
    std::reverse(l.begin(), l.end());
    return l;
}

// A zigzag of eight points, a quarter of the glyph across, somewhere on it.
polyline scribble(const glyph_template& t, unsigned seed)
{
    std::mt19937 rng(seed);
    const box b = bounds(t.lines());
    std::uniform_real_distribution<float> x(b.low.x, b.high.x), y(b.low.y, b.high.y);
    const float size = b.larger_side() / 4;
    const vec2 at{x(rng), y(rng)};
    polyline out;
    for (int k = 0; k < 8; ++k)
        out.push_back({at.x + (k % 2 ? size : 0), at.y + size * static_cast<float>(k) / 7});
    return out;
}

// The larger one-sided nearest distance of two lines.
float apart(const polyline& a, const polyline& b)
{
    float worst = 0;
    for (vec2 p : resample(a, 32))
        worst = std::max(worst, distance_to_polyline(p, b));
    for (vec2 p : resample(b, 32))
        worst = std::max(worst, distance_to_polyline(p, a));
    return worst;
}

polyline centred_on(const polyline& l, vec2 at)
{
    const vec2 c = ink_centroid({l});
    polyline out;
    for (vec2 p : l)
        out.push_back({p.x - c.x + at.x, p.y - c.y + at.y});
    return out;
}

// The line moved and scaled to its centroid at 0, 0 and a spread of 1.
polyline normalised(const polyline& l)
{
    const float spread = ink_spread({l});
    polyline out = centred_on(l, {});
    for (vec2& p : out)
        p = {p.x / spread, p.y / spread};
    return out;
}

// A stroke of another glyph put where stroke k is, clearly unlike stroke k
// and every other stroke of the glyph where they are, and unlike any two
// strokes of it that meet end to start in any place and size (a V put for
// the first stroke of a v is the whole v written again); nothing when no
// glyph has one.
std::optional<polyline> other_glyphs_stroke(const glyph_template& t, std::size_t k, unsigned seed)
{
    const lines model = template_lines(t);
    const vec2 at = ink_centroid({model[k]});
    std::vector<polyline> candidates;
    for (const glyph_template* other : glyphs().all) {
        if (other->screen == t.screen)
            continue;
        for (const auto& s : other->lines()) {
            if (is_dot(s))
                continue;
            polyline moved = centred_on(s, at);
            bool unlike = true;
            for (std::size_t j = 0; j < model.size() && unlike; ++j)
                unlike = apart(moved, model[j]) > 3 * allowed(t, j);
            for (std::size_t j = 0; j + 1 < model.size() && unlike; ++j) {
                polyline two = model[j];
                two.insert(two.end(), model[j + 1].begin(), model[j + 1].end());
                unlike = is_dot(model[j]) || is_dot(model[j + 1]) || apart(normalised(s), normalised(two)) > 0.6f;
            }
            if (unlike)
                candidates.push_back(std::move(moved));
        }
    }
    if (candidates.empty())
        return std::nullopt;
    return candidates[seed % candidates.size()];
}

TEST(glyph_table, faulty_writings_are_rejected_with_their_finding)
{
    std::cout << "faulty writings, rejected with the finding made of all:\n";
    const std::initializer_list<level> free_levels{level::starts, level::write};
    rates tally;
    auto base = [](const glyph_template& t, unsigned seed) {
        return jittered(sampled(template_lines(t), 30), third_of_half_widths(t), seed);
    };
    tally(run_row("one stroke backwards", [&](const glyph_template& t, auto& out, int& not_applicable) {
        const lines model = template_lines(t);
        for (std::size_t k = 0; k < model.size(); ++k) {
            // A dot, or a stroke that reads the same both ways, has no direction to get wrong.
            if (is_dot(model[k]) || resampled_frechet(model[k], reversed(model[k]), 48) <= allowed(t, k)) {
                ++not_applicable;
                continue;
            }
            lines l = base(t, static_cast<unsigned>(k));
            l[k] = reversed(l[k]);
            add(out, l, free_levels, "stroke " + std::to_string(k + 1) + " backwards", finding_kind::direction,
                static_cast<int>(k) + 1);
        }
    }, family_check::strokes_alone));
    tally(run_row("two strokes swapped", [&](const glyph_template& t, auto& out, int& not_applicable) {
        if (t.strokes.size() < 2)
            ++not_applicable;
        for (std::size_t k = 0; k + 1 < t.strokes.size(); ++k) {
            lines l = base(t, static_cast<unsigned>(k));
            std::swap(l[k], l[k + 1]);
            add(out, l, free_levels, "strokes " + std::to_string(k + 1) + " and " + std::to_string(k + 2) + " swapped",
                finding_kind::order, static_cast<int>(k) + 2);
        }
    }, family_check::strokes_alone));
    tally(run_row("one stroke missing", [&](const glyph_template& t, auto& out, int&) {
        for (std::size_t k = 0; k < t.strokes.size(); ++k) {
            lines l = base(t, static_cast<unsigned>(k));
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(k));
            add(out, l, free_levels, "stroke " + std::to_string(k + 1) + " missing", finding_kind::missing,
                static_cast<int>(k) + 1);
        }
    }, family_check::strokes_alone));
    tally(run_row("a scribble added", [&](const glyph_template& t, auto& out, int&) {
        for (unsigned seed : {1u, 2u, 3u}) {
            lines l = base(t, seed);
            l.push_back(scribble(t, seed));
            add(out, l, free_levels, "scribble " + std::to_string(seed), finding_kind::extra);
        }
    }, family_check::strokes_alone));
    tally(run_row("one stroke replaced by another glyph's", [&](const glyph_template& t, auto& out,
                                                               int& not_applicable) {
        const lines model = template_lines(t);
        for (std::size_t k = 0; k < model.size(); ++k) {
            // A dot replaced by a stroke is a missing dot and an extra stroke.
            const auto donor = is_dot(model[k]) ? std::nullopt : other_glyphs_stroke(t, k, static_cast<unsigned>(k) * 7 + 3);
            if (!donor) {
                ++not_applicable;
                continue;
            }
            lines l = base(t, static_cast<unsigned>(k));
            l[k] = *donor;
            add(out, l, free_levels, "stroke " + std::to_string(k + 1) + " replaced", finding_kind::shape,
                static_cast<int>(k) + 1);
        }
    }, family_check::strokes_alone));
    tally(run_row("one stroke written three stroke widths aside", [&](const glyph_template& t, auto& out,
                                                                      int& not_applicable) {
        const lines model = template_lines(t);
        for (std::size_t k = 0; k < model.size(); ++k) {
            const float by = 6 * t.strokes[k].half_width();
            polyline aside;
            for (vec2 p : model[k])
                aside.push_back({p.x + by, p.y});
            // Moved onto another stroke of the glyph (a hump of m onto the
            // next) it is that stroke again, not this one begun aside.
            bool clear = !is_dot(model[k]);
            for (std::size_t j = 0; j < model.size() && clear; ++j)
                clear = j == k || apart(aside, model[j]) > 3 * allowed(t, j);
            if (!clear) {
                ++not_applicable;
                continue;
            }
            lines l = base(t, static_cast<unsigned>(k));
            for (vec2& p : l[k])
                p.x += by;
            add(out, l, {level::starts}, "stroke " + std::to_string(k + 1) + " aside", finding_kind::start,
                static_cast<int>(k) + 1);
        }
    }, family_check::strokes_alone));
    // Turned well past what a tolerance allows: Write fits no rotation, so the
    // strokes miss their lines (or a closed one starts elsewhere round it).
    tally(run_row("turned by 30 degrees", [&](const glyph_template& t, auto& out, int&) {
        for (float degrees : {-30.0f, 30.0f}) {
            add(out, transformed(sampled(template_lines(t), 30), glyph_centre(t), 1, degrees, {}), {level::write},
                "turned", finding_kind::shape);
            out.back().any_finding = true;
        }
    }, family_check::strokes_alone));
    tally.print("faulty writings rejected with their finding");
}

TEST(glyph_table, another_glyph_of_the_family_looks_like_it)
{
    std::cout << "another glyph of the family written, told as that glyph:\n";
    const row_tally t = run_row("another glyph of the family", [&](const glyph_template& shown, auto& out, int&) {
        for (const glyph_template& other : glyphs().family(shown)) {
            if (other.screen == shown.screen)
                continue;
            for (level at : {level::starts, level::write}) {
                case_result c{written(jittered(sampled(template_lines(other), 30), third_of_half_widths(other), 5)), at,
                    finding_kind::looks_like, 0, other.screen, "writing " + other.screen};
                out.push_back(std::move(c));
            }
        }
    });
    expect_all_right(t);
}

}

namespace {

// The tolerances were chosen from these rows: the hardest good writings
// (turned by 8 degrees and jittered, at Write) and the faults closest to
// right (a stroke swapped for another glyph's, three allowances away where
// it was put; a stroke backwards). Tighter, good writings fail; looser,
// faults pass. The defaults lie inside, with room on both sides.
TEST(glyph_table, the_tolerances_sit_between_rejecting_good_and_passing_faulty)
{
    auto good = [](const glyph_template& t, std::vector<case_result>& out, int&) {
        for (float degrees : {-8.0f, 8.0f})
            add(out, jittered(transformed(template_lines(t), glyph_centre(t), 1, degrees, {}), third_of_half_widths(t), 2),
                {level::write}, "turned and jittered");
    };
    auto faulty = [](const glyph_template& t, std::vector<case_result>& out, int&) {
        const lines model = template_lines(t);
        for (std::size_t k = 0; k < model.size(); ++k) {
            if (is_dot(model[k]))
                continue;
            if (const auto donor = other_glyphs_stroke(t, k, static_cast<unsigned>(k) * 7 + 3)) {
                lines l = sampled(model, 30);
                l[k] = *donor;
                add(out, l, {level::write}, "replaced", finding_kind::shape, static_cast<int>(k) + 1);
            }
        }
    };
    struct setting {
        float half_widths;
        float size_share;
    };
    const check_tolerances defaults;
    const setting settings[] = {{1.5f, 0.03f}, {defaults.shape.half_widths, defaults.shape.size_share}, {3.0f, 0.06f},
        {4.0f, 0.08f}};
    std::cout << "shape and start allowed (half-widths + share of the glyph's size): good accepted, faulty caught\n";
    int strict_good_failures = 0, loose_faulty_failures = 0;
    for (const setting& s : settings) {
        check_tolerances t;
        t.shape = t.start = {s.half_widths, s.size_share};
        const row_tally g = run_row("good", good, family_check::strokes_alone, t, true);
        const row_tally f = run_row("faulty", faulty, family_check::strokes_alone, t, true);
        std::cout << "  " << s.half_widths << " + " << s.size_share << ": " << g.right << "/" << g.cases << ", "
                  << f.right << "/" << f.cases << "\n";
        const bool is_default = s.half_widths == defaults.shape.half_widths;
        if (is_default) {
            EXPECT_EQ(g.right, g.cases);
            EXPECT_EQ(f.right, f.cases);
        }
        if (s.half_widths < defaults.shape.half_widths)
            strict_good_failures = std::max(strict_good_failures, g.cases - g.right);
        if (s.half_widths > defaults.shape.half_widths)
            loose_faulty_failures = std::max(loose_faulty_failures, f.cases - f.right);
    }
    EXPECT_GT(strict_good_failures, 0) << "no tighter setting rejected a good writing";
    EXPECT_GT(loose_faulty_failures, 0) << "no looser setting let a fault pass";
}

}
