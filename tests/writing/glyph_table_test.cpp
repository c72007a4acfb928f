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

row_tally run_row(const std::string& name, const case_maker& make, bool with_family = false)
{
    row_tally tally;
    tally.name = name;
    for (const glyph_template* t : glyphs().all) {
        std::vector<case_result> cases;
        make(*t, cases, tally.not_applicable);
        for (const auto& c : cases) {
            ++tally.cases;
            const verdict v = with_family ? check_glyph(*t, c.at, c.writing, glyphs().family(*t))
                                          : check_glyph(*t, c.at, c.writing);
            bool right = false, exact = false;
            if (!c.expected) {
                right = v.accepted;
            } else if (!v.accepted) {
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

void add(std::vector<case_result>& out, const lines& l, std::initializer_list<level> levels, std::string label,
    std::optional<finding_kind> expected = std::nullopt, int stroke = 0, float speed = 6.0f, float dot_hold = 0.05f)
{
    for (level at : levels)
        out.push_back({written(l, speed, dot_hold), at, expected, stroke, {}, label});
}

float half_width_of(const glyph_template& t) { return t.half_width(); }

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
    int total = 0, right = 0;
    auto tally = [&](const row_tally& t) {
        expect_all_right(t);
        total += t.cases;
        right += t.right;
    };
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
            add(out, jittered(template_lines(t), half_width_of(t) / 3, seed), all_levels, "jitter");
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
            half_width_of(t) / 3, 9);
        const lines check = sampled(model, 10);
        for (std::size_t k = 0; k < l.size(); ++k)
            if (!is_dot(model[k]) && !draws_the_stroke(model[k], check[k], t.strokes[k].half_width())) {
                ++not_applicable;
                return;
            }
        add(out, l, {level::write}, "combined", std::nullopt, 0, 40.0f, 0.0f);
    }));
    std::cout << "good writings: " << right << " of " << total << " accepted ("
              << (total ? 100.0 * right / total : 0) << "%)\n";
}

}
