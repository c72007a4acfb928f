/*
 * Checks text rendering by looking at where the ink lands in the returned alpha masks, not by
 * comparing stored pictures. The Tamil placement test renders a consonant alone, finds it inside
 * each syllable with best_offset, then lets ink_outside count the columns a vowel sign adds on
 * either side. Tests that need real fonts skip when those are not installed, while missing fonts
 * are simulated with paths that do not exist. Log lines are collected through the callback given
 * to each font_set, which writes into a vector of the test.
 */
#include "look/text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace bram::look {
namespace {

// The column offset at which `part` best overlaps `whole` (both one line at
// the same em size, so their baselines agree), by the ink they share.
int best_offset(const alpha_mask& whole, const alpha_mask& part)
{
    int best = 0;
    // Starting below zero lets offset 0 win even with no shared ink, and the strict comparison
    // keeps the leftmost of equal scores. A part wider than the whole skips the loop and gives 0.
    long best_score = -1;
    const int rows = std::min(whole.height, part.height);
    for (int off = 0; off + part.width <= whole.width; ++off) {
        long score = 0;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < part.width; ++x)
                score += std::min(whole.at(off + x, y), part.at(x, y));
        if (score > best_score) {
            best_score = score;
            best = off;
        }
    }
    return best;
}

// Ink columns of the mask left of `from` and right of `to`.
std::pair<int, int> ink_outside(const alpha_mask& m, int from, int to)
{
    int left = 0, right = 0;
    for (int x = 0; x < m.width; ++x) {
        bool inked = false;
        // One pixel above half opacity is enough to count the column, so faint antialiased edges
        // do not. The columns `from` and `to` themselves belong to neither side.
        for (int y = 0; y < m.height && !inked; ++y)
            inked = m.at(x, y) > 128;
        if (inked && x < from)
            ++left;
        if (inked && x > to)
            ++right;
    }
    return {left, right};
}

TEST(text, tamil_vowel_signs_are_placed_around_their_consonant)
{
    font_set fonts(font_paths::standard(), [](const std::string&) {});
    if (!fonts.has_tamil_font())
        GTEST_SKIP() << "no Tamil font installed";
    const int em = 96;
    alpha_mask ka = fonts.render("க", em);
    ink_box ka_ink = find_ink(ka);
    ASSERT_FALSE(ka_ink.empty());
    struct row {
        const char* text;
        bool sign_before;
        bool sign_after;
    } rows[] = {
        {"கை", true, false}, // the sign comes first on the line
        {"கொ", true, true},  // one part on each side
        {"கா", false, true},
    };
    for (const auto& r : rows) {
        alpha_mask m = fonts.render(r.text, em);
        // The offset places the whole mask of the consonant, blank margin included, so its ink
        // bounds must be shifted by it before they apply to the syllable.
        int at = best_offset(m, ka);
        auto [left, right] = ink_outside(m, at + ka_ink.left, at + ka_ink.right);
        // At an em of 96 a side needs more than 12 inked columns to count as a sign, which leaves
        // room for small differences in the consonant's edge.
        EXPECT_EQ(left > em / 8, r.sign_before) << r.text << ": " << left << " inked columns before the consonant";
        EXPECT_EQ(right > em / 8, r.sign_after) << r.text << ": " << right << " inked columns after it";
    }
}

TEST(text, latin_and_tamil_text_each_find_a_font)
{
    std::vector<std::string> lines;
    font_set fonts(font_paths::standard(), [&](const std::string& s) { lines.push_back(s); });
    if (!fonts.has_latin_font() || !fonts.has_tamil_font())
        GTEST_SKIP() << "the standard fonts are not installed";
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
    for (const char* s : {"A", "g", "7", "அ", "ஃ", "அ ஆ"}) {
        alpha_mask m = fonts.render(s, 64);
        EXPECT_FALSE(find_ink(m).empty()) << s;
    }
    // A larger em gives larger letters.
    EXPECT_GT(find_ink(fonts.render("A", 128)).height(), find_ink(fonts.render("A", 64)).height() * 3 / 2);
    EXPECT_TRUE(find_ink(fonts.render("", 64)).empty());
}

TEST(text, missing_fonts_are_logged_and_letters_become_boxes)
{
    std::vector<std::string> lines;
    font_paths none;
    none.latin = {"/nonexistent/Andika-Regular.ttf"};
    none.tamil = {"/nonexistent/NotoSansTamil-Regular.ttf"};
    font_set fonts(none, [&](const std::string& s) { lines.push_back(s); });
    EXPECT_FALSE(fonts.has_latin_font());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("/nonexistent/Andika-Regular.ttf"), std::string::npos);
    EXPECT_NE(lines[1].find("Tamil"), std::string::npos);
    // Two letters, two boxes side by side.
    alpha_mask m = fonts.render("Ab", 40);
    ink_box ink = find_ink(m);
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(ink.width(), 40);
    // Six columns in from the left edge, at mid-height, lies past the box's stroke and inside its
    // hollow.
    EXPECT_EQ(m.at(ink.left + 6, m.height / 2), 0) << "a box is an outline";

    // A later candidate stands in for a missing first choice, with a line naming both.
    std::string fallback = font_paths::standard().latin.back();
    if (!std::filesystem::exists(fallback))
        GTEST_SKIP() << fallback << " is not installed";
    // Both font sets log into the same vector, so it is emptied to make lines[0] come from the
    // second one.
    lines.clear();
    font_paths some;
    some.latin = {"/nonexistent/Andika-Regular.ttf", fallback};
    font_set second(some, [&](const std::string& s) { lines.push_back(s); });
    EXPECT_TRUE(second.has_latin_font());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(fallback), std::string::npos);
}

TEST(text_scripts, tamil_is_told_apart_from_other_text)
{
    EXPECT_TRUE(has_tamil("அ"));
    EXPECT_TRUE(has_tamil("shape க்"));
    // This sign encodes as E0 AF 90, whereas the letters above start with E0 AE, so both second
    // bytes must be recognised.
    EXPECT_TRUE(has_tamil("ௐ"));
    EXPECT_FALSE(has_tamil("ABC"));
    EXPECT_FALSE(has_tamil("é ü"));
    EXPECT_FALSE(has_tamil("अ")); // Devanagari, E0 A4 85
    EXPECT_EQ(code_points("கொ"), 2u);
    EXPECT_EQ(code_points("Aé"), 2u);
}

}
}
