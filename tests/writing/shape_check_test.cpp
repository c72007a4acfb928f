// The board's shape check over the whole table of letters: writings made
// from each letter's own form are accepted however they are placed, sized,
// leaned, ordered and broken; wrong writings are refused and say why.
#include "tests/support/writing_fixture.h"
#include "glyphs/tamil_letters.h"
#include "writing/checker_on_demand.h"
#include "writing/fit.h"
#include "writing/shape_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace bram::testing {
namespace {

using writing::letter_form;
using writing::verdict;

// Loaded once, on the first call, and shared by the tests after it. A failed load is recorded
// against the test that happened to call first and leaves an empty set, so later calls to
// combined() throw rather than hand out a missing form.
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

// Consonants count from 1 to 18 and vowels from 1 to 12, twelve numbers to a consonant: (1, 1) is
// letter 1, (2, 1) is letter 13 and (18, 12) is letter 216. A reference is returned, so a name
// that isn't found has to end the test with an exception.
const letter_form& combined(int consonant, int vowel)
{
    const letter_form* f = forms().find(combined_letter_name((consonant - 1) * 12 + vowel));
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
    // No cases give 0 and not a division by zero, so a table that never ran falls below its
    // threshold instead of passing.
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
        // chain_ends holds running totals, not lengths: chains of 5 and 3 points are stored as 5
        // and 8. The last end must therefore equal the number of points, or walking the chains
        // would leave points over or run past them.
        EXPECT_EQ(f.chain_ends.empty() ? 0 : f.chain_ends.back(), static_cast<int>(f.points.size())) << f.name;
        ++per_set[f.set];
    }
    // 216 combined letters and 103 glyphs make 319. The sets below add up to the same: 247 in
    // tamil, which holds the combined letters besides 13 and 18 glyphs, then 26, 26, 10 and 10.
    EXPECT_EQ(forms().all().size(), 216u + 103u);
    EXPECT_EQ(per_set["tamil"], 216 + 13 + 18);
    EXPECT_EQ(per_set["English_"], 26);
    EXPECT_EQ(per_set["English_Small_"], 26);
    EXPECT_EQ(per_set["Number_"], 10);
    EXPECT_EQ(per_set["Shape_"], 10);
    for (int n = 1; n <= combined_letter_count; ++n)
        EXPECT_NE(forms().find(combined_letter_name(n)), nullptr) << n;
}

TEST(shape_check_forms, a_broken_forms_file_is_refused_with_what_is_wrong)
{
    struct row {
        const char* text;
        const char* says;
    };
    // After the first two, each text mends what the one before it lacked and breaks the next
    // thing, so the rows go inward from the whole file to the spacing, a letter, its chains and
    // their numbers. The last row is sound but for its repeated name.
    const row rows[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"letters": []})", "needs \"spacing\" and \"letters\""},
        {R"({"spacing": 0, "letters": []})", "\"spacing\" is not between 0 and 1"},
        {R"({"spacing": 0.025, "letters": [{"name": "A"}]})", "letter 1: needs a \"name\" and a \"set\""},
        {R"({"spacing": 0.025, "letters": [{"name": "A", "set": "s", "chains": []}]})", "letter 'A': needs a list of \"chains\""},
        {R"({"spacing": 0.025, "letters": [{"name": "A", "set": "s", "chains": [[1, 2, 3]]}]})", "a chain is a list of x, y pairs"},
        {R"({"spacing": 0.025, "letters": [{"name": "A", "set": "s", "chains": [[1, "y"]]}]})", "something other than numbers"},
        {R"({"spacing": 0.025, "letters": [{"name": "A", "set": "s", "chains": [[1, 1001]]}]})", "outside the unit box"},
        {R"({"spacing": 0.025, "letters": [{"name": "A", "set": "s", "chains": [[1, 1]]}, {"name": "A", "set": "s", "chains": [[2, 2]]}]})",
            "letter 'A' is given twice"},
    };
    for (const auto& r : rows) {
        auto parsed = writing::letter_forms::parse(r.text, "skeletons.json");
        ASSERT_FALSE(parsed) << r.text;
        EXPECT_NE(parsed.message().find(r.says), std::string::npos) << parsed.message();
        EXPECT_EQ(parsed.message().rfind("skeletons.json: ", 0), 0u) << parsed.message();
    }
    // Read back as written.
    auto again = writing::letter_forms::parse(writing::letter_forms::write(forms().all(), forms().spacing()), "again");
    ASSERT_TRUE(again) << again.message();
    ASSERT_EQ(again->all().size(), forms().all().size());
    EXPECT_EQ(again->all()[7].points.size(), forms().all()[7].points.size());
    EXPECT_EQ(again->all()[7].chain_ends, forms().all()[7].chain_ends);
}

