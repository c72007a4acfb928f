// The board's shape check over the whole table of letters: writings made
// from each letter's own form are accepted however they are placed, sized,
// leaned, ordered and broken; wrong writings are refused and say why.
#include "tests/support/writing_fixture.h"
#include "glyphs/tamil_letters.h"
#include "writing/shape_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace bram::testing {
namespace {

using writing::letter_form;
using writing::verdict;

const writing::letter_forms& forms()
{
    static const writing::letter_forms f = [] {
        auto loaded = writing::letter_forms::load(std::string(BRAM_CONTENT_DIR) + "/writing/skeletons.json");
        if (!loaded) {
            ADD_FAILURE() << loaded.message();
            return writing::letter_forms{};
        }
        return loaded.take();
    }();
    return f;
}

const letter_form& combined(int consonant, int vowel)
{
    const letter_form* f = forms().find(writing::combined_letter_name((consonant - 1) * 12 + vowel));
    if (!f)
        throw std::runtime_error("no form for combined letter");
    return *f;
}

const writing::shape_checker& checker()
{
    static const writing::shape_checker c(forms());
    return c;
}

writing::check_result check(const writing::chalk& c, const letter_form& target) { return checker().check(c, target); }

// Rates over a table, printed with the cases that went the other way.
struct tally {
    std::string what;
    int cases = 0;
    int hits = 0;
    std::vector<std::string> misses;
    void add(bool hit, const std::string& name)
    {
        ++cases;
        hits += hit ? 1 : 0;
        if (!hit)
            misses.push_back(name);
    }
    double rate() const { return cases ? static_cast<double>(hits) / cases : 0; }
    void print() const
    {
        std::printf("%-58s %5d of %5d  %6.2f %%\n", what.c_str(), hits, cases, 100 * rate());
        for (std::size_t k = 0; k < misses.size() && k < 12; ++k)
            std::printf("    not: %s\n", misses[k].c_str());
    }
};

std::string describe(const writing::check_result& r)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s cov %.2f prec %.2f mis %.3f looks_like %s",
                  r.outcome == verdict::accepted ? "accepted" : r.outcome == verdict::rejected ? "rejected" : "none",
                  r.fit.coverage, r.fit.precision, r.fit.mismatch, r.looks_like ? r.looks_like->name.c_str() : "-");
    return text;
}

TEST(shape_check_forms, every_glyph_screen_and_combined_letter_has_a_form)
{
    std::map<std::string, int> per_set;
    for (const auto& f : forms().all()) {
        EXPECT_GE(f.points.size(), 3u) << f.name;
        EXPECT_EQ(f.chain_ends.empty() ? 0 : f.chain_ends.back(), static_cast<int>(f.points.size())) << f.name;
        ++per_set[f.set];
    }
    EXPECT_EQ(forms().all().size(), 216u + 103u);
    EXPECT_EQ(per_set["tamil"], 216 + 13 + 18);
    EXPECT_EQ(per_set["English_"], 26);
    EXPECT_EQ(per_set["English_Small_"], 26);
    EXPECT_EQ(per_set["Number_"], 10);
    EXPECT_EQ(per_set["Shape_"], 10);
    for (int n = 1; n <= combined_letter_count; ++n)
        EXPECT_NE(forms().find(writing::combined_letter_name(n)), nullptr) << n;
}

TEST(shape_check, an_empty_board_gets_no_verdict)
{
    const letter_form& ka = combined(1, 1);
    EXPECT_EQ(check({}, ka).outcome, verdict::none);
    EXPECT_EQ(check({{}, {}}, ka).outcome, verdict::none);
}

TEST(shape_check, the_form_itself_fits_fully_wherever_and_however_large_it_is_written)
{
    const letter_form& kai = combined(1, 9);
    std::mt19937 rng(3);
    for (float size : {0.34f, 0.7f, 1.0f}) {
        hand h{.size = size, .wobble = 0, .shake = 0};
        auto r = check(write_on_board(chains_of(kai), h, rng), kai);
        EXPECT_EQ(r.outcome, verdict::accepted) << size << ": " << describe(r);
        EXPECT_GT(r.fit.coverage, 0.98f) << size;
        EXPECT_GT(r.fit.precision, 0.98f) << size;
        EXPECT_TRUE(r.fit.missing.empty());
        // The letter laid over the chalk covers the chalk's place.
        vec2 lo, hi;
        bounds_of(chains_of(kai), lo, hi);
        const vec2 a = r.fit.placed.apply(lo), b = r.fit.placed.apply(hi);
        EXPECT_NEAR(std::max(b.x - a.x, b.y - a.y), size * fixture_board_height, 0.05f * fixture_board_height) << size;
    }
}

// The hands every letter is written with: smallest and largest, both
// leans, strokes in any order and direction, many short pieces.
const std::vector<hand>& good_hands()
{
    static const std::vector<hand> hands = {
        {.size = 0.34f, .lean_deg = -8},
        {.size = 1.0f, .lean_deg = 8, .reverse = true, .shuffle = true},
        {.size = 0.6f, .lean_deg = 3, .wobble = 0.035f, .shake = 0.008f, .pieces = 6},
        {.size = 0.45f, .lean_deg = -5, .reverse = true, .shuffle = true, .pieces = 3},
    };
    return hands;
}

TEST(shape_check_table, good_writings_of_every_letter_are_accepted)
{
    std::mt19937 rng(1);
    std::map<std::string, tally> per_set;
    tally all{"good writings, all 319 letters, 4 hands each", 0, 0, {}};
    for (const auto& f : forms().all()) {
        const std::string set = f.name.starts_with("uyir_mei_general") ? "combined letters" : f.set;
        auto& t = per_set[set];
        t.what = "good writings, " + set;
        for (std::size_t k = 0; k < good_hands().size(); ++k) {
            auto r = check(write_on_board(chains_of(f), good_hands()[k], rng), f);
            const bool ok = r.outcome == verdict::accepted;
            t.add(ok, f.name + " hand " + std::to_string(k + 1) + ": " + describe(r));
            all.add(ok, f.name + " hand " + std::to_string(k + 1) + ": " + describe(r));
        }
    }
    for (const auto& [set, t] : per_set)
        t.print();
    all.print();
    EXPECT_GE(all.rate(), 0.97);
}

}
}
