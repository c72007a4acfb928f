// The expectations derived from the stroke scripts against the stroke ends
// and inactive entries that the glyph families state, and the committed
// expectations file against the tables.
#include "glyphs/expectations.h"
#include "glyphs/glyph_tables.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

namespace bram {
namespace {

using int_list = std::vector<int>;

// Throws for an unknown class, so a misspelt name ends the test with that name in the message. It
// returns a reference so that callers can keep the row's address.
const glyph_row& row_of(std::string_view class_name)
{
    const auto* r = find_glyph_row(class_name);
    if (!r)
        throw std::runtime_error("no glyph class " + std::string(class_name));
    return *r;
}

TEST(DeriveExpectations, StrokeEndsAndInactiveEntriesFollowTheSteps)
{
    // One made-up script with the results it must give. The final dot is the F of the case names
    // and bounds both lists.
    struct derive_case {
        const char* what;
        int final_dot;
        std::vector<script_group> script;
        int_list stroke_ends;
        int_list inactive;
    };
    // An end is the hidden entry nearest ahead of the dot. After dot 5, hiding N+1 gives 6 and
    // hiding N+2 alone gives 7, but hiding both gives just 6. For the cut pair, 4 + 2 and 5 + 1
    // both name 6, which is listed once. With a final dot of 10, 7 + 2 and 8 + 1 both give 9,
    // while entry 10 is dropped. Shown entries follow the same bound: 4, 7 and 9 stay, 10 and 11
    // go.
    const derive_case cases[] = {
        {"no script", 10, {}, {}, {}},
        {"N+1 hidden ends a stroke one ahead", 20, {after_trail({5}, {alpha(n_plus(1), 0)})}, {6}, {}},
        {"N+2 hidden alone ends a stroke two ahead", 20, {after_trail({5}, {alpha(n_plus(2), 0)})}, {7}, {}},
        {"N+1 and N+2 hidden end one stroke, one ahead", 20,
         {after_trail({5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)})}, {6}, {}},
        {"a cut pair gives its end once", 20,
         {after_trail({4}, {alpha(n_plus(2), 0)}), after_trail({5}, {alpha(n_plus(1), 0), alpha(n_plus(2), 0)})},
         {6}, {}},
        {"a group for several dots ends a stroke after each", 20,
         {after_trail({9, 3}, {alpha(n_plus(2), 0)})}, {5, 11}, {}},
        {"fixed entry ahead of the dot", 20, {before_trail({5}, {alpha(at_entry(9), 0)})}, {9}, {}},
        {"fixed entry at or behind the dot", 20, {after_trail({9}, {alpha(at_entry(9), 0), alpha(at_entry(4), 0)})},
         {}, {}},
        {"tints other than 0 hide nothing", 20,
         {after_trail({5}, {alpha(n_plus(1), 255), alpha(at_entry(9), 100)}), after_trail({6}, {alpha(n_plus(0), 0)})},
         {}, {}},
        {"ends at or past the final dot are dropped", 10,
         {after_trail({7}, {alpha(n_plus(2), 0)}), after_trail({8}, {alpha(n_plus(1), 0)}),
          after_trail({3}, {alpha(at_entry(10), 0), alpha(at_entry(9), 0)})},
         {9}, {}},
        {"shown entries below F, sorted once each", 10,
         {after_trail({2, 3}, {show(7), show(10), show(4)}), before_trail({5}, {show(9), show(11), lock(0)})},
         {}, {4, 7, 9}},
    };
    for (const auto& c : cases) {
        // The trace adds the case's name to a failure, which the loop would otherwise hide.
        SCOPED_TRACE(c.what);
        // Only the final dot and the script differ between cases; the three names are fillers that
        // the checks below do not look at.
        const glyph_row row{"test_init", "Test", "test_cmn", c.final_dot, c.script};
        const auto e = derive_expectations(row);
        EXPECT_EQ(e.dot_count, c.final_dot);
        EXPECT_EQ(e.stroke_ends, c.stroke_ends);
        EXPECT_EQ(e.inactive_entries, c.inactive);
    }
}

// The stroke ends listed for the capitals, small letters and shapes, and the
// aytham's. Glyphs of those families not listed here, and every number, have
// no cut.
const std::map<std::string, int_list>& stated_stroke_ends()
{
    // The map is built on the first call and shared after that. The test compares an iterator from
    // one call with end() from another, which is valid only because both calls return the same
    // map.
    static const std::map<std::string, int_list> ends = {
        // capitals
        {"english_1_init", {8, 15}}, {"english_2_init", {7}}, {"english_4_init", {6}},
        {"english_5_init", {7, 10, 12}}, {"english_6_init", {7, 10}}, {"english_8_init", {7, 14}},
        {"english_9_init", {7, 10}}, {"english_10_init", {5}}, {"english_11_init", {7, 11}},
        {"english_12_init", {7}}, {"english_13_init", {7, 14, 21}}, {"english_14_init", {7, 14}},
        {"english_16_init", {7}}, {"english_17_init", {15}}, {"english_18_init", {7, 16}},
        {"english_20_init", {5}}, {"english_23_init", {6, 11, 16}}, {"english_24_init", {7}},
        {"english_25_init", {4}}, {"english_26_init", {5, 12}},
        // small letters
        {"english_small_1_init", {13}}, {"english_small_2_init", {8}}, {"english_small_4_init", {11}},
        {"english_small_5_init", {4}}, {"english_small_6_init", {11}}, {"english_small_7_init", {11}},
        {"english_small_8_init", {8}}, {"english_small_9_init", {6}}, {"english_small_10_init", {11}},
        {"english_small_11_init", {8, 12}}, {"english_small_13_init", {6, 14}}, {"english_small_14_init", {6}},
        {"english_small_16_init", {8}}, {"english_small_17_init", {9}}, {"english_small_18_init", {6}},
        {"english_small_20_init", {8}}, {"english_small_21_init", {9}}, {"english_small_22_init", {6}},
        {"english_small_23_init", {6, 10, 14}}, {"english_small_24_init", {7}}, {"english_small_25_init", {6}},
        {"english_small_26_init", {5, 12}},
        // shapes
        {"shape_1_Init", {6, 11, 16}}, {"shape_2_Init", {5, 12, 16}}, {"shape_3_Init", {7, 13}},
        {"shape_4_Init", {5, 9, 13, 17}}, {"shape_5_Init", {4, 7, 10, 13, 16}}, {"shape_6_Init", {5, 9, 13}},
        {"shape_9_Init", {12}},
        // aytham
        {"tamil_13_init", {8, 16}},
    };
    return ends;
}

TEST(DeriveExpectations, StrokeEndsMatchTheStatedCuts)
{
    // Rows are collected by address, so the glyph tables must stay in place while the test runs.
    // The aytham is added by itself because the other Tamil letters are not among the stated cuts.
    std::vector<const glyph_row*> rows;
    for (const auto* family : {&english_capital_rows(), &english_small_rows(), &number_rows(), &shape_rows()})
        for (const auto& r : *family)
            rows.push_back(&r);
    rows.push_back(&row_of("tamil_13_init"));

    for (const auto* r : rows) {
        SCOPED_TRACE(r->class_name);
        const auto it = stated_stroke_ends().find(std::string(r->class_name));
        // A glyph missing from the map is expected to have no ends at all, so a new cut in a table
        // fails here until it is listed. Keys must match the class name letter for letter,
        // including the case of "init", which differs between families.
        const int_list expected = it == stated_stroke_ends().end() ? int_list{} : it->second;
        EXPECT_EQ(derive_expectations(*r).stroke_ends, expected);
    }
}

// The pulli is a stroke of its own: every consonant but mei_2 stops the
// preview at the dot before it.
TEST(DeriveExpectations, ConsonantsEndAStrokeBeforeThePulli)
{
    for (const auto& r : tamil_consonant_rows()) {
        SCOPED_TRACE(r.class_name);
        const auto ends = derive_expectations(r).stroke_ends;
        // Ends are in ascending order, so the last one is the only candidate: with a final dot of
        // 20 it would have to be 19. The empty check must come first, as back() may not be called
        // on an empty vector.
        const bool ends_before_pulli = !ends.empty() && ends.back() == r.final_dot - 1;
        // The comparison works both ways: it also fails if mei_2 gains such an end.
        EXPECT_EQ(ends_before_pulli, r.class_name != "mei_2_Init");
    }
}

// Entries that start inactive: the lists stated for capitals, numbers, Tamil
// vowels and consonants, and for small letters every shown entry below F.
// Glyphs not listed here have none.
TEST(DeriveExpectations, InactiveEntriesMatchTheStatedLists)
{
    // These are entry numbers, not dots where a stroke ends, although the two can coincide:
    // english_small_13 has 6 and 14 in both lists.
    const std::map<std::string, int_list> stated = {
        {"english_2_init", {14, 15, 16}}, {"english_9_init", {8, 11}}, {"english_13_init", {7}},
        {"english_14_init", {14}}, {"english_17_init", {16}}, {"english_24_init", {10}},
        {"english_small_6_init", {12}}, {"english_small_11_init", {11}}, {"english_small_13_init", {6, 14}},
        {"english_small_14_init", {6, 14}}, {"english_small_16_init", {6, 8, 18}}, {"english_small_17_init", {9}},
        {"english_small_20_init", {10}}, {"english_small_21_init", {12}}, {"english_small_23_init", {10}},
        {"english_small_24_init", {10}},
        {"numbers_4_Init", {14}},
        {"Init", {35, 42}}, {"tamil_2_init", {35, 41}}, {"tamil_3_init", {7, 27, 34, 37}},
        {"tamil_4_init", {13}}, {"tamil_5_init", {6}}, {"tamil_6_init", {6}},
        {"mei_1_Init", {14, 16}}, {"mei_3_Init", {15, 17}}, {"mei_6_Init", {23, 34}},
        {"mei_7_Init", {15, 16}}, {"mei_18_Init", {26}},
    };
    // Unlike the stroke end test, this one walks every row of all families, so a glyph that is not
    // listed must yield an empty list.
    for (const auto& r : all_glyph_rows()) {
        SCOPED_TRACE(r.class_name);
        const auto it = stated.find(std::string(r.class_name));
        const int_list expected = it == stated.end() ? int_list{} : it->second;
        EXPECT_EQ(derive_expectations(r).inactive_entries, expected);
    }
}

TEST(ExpectationsJson, HoldsEveryGlyphInTableOrder)
{
    // The text is parsed first, so this test checks values and does not depend on layout or key
    // order. The exact bytes are compared in the next test.
    const auto doc = nlohmann::json::parse(expectations_json());
    const auto& glyphs = doc.at("glyphs");
    // This must stop the test on a mismatch, because the loop below uses the same index for the
    // document and the table.
    ASSERT_EQ(glyphs.size(), all_glyph_rows().size());
    // The first glyph is written out in full, so at least one entry is checked against fixed
    // values and not only against derive_expectations(), which the loop relies on.
    EXPECT_EQ(glyphs.front(), nlohmann::json::parse(R"({"class":"english_1_init","screen":"English_1",
        "controller":"english_cmn","dots":17,"stroke_ends":[8,15],"inactive_entries":[]})"));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const auto& row = all_glyph_rows()[i];
        const auto e = derive_expectations(row);
        const auto& g = glyphs[i];
        SCOPED_TRACE(row.class_name);
        // Exactly the six keys read below are allowed; an added key fails here until the test
        // covers it.
        EXPECT_EQ(g.size(), 6u);
        EXPECT_EQ(g.at("class").get<std::string>(), row.class_name);
        EXPECT_EQ(g.at("screen").get<std::string>(), row.screen);
        EXPECT_EQ(g.at("controller").get<std::string>(), row.controller);
        EXPECT_EQ(g.at("dots").get<int>(), e.dot_count);
        EXPECT_EQ(g.at("stroke_ends").get<int_list>(), e.stroke_ends);
        EXPECT_EQ(g.at("inactive_entries").get<int_list>(), e.inactive_entries);
    }
}

TEST(ExpectationsJson, BuiltFileFollowsTheTables)
{
    const std::string path = std::string(BRAM_CONTENT_DIR) + "/glyphs/expectations.json";
    // Binary mode turns off newline translation, so the comparison is byte for byte on each
    // platform.
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot read " << path;
    std::ostringstream content;
    content << in.rdbuf();
    // Even a change in spacing or key order fails here, since the two texts are compared as
    // strings.
    EXPECT_EQ(content.str(), expectations_json())
        << path << " was not written again after the tables changed (build the target screens)";
}

}
}