TEST(shape_check_forms, a_missing_forms_file_gives_no_checker_and_says_so_each_time)
{
    writing::checker_on_demand letters("/nonexistent/skeletons.json");
    std::string why;
    EXPECT_EQ(letters.get(why), nullptr);
    EXPECT_EQ(why, "/nonexistent/skeletons.json: cannot be read");
    // Emptied so that the second message must come from the second call and can't be left over
    // from the first.
    why.clear();
    EXPECT_EQ(letters.get(why), nullptr);
    EXPECT_EQ(why, "/nonexistent/skeletons.json: cannot be read");
}

TEST(shape_check, an_empty_board_gets_no_verdict)
{
    const letter_form& ka = combined(1, 1);
    EXPECT_EQ(check({}, ka).outcome, verdict::none);
    // Strokes without points count as an empty board too, and the outcome is none, which is
    // distinct from a refusal.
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
        // Two opposite corners of the form's box are carried onto the board, and the longer side
        // they span is compared with the size asked for. At size 0.34 it has to come out between
        // 0.29 and 0.39 of the board's height.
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
        {.size = 0.6f, .lean_deg = 3, .wobble = 0.045f, .shake = 0.008f, .pieces = 6},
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
        // Combined letters share the tamil set with 31 glyphs, so the name tells them apart and
        // they get a line of their own.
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
    // Asserted over the whole table, while the rates per set are only printed. 319 letters in 4
    // hands are 1276 cases, so 1264 must be accepted and 12 may miss.
    EXPECT_GE(all.rate(), 0.99);
}

// The points of a letter a writing leaves out for "a stroke missing": the
// chain nearest a quarter of the letter's points (at least a tenth, at
// most two thirds); a letter of one chain loses the middle third of it.
std::vector<bool> left_out_part(const letter_form& f)
{
    const int n = static_cast<int>(f.points.size());
    std::vector<bool> drop(f.points.size(), false);
    int best_begin = -1, best_end = -1, begin = 0;
    for (int end : f.chain_ends) {
        const int size = end - begin;
        // Whole numbers stand in for the fractions. With chains of 3, 12 and 25 points, n is 40: 3
        // is under a tenth, 12 is off the quarter by |48 - 40| = 8 and 25 by 60, so points 3 to 14
        // are dropped. On a tie the earlier chain stays.
        if (size * 10 >= n && size * 3 <= n * 2 &&
            (best_begin < 0 || std::abs(size * 4 - n) < std::abs((best_end - best_begin) * 4 - n))) {
            best_begin = begin;
            best_end = end;
        }
        begin = end;
    }
    // Also reached with several chains when none is of a fitting size, as with 38 and 2 points:
    // the first then loses points 12 to 24. A lone chain comes here because it is more than two
    // thirds of the letter.
    if (best_begin < 0) {
        const int first = f.chain_ends.front();
        best_begin = first / 3;
        best_end = 2 * first / 3;
    }
    for (int k = best_begin; k < best_end; ++k)
        drop[static_cast<std::size_t>(k)] = true;
    return drop;
}

// A writing of the letter: the hands vary with the case's number.
hand some_hand(std::mt19937& rng)
{
    std::uniform_real_distribution<float> u(0, 1);
    // Sizes from 0.4 to 0.9 and leans from -6 to 6 degrees stay within those of good_hands(), so
    // the hand is no more extreme than ones expected to be accepted. Pieces run from 1 to 3; a
    // draw of 0.5 gives 2. Braces evaluate in order, so the draws fall to size, lean, reverse and
    // pieces in turn.
    return {.size = 0.4f + 0.5f * u(rng), .lean_deg = -6 + 12 * u(rng), .reverse = u(rng) < 0.5f, .shuffle = true,
            .pieces = 1 + static_cast<int>(3 * u(rng))};
}

