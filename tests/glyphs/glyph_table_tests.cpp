// The glyph tables against the facts that the families state about them:
// names, screens, controllers and final dots, and which kinds of steps each
// family uses where.
#include "glyphs/glyph_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace bram {
namespace {

// Checks the glyph tables as plain data, without loading a screen. A test takes its rows from a
// family's function or from all_glyph_rows and compares them with expectations written out here,
// going down from row to script group to step to the trail entry a step names. Dots count from 1
// and trail entries from 0, so dot k is entry k-1 and a trail of F dots ends at entry F-1. The
// tests share only the constant families list and can run in any order.
struct family_case {
    const char* family;
    const std::vector<glyph_row>& (*rows)();
    std::string controller;
    // The length doubles as the number of rows the family must have, so a new glyph needs its
    // final dot added here.
    std::vector<int> final_dots; // of glyph 1, 2, ... in order
    // k counts from 1. The lambdas in the list capture nothing, which is what lets them convert to
    // plain function pointers; irregular names, such as "Init" for the first Tamil vowel, are
    // chosen by k inside them.
    std::string (*class_name)(int k);
    std::string (*screen)(int k);
};

std::string num(int k) { return std::to_string(k); }

// The order of the families is part of the expectation: AllRowsAreTheFamiliesInOrderEachNameOnce
// joins their rows in this order and compares the result with all_glyph_rows.
const std::vector<family_case>& families()
{
    static const std::vector<family_case> cases = {
        {"capitals", english_capital_rows, "english_cmn",
         {17, 22, 12, 14, 15, 12, 18, 17, 13, 14, 15, 11, 27, 20, 15, 14, 18, 20, 15, 11, 14, 11, 21, 14, 12, 15},
         [](int k) { return "english_" + num(k) + "_init"; }, [](int k) { return "English_" + num(k); }},
        {"small letters", english_small_rows, "english_cmn",
         {15, 19, 12, 18, 17, 15, 22, 17, 7, 12, 17, 8, 25, 15, 14, 19, 19, 11, 16, 13, 15, 11, 19, 14, 15, 16},
         [](int k) { return "english_small_" + num(k) + "_init"; }, [](int k) { return "English_Small_" + num(k); }},
        {"numbers", number_rows, "numbers_cmn", {6, 17, 18, 19, 18, 19, 13, 23, 19, 24},
         [](int k) { return k == 1 ? std::string("numbers_Init") : "numbers_" + num(k) + "_Init"; },
         [](int k) { return "Number_" + num(k); }},
        {"shapes", shape_rows, "shape_cmn", {20, 22, 19, 20, 18, 16, 19, 16, 22, 30},
         [](int k) { return "shape_" + num(k) + "_Init"; }, [](int k) { return "Shape_" + num(k); }},
        {"tamil vowels", tamil_vowel_rows, "cmn", {46, 61, 53, 21, 24, 47, 23, 26, 41, 38, 40, 62, 24},
         [](int k) { return k == 1 ? std::string("Init") : "tamil_" + num(k) + "_init"; },
         [](int k) { return k == 13 ? std::string("Tamil_ayutha_yeluthu") : "Tamil_" + num(k); }},
        {"tamil consonants", tamil_consonant_rows, "mei_cmn",
         {22, 20, 21, 34, 12, 45, 28, 26, 18, 23, 25, 21, 25, 32, 33, 33, 27, 37},
         [](int k) { return "mei_" + num(k) + "_Init"; }, [](int k) { return "mei_" + num(k); }},
    };
    return cases;
}

TEST(GlyphTables, EachFamilyHasItsClassesScreensControllerAndFinalDots)
{
    for (const auto& f : families()) {
        SCOPED_TRACE(f.family);
        const auto& rows = f.rows();
        // A fatal check, because final_dots[i] below is read for every row and would run past its
        // end if the family had more rows than dots.
        ASSERT_EQ(rows.size(), f.final_dots.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            // Row 0 is glyph 1, so in the numbers family i = 0 asks for "numbers_Init" and i = 1
            // for "numbers_2_Init".
            const int k = static_cast<int>(i) + 1;
            SCOPED_TRACE(k);
            EXPECT_EQ(rows[i].class_name, f.class_name(k));
            EXPECT_EQ(rows[i].screen, f.screen(k));
            EXPECT_EQ(rows[i].controller, f.controller);
            EXPECT_EQ(rows[i].final_dot, f.final_dots[i]);
        }
    }
}

TEST(GlyphTables, AllRowsAreTheFamiliesInOrderEachNameOnce)
{
    // The views copy no text; they point at the names held by the tables, which therefore have to
    // outlive both vectors.
    std::vector<std::string_view> expected;
    for (const auto& f : families())
        for (const auto& r : f.rows())
            expected.push_back(r.class_name);
    std::vector<std::string_view> actual;
    for (const auto& r : all_glyph_rows())
        actual.push_back(r.class_name);
    EXPECT_EQ(actual, expected);
    // Both lists above come from the tables, so a row dropped from both would go unseen there. The
    // fixed total catches it: 26 + 26 + 10 + 10 + 13 + 18 = 103.
    EXPECT_EQ(actual.size(), 103u);

    std::set<std::string_view> classes;
    // Holds strings, not views, because the lower-case copy made for each row is gone at the end
    // of its turn.
    std::set<std::string> screens;
    for (const auto& r : all_glyph_rows()) {
        EXPECT_TRUE(classes.insert(r.class_name).second) << r.class_name;
        std::string lower(r.screen);
        // std::tolower is undefined for negative values other than EOF, and a plain char may be
        // negative, hence the cast to unsigned char.
        for (auto& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Two screens that differed only in case would be one and the same to the lookup by
        // screen, which could then find just one of them.
        EXPECT_TRUE(screens.insert(lower).second) << r.screen;
        // Compares addresses: a lookup has to return the very row that all_glyph_rows holds, not
        // an equal copy.
        EXPECT_EQ(find_glyph_row(r.class_name), &r);
        EXPECT_EQ(find_glyph_row_by_screen(r.screen), &r);
    }
}

TEST(GlyphTables, LookupByClassIsExactAndByScreenIgnoresCase)
{
    struct lookup {
        const char* query;
        const char* by_class;  // expected class from find_glyph_row, or nullptr
        // Both columns name a class, even where the query is a screen, so one helper can describe
        // either result.
        const char* by_screen; // expected class from find_glyph_row_by_screen, or nullptr
    };
    // Near misses are as important as hits: "English_27" is one past the last capital, "English_1
    // " has a trailing blank, and "Tamil_13" fails because the 13th vowel's screen is
    // Tamil_ayutha_yeluthu.
    const lookup cases[] = {
        {"Init", "Init", nullptr},
        {"INIT", nullptr, nullptr},
        {"English_1_init", nullptr, nullptr},
        {"numbers_Init", "numbers_Init", nullptr},
        {"english_1", nullptr, "english_1_init"},
        {"ENGLISH_SMALL_26", nullptr, "english_small_26_init"},
        {"number_10", nullptr, "numbers_10_Init"},
        {"Number_1", nullptr, "numbers_Init"},
        {"tamil_AYUTHA_yeluthu", nullptr, "tamil_13_init"},
        {"TAMIL_1", nullptr, "Init"},
        {"Mei_18", nullptr, "mei_18_Init"},
        {"English_27", nullptr, nullptr},
        {"Tamil_13", nullptr, nullptr},
        {"English_1 ", nullptr, nullptr},
        {"English_All", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    // Turns a null row into text, so that a lookup that finds nothing can be compared and printed
    // like one that finds a row.
    auto name_of = [](const glyph_row* r) { return r ? std::string(r->class_name) : std::string("(none)"); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(name_of(find_glyph_row(c.query)), c.by_class ? c.by_class : "(none)");
        EXPECT_EQ(name_of(find_glyph_row_by_screen(c.query)), c.by_screen ? c.by_screen : "(none)");
    }
}

// What each family's scripts may contain.
struct family_rules {
    const std::vector<glyph_row>& (*rows)();
    // The kinds that are allowed, not required: a family passes even if one of them never occurs.
    std::set<step_kind> kinds;
    // Looked at for alpha steps only, so the numbers, which may have no such step, leave it empty.
    std::set<int> alphas;
    bool before_trail_groups;
};

TEST(GlyphTables, EachFamilyUsesOnlyItsKindsOfSteps)
{
    using enum step_kind;
    const family_rules rules[] = {
        {english_capital_rows, {alpha, show, lock}, {0}, true},
        {english_small_rows, {alpha, show}, {0}, true},
        {number_rows, {show}, {}, true},
        {shape_rows, {alpha}, {0}, false},
        {tamil_vowel_rows, {alpha, show, lock, done}, {0, 100, 255}, false},
        {tamil_consonant_rows, {alpha, show}, {0}, true},
    };
    for (const auto& rule : rules) {
        for (const auto& r : rule.rows()) {
            SCOPED_TRACE(r.class_name);
            for (const auto& g : r.script) {
                // A group without dots or steps would slip through the loops below unchecked, so
                // both are refused first.
                EXPECT_FALSE(g.dots.empty());
                EXPECT_FALSE(g.steps.empty());
                if (!rule.before_trail_groups) {
                    EXPECT_NE(g.phase, script_phase::before_trail);
                }
                for (int d : g.dots)
                    EXPECT_GT(d, 1) << "dot 1 never passes the gate";
                for (const auto& s : g.steps) {
                    EXPECT_TRUE(rule.kinds.contains(s.kind)) << static_cast<int>(s.kind);
                    if (s.kind == alpha) {
                        EXPECT_TRUE(rule.alphas.contains(s.alpha)) << s.alpha;
                    }
                    if (s.kind == lock) {
                        // A lock has to name entry 0, which is dot 1. A relative entry of 0 could
                        // also resolve to 0 here; the check for an absolute base below rules that
                        // out.
                        EXPECT_EQ(s.entry.resolve(0), 0);
                    }
                    if (s.kind == show || s.kind == lock) {
                        EXPECT_EQ(s.entry.base, entry_base::absolute);
                    }
                }
            }
        }
    }
}

TEST(GlyphTables, OnlyTamilIiSkipsTheTrailAndOnlyUuAndAuMarkDotsDone)
{
    for (const auto& r : all_glyph_rows()) {
        SCOPED_TRACE(r.class_name);
        for (const auto& g : r.script) {
            const bool skips_trail = g.phase == script_phase::no_trail;
            // Compares two truth values, so it fails both when another group skips the trail and
            // when this one does not.
            EXPECT_EQ(skips_trail, r.class_name == "tamil_4_init" && g.dots == std::vector<int>{19});
            for (const auto& s : g.steps) {
                // The one alpha 100 step is the no-trail group's own preview.
                if (s.kind == step_kind::alpha && s.alpha == 100) {
                    EXPECT_TRUE(skips_trail);
                }
                if (s.kind == step_kind::done) {
                    EXPECT_TRUE(r.class_name == "tamil_6_init" || r.class_name == "tamil_12_init");
                    // Each done step marks the dot it has just made opaque.
                    EXPECT_EQ(s.entry.base, entry_base::relative);
                    EXPECT_EQ(s.entry.value, 0);
                }
            }
        }
    }
    // The loop above would also pass if no group skipped the trail at all, so the group is now
    // looked up and its single step checked in full.
    const auto* ii = find_glyph_row("tamil_4_init");
    ASSERT_NE(ii, nullptr);
    const auto it = std::ranges::find(ii->script, script_phase::no_trail, &script_group::phase);
    ASSERT_NE(it, ii->script.end());
    ASSERT_EQ(it->steps.size(), 1u);
    EXPECT_EQ(it->steps[0].kind, step_kind::alpha);
    EXPECT_EQ(it->steps[0].entry.base, entry_base::absolute);
    // Entry 19 is dot 20, the one that follows dot 19.
    EXPECT_EQ(it->steps[0].entry.value, 19);
    EXPECT_EQ(it->steps[0].alpha, 100);
}

TEST(GlyphTables, CapitalScriptsNameNoEntryPastTheFinalDot)
{
    for (const auto& r : english_capital_rows()) {
        SCOPED_TRACE(r.class_name);
        // Each step is resolved at every dot of its group, since a relative entry moves with the
        // dot. For English_1, F is 17 and the highest entry allowed is 16.
        for (const auto& g : r.script)
            for (int d : g.dots)
                for (const auto& s : g.steps)
                    EXPECT_LT(s.entry.resolve(d), r.final_dot) << "at dot " << d;
    }
}

// All consonants but the first nasal hide the pulli at F-3 and, before the
// trail at F-2, end with a hiding step on entry F.
TEST(GlyphTables, ConsonantsHideThePulliBeforeItIsReached)
{
    // At dot F-3, two entries on from the dot is entry F-1, the final dot itself. In mei_1, F is
    // 22: dot 19 hides entry 21, which is dot 22.
    auto hides_relative_2 = [](const script_group& g) {
        return std::ranges::any_of(g.steps, [](const script_step& s) {
            return s.kind == step_kind::alpha && s.alpha == 0 && s.entry.base == entry_base::relative &&
                   s.entry.value == 2;
        });
    };
    for (const auto& r : tamil_consonant_rows()) {
        SCOPED_TRACE(r.class_name);
        const int f = r.final_dot;
        const bool at_f3 = std::ranges::any_of(r.script, [&](const script_group& g) {
            return g.phase == script_phase::after_trail && std::ranges::find(g.dots, f - 3) != g.dots.end() &&
                   hides_relative_2(g);
        });
        const auto before_f2 = std::ranges::find_if(r.script, [&](const script_group& g) {
            // The group must belong to dot F-2 alone, whereas dot F-3 above may share its group
            // with other dots.
            return g.phase == script_phase::before_trail && g.dots == std::vector<int>{f - 2};
        });
        // The exception: with F = 20, no group made for dot 18 alone runs before the trail, and
        // the remaining checks do not apply.
        if (r.class_name == "mei_2_Init") {
            EXPECT_EQ(before_f2, r.script.end());
            continue;
        }
        EXPECT_TRUE(at_f3);
        // Fatal, because the iterator is dereferenced next.
        ASSERT_NE(before_f2, r.script.end());
        const auto& last = before_f2->steps.back();
        EXPECT_EQ(last.kind, step_kind::alpha);
        EXPECT_EQ(last.alpha, 0);
        EXPECT_EQ(last.entry.base, entry_base::absolute);
        EXPECT_EQ(last.entry.value, f);
        EXPECT_EQ(before_f2->steps.size(), r.class_name == "mei_1_Init" ? 2u : 1u);
    }
}

}
}
