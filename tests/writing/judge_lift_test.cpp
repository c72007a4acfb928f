// The judgement on each lift of the finger, as a screen calls it: the
// strokes since the last acceptance, the count of template strokes done, and
// at Write the accepted strokes that anchor the fit.
#include "tests/writing/writing_fixture.h"

#include <gtest/gtest.h>

#include <iostream>

namespace {

using namespace bram;
using namespace bram::writing;
using namespace bram::writing::testing;

// A screen's side of the conversation: each stroke judged when lifted; an
// accepted one moves to the accepted strokes, a rejected one is dropped
// (the screen shows the fault and the child tries again).
struct lift_walk {
    lift_walk(const glyph_template& m, level l) : model(m), at(l) {}

    const glyph_template& model;
    level at;
    int accepted = 0;
    std::vector<child_stroke> earlier, since;
    std::vector<lift_verdict> verdicts;

    const lift_verdict& lift(const child_stroke& s)
    {
        since.push_back(s);
        verdicts.push_back(judge_lift(model, at, accepted, since, earlier));
        const lift_verdict& v = verdicts.back();
        if (v.outcome == lift_outcome::accepted) {
            accepted += v.covered;
            earlier.insert(earlier.end(), since.begin(), since.end());
            since.clear();
        } else if (v.outcome == lift_outcome::rejected) {
            since.clear();
        }
        return v;
    }
    void write(const lines& l)
    {
        for (const child_stroke& s : written(l))
            lift(s);
    }
};

const char* outcome_name(lift_outcome o)
{
    return o == lift_outcome::accepted ? "accepted" : o == lift_outcome::undecided ? "undecided" : "rejected";
}

std::string describe(const lift_verdict& v)
{
    std::string out = outcome_name(v.outcome);
    out += " covering " + std::to_string(v.covered);
    for (const auto& f : v.findings)
        out += std::string(" ") + std::string(finding_name(f.kind)) + ":" + std::to_string(f.stroke);
    return out;
}

polyline reversed(polyline l)
{
    std::reverse(l.begin(), l.end());
    return l;
}

// Every glyph written stroke by stroke, jittered, at every level and, at
// Write, smaller and moved: each lift takes exactly one template stroke, so
// a first stroke alone (a straight one has no width to measure) fits too.
TEST(judge_lift, every_glyph_stroke_by_stroke_is_accepted_on_each_lift)
{
    int lifts = 0, right = 0;
    for (const glyph_template* t : glyphs().all)
        for (level at : {level::trace, level::starts, level::write})
            for (float scale : {0.6f, 1.0f, 1.4f}) {
                if (at != level::write && scale != 1.0f)
                    continue;
                const lines l = jittered(transformed(sampled(template_lines(*t), 30), glyph_centre(*t), scale, 0,
                                             {scale == 1.0f ? 0.0f : 0.7f, 0.0f}),
                    third_of_half_widths(*t), 4);
                lift_walk walk(*t, at);
                walk.write(l);
                for (std::size_t k = 0; k < walk.verdicts.size(); ++k) {
                    ++lifts;
                    const lift_verdict& v = walk.verdicts[k];
                    const bool ok = v.outcome == lift_outcome::accepted && v.covered == 1;
                    right += ok;
                    EXPECT_TRUE(ok) << t->screen << " stroke " << k + 1 << " at scale " << scale << ": " << describe(v);
                }
                EXPECT_EQ(walk.accepted, static_cast<int>(t->strokes.size())) << t->screen;
            }
    std::cout << "strokes accepted on lift: " << right << " of " << lifts << "\n";
}

// Strokes that meet end to start written as one cover both; a long stroke
// lifted halfway waits, and the rest finishes it.
TEST(judge_lift, joined_strokes_cover_two_and_split_strokes_wait)
{
    for (const char* screen : {"English_12", "English_13", "English_Small_22", "Shape_1"})
        for (level at : {level::starts, level::write}) {
            SCOPED_TRACE(screen);
            const glyph_template& t = glyph(screen);
            lines l = sampled(template_lines(t), 20);
            // The first two strokes of each of these meet, or the second and third (M).
            const std::size_t k = std::string(screen) == "English_13" ? 1 : 0;
            l[k].insert(l[k].end(), l[k + 1].begin() + 1, l[k + 1].end());
            l.erase(l.begin() + static_cast<std::ptrdiff_t>(k + 1));
            lift_walk walk(t, at);
            walk.write(l);
            ASSERT_EQ(walk.verdicts.size(), l.size());
            EXPECT_EQ(walk.verdicts[k].outcome, lift_outcome::accepted) << describe(walk.verdicts[k]);
            EXPECT_EQ(walk.verdicts[k].covered, 2);
            EXPECT_EQ(walk.accepted, static_cast<int>(t.strokes.size()));
        }
    for (const char* screen : {"English_15", "Number_2", "Tamil_3", "English_1"})
        for (level at : {level::starts, level::write}) {
            SCOPED_TRACE(screen);
            const glyph_template& t = glyph(screen);
            const polyline first = resample(t.strokes[0].line(), 31);
            lift_walk walk(t, at);
            walk.write({polyline(first.begin(), first.begin() + 11), polyline(first.begin() + 10, first.begin() + 21),
                polyline(first.begin() + 20, first.end())});
            ASSERT_EQ(walk.verdicts.size(), 3u);
            EXPECT_EQ(walk.accepted, 1);
            // A's straight first leg at Write, with nothing before it, has
            // no size yet: a first part of it may be taken as the whole leg,
            // and the rest then finishes it. Nothing is ever rejected.
            if (at == level::write && std::string(screen) == "English_1") {
                int covered = 0;
                for (const auto& v : walk.verdicts) {
                    EXPECT_NE(v.outcome, lift_outcome::rejected) << describe(v);
                    covered += v.covered;
                }
                EXPECT_EQ(covered, 1);
                EXPECT_EQ(walk.verdicts[2].outcome, lift_outcome::accepted) << describe(walk.verdicts[2]);
                continue;
            }
            EXPECT_EQ(walk.verdicts[0].outcome, lift_outcome::undecided) << describe(walk.verdicts[0]);
            EXPECT_EQ(walk.verdicts[1].outcome, lift_outcome::undecided) << describe(walk.verdicts[1]);
            EXPECT_EQ(walk.verdicts[2].outcome, lift_outcome::accepted) << describe(walk.verdicts[2]);
            EXPECT_EQ(walk.verdicts[2].covered, 1);
        }
}

struct fault_case {
    const char* screen;
    int stroke;        // the template stroke (from 1) written wrongly, after the ones before it
    const char* fault; // what is done to it
    finding_kind expected;
};

lines faulty(const glyph_template& t, const fault_case& c)
{
    const lines model = sampled(template_lines(t), 30);
    const polyline s = model[static_cast<std::size_t>(c.stroke - 1)];
    const std::string fault = c.fault;
    if (fault == "backwards")
        return {reversed(s)};
    if (fault == "next one first")
        return {model[static_cast<std::size_t>(c.stroke)]};
    if (fault == "closed loop begun halfway round") {
        polyline out(s.begin() + 15, s.end());
        out.insert(out.end(), s.begin() + 1, s.begin() + 16);
        return {out};
    }
    // Begun and written three stroke widths to the side: at Write the fit
    // shares a smaller gap out between this stroke and those before it.
    const float by = 6 * t.strokes[static_cast<std::size_t>(c.stroke - 1)].half_width();
    polyline out;
    for (vec2 p : s)
        out.push_back({p.x + by, p.y});
    return {out};
}

TEST(judge_lift, wrong_start_backwards_and_out_of_order_strokes_are_rejected)
{
    const fault_case cases[] = {
        {"English_1", 1, "backwards", finding_kind::direction},
        {"English_1", 2, "backwards", finding_kind::direction},
        {"English_1", 3, "backwards", finding_kind::direction},
        {"Number_7", 1, "backwards", finding_kind::direction},
        {"Tamil_1", 1, "backwards", finding_kind::direction},
        {"English_15", 1, "backwards", finding_kind::direction},
        {"English_1", 1, "next one first", finding_kind::order},
        {"English_5", 2, "next one first", finding_kind::order},
        {"English_15", 1, "closed loop begun halfway round", finding_kind::start},
        {"Shape_7", 1, "closed loop begun halfway round", finding_kind::start},
        {"English_1", 2, "moved aside", finding_kind::start},
        {"English_12", 1, "moved aside", finding_kind::start},
    };
    for (const auto& c : cases)
        for (level at : {level::starts, level::write}) {
            const glyph_template& t = glyph(c.screen);
            SCOPED_TRACE(std::string(c.screen) + " stroke " + std::to_string(c.stroke) + " " + c.fault +
                (at == level::write ? " at write" : " at starts"));
            // The strokes before it, right.
            lift_walk walk(t, at);
            const lines model = template_lines(t);
            walk.write(lines(model.begin(), model.begin() + (c.stroke - 1)));
            ASSERT_EQ(walk.accepted, c.stroke - 1);
            // At Write a stroke moved aside is the fitted glyph's business:
            // with nothing before it, nothing says it was aside.
            if (at == level::write && std::string(c.fault) == "moved aside" && c.stroke == 1)
                continue;
            const lines l = faulty(t, c);
            const lift_verdict& v = walk.lift(written(l).front());
            ASSERT_EQ(v.outcome, lift_outcome::rejected) << describe(v);
            ASSERT_EQ(v.findings.size(), 1u) << describe(v);
            EXPECT_EQ(v.findings[0].kind, c.expected) << describe(v);
            const int expected_stroke = c.expected == finding_kind::order ? c.stroke + 1 : c.stroke;
            EXPECT_EQ(v.findings[0].stroke, expected_stroke) << describe(v);
            EXPECT_EQ(walk.accepted, c.stroke - 1);
        }
}

// A tap on the way is nothing; a tapped dot that the glyph has is its stroke;
// a dot held where the glyph has none is extra.
TEST(judge_lift, taps_and_dots)
{
    const glyph_template& i = glyph("English_Small_9");
    lift_walk walk(i, level::starts);
    const lines model = template_lines(i);
    const auto tap = written({{{3.0f, 3.0f}}}, 6.0f, 0.05f).front();
    EXPECT_EQ(walk.lift(tap).outcome, lift_outcome::undecided);
    EXPECT_EQ(walk.lift(written({model[0]}).front()).outcome, lift_outcome::accepted);
    const lift_verdict& dot = walk.lift(written({model[1]}, 6.0f, 0.05f).front());
    EXPECT_EQ(dot.outcome, lift_outcome::accepted) << describe(dot);
    EXPECT_EQ(walk.accepted, 2);

    const glyph_template& l = glyph("English_Small_12");
    lift_walk held(l, level::starts);
    held.write({template_lines(l)[0]});
    const lift_verdict& extra = held.lift(written({{{0.0f, 4.0f}}}, 6.0f, 0.6f).front());
    ASSERT_EQ(extra.outcome, lift_outcome::rejected);
    ASSERT_EQ(extra.findings.size(), 1u);
    EXPECT_EQ(extra.findings[0].kind, finding_kind::extra);
}

}