TEST(shape_check_table, wrong_writings_are_refused_and_say_what_is_wrong)
{
    std::mt19937 rng(2);
    struct row {
        tally refused, told;
    };
    std::map<std::string, row> rows;
    // Each case goes into both tallies, so they share a count of cases. Told needs the refusal as
    // well as the right reason, which keeps its rate at or below the refused one.
    auto count = [&](const std::string& kind, const std::string& name, const writing::check_result& r, bool told) {
        auto& t = rows[kind];
        t.refused.what = kind + ": refused";
        t.told.what = kind + ": says what is wrong";
        t.refused.add(r.outcome == verdict::rejected, name + ": " + describe(r));
        t.told.add(r.outcome == verdict::rejected && told, name + ": " + describe(r));
    };
    auto named = [](const writing::check_result& r, const letter_form& written) {
        return r.looks_like && r.looks_like->name == written.name;
    };

    // The combined letters: the sign left out, a neighbouring sign, another consonant.
    const std::pair<int, int> neighbours[] = {{3, 4}, {5, 6}, {7, 8}, {10, 11}};
    for (int c = 1; c <= 18; ++c) {
        for (int v = 2; v <= 12; ++v) {
            const letter_form& bare = combined(c, 1);
            auto r = check(write_on_board(chains_of(bare), some_hand(rng), rng), combined(c, v));
            count("combined letters, vowel sign left out", combined(c, v).name, r, named(r, bare));
        }
        for (auto [shorter, longer] : neighbours) {
            const letter_form& written = combined(c, shorter);
            auto r = check(write_on_board(chains_of(written), some_hand(rng), rng), combined(c, longer));
            count("combined letters, the neighbouring sign (ki for kii)", combined(c, longer).name, r, named(r, written));
            const letter_form& other = combined(c, longer);
            auto back = check(write_on_board(chains_of(other), some_hand(rng), rng), combined(c, shorter));
            count("combined letters, the neighbouring sign (kii for ki)", combined(c, shorter).name, back, named(back, other));
        }
        for (int v = 1; v <= 12; ++v) {
            // c % 18 + 1 is the next consonant, and 18 goes round to 1, so a letter is never
            // checked against its own writing.
            const letter_form& written = combined(c % 18 + 1, v);
            auto r = check(write_on_board(chains_of(written), some_hand(rng), rng), combined(c, v));
            count("combined letters, another consonant with the same sign", combined(c, v).name, r, named(r, written));
        }
    }

    // Every letter: a stroke missing, a scribble added; glyphs: another of the family.
    for (const auto& f : forms().all()) {
        const std::string group = f.name.starts_with("uyir_mei_general") ? "combined letters" : "glyphs";
        const auto whole = chains_of(f);
        const auto drop = left_out_part(f);
        auto r = check(write_on_board(chains_of(f, drop), some_hand(rng), rng, &whole), f);
        int inside = 0;
        // fit.missing holds indices into the letter's points, the same numbering as drop, so the
        // two can be matched directly.
        for (int k : r.fit.missing)
            inside += drop[static_cast<std::size_t>(k)] ? 1 : 0;
        // At least six in ten of the points reported missing must lie in the part left out: 6 of
        // 10 passes, 5 of 10 doesn't. Naming any letter it looks like also counts below, because a
        // letter short of a stroke may resemble another.
        const bool points_in = !r.fit.missing.empty() && inside * 10 >= static_cast<int>(r.fit.missing.size()) * 6;
        count(group + ", a stroke missing", f.name, r, points_in || r.looks_like);

        hand h = some_hand(rng);
        auto c = write_on_board(whole, h, rng);
        // Measured before the scribble joins the chalk, so its place and size follow the letter
        // alone. For a writing 200 wide and 100 high the scribble is placed 20 beyond the right
        // edge, with a size of 80.
        const writing::box b = writing::bounds(c);
        const float side = std::max(b.width(), b.height());
        std::uniform_real_distribution<float> u(0, 1);
        const vec2 at{b.high.x + side * 0.1f, b.low.y + b.height() * u(rng)};
        c.push_back(scribble(at, side * 0.4f, rng));
        auto rs = check(c, f);
        count(group + ", a scribble added", f.name, rs, rs.fit.extra > 0);
    }
    for (const auto& f : forms().all()) {
        if (f.set == writing::tamil_set)
            continue;
        auto family = forms().set_of(f.set);
        // The family holds pointers into the same table, so f is found by address. The remainder
        // brings the last glyph round to the first: in a family of 26, index 25 is paired with
        // index 0.
        const auto at = std::find(family.begin(), family.end(), &f) - family.begin();
        const letter_form& written = *family[static_cast<std::size_t>(at + 1) % family.size()];
        auto r = check(write_on_board(chains_of(written), some_hand(rng), rng), f);
        count("glyphs, the next glyph of the family written", f.name, r, named(r, written));
    }

    for (const auto& [kind, t] : rows) {
        t.refused.print();
        t.told.print();
    }
    for (const auto& [kind, t] : rows) {
        // Here each kind must pass by itself, unlike the sets of good writings. A kind of 72 cases
        // needs 65 refused and 54 told.
        EXPECT_GE(t.refused.rate(), 0.9) << kind;
        EXPECT_GE(t.told.rate(), 0.75) << kind;
    }
}

}
}
