// The family table against its stroke tables and the names the screens use.
#include "glyphs/families.h"
#include "glyphs/glyph_tables.h"
#include "glyphs/tamil_letters.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace bram {
namespace {

TEST(FamilyTable, EveryStrokeRowLiesOnItsFamilysScreenInOrderWithItsController)
{
    std::set<std::string_view> prefixes;
    for (const auto& f : glyph_families()) {
        SCOPED_TRACE(std::string(f.prefix));
        // insert() reports false in its second member when the prefix is already in the set.
        EXPECT_TRUE(prefixes.insert(f.prefix).second) << "each prefix once";
        ASSERT_NE(find_trace_controller(f.controller), nullptr) << f.controller;
        const auto& rows = f.rows();
        // A family has one row per number and, if it names a lone screen, one more at the end. For
        // the Tamil vowels that makes 12 + 1 = 13 rows.
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(f.count) + (f.lone.screen.empty() ? 0 : 1));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(std::string(rows[i].screen));
            auto g = find_glyph_screen(rows[i].screen);
            // Addresses are compared, so the lookup has to return the family object from the table
            // itself and not an equal copy.
            EXPECT_EQ(g.family, &f);
            bool lone = i == static_cast<std::size_t>(f.count);
            EXPECT_EQ(g.lone, lone);
            // Numbers start at 1 while rows start at 0. The row at index count is the lone one and
            // takes its number from the table instead.
            EXPECT_EQ(g.number, lone ? f.lone.number : static_cast<int>(i) + 1);
            EXPECT_EQ(rows[i].controller, f.controller);
        }
    }
}

TEST(FamilyTable, ScreenNamesMapToTheirFamilyAndNumberExactly)
{
    struct lookup {
        const char* screen;
        const char* prefix; // nullptr: no glyph screen
        int number;
        bool lone;
    };
    // "English_Small_3" also begins with "English_", so a match on the shorter prefix must not
    // win. Numbers have to be in range and written plainly, which rules out 0, 27, "03" and "3x".
    // "Tamil_13" fails although the aytham has number 13, because that glyph is reached only by
    // its own name.
    const lookup cases[] = {
        {"English_1", "English_", 1, false},
        {"English_26", "English_", 26, false},
        {"English_Small_3", "English_Small_", 3, false},
        {"Tamil_12", "Tamil_", 12, false},
        {"Tamil_ayutha_yeluthu", "Tamil_", 13, true},
        {"mei_18", "mei_", 18, false},
        {"English_27", nullptr, 0, false},
        {"English_0", nullptr, 0, false},
        {"English_03", nullptr, 0, false},
        {"English_", nullptr, 0, false},
        {"English_3x", nullptr, 0, false},
        {"Tamil_13", nullptr, 0, false},
        {"english_1", nullptr, 0, false},
        {"mei_All", nullptr, 0, false},
        {"", nullptr, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        auto g = find_glyph_screen(c.screen);
        // For a name that must not resolve, the number and the lone flag are not checked.
        if (!c.prefix) {
            EXPECT_EQ(g.family, nullptr);
            continue;
        }
        ASSERT_NE(g.family, nullptr);
        EXPECT_EQ(g.family->prefix, c.prefix);
        EXPECT_EQ(g.number, c.number);
        EXPECT_EQ(g.lone, c.lone);
    }
}

TEST(FamilyTable, EachGlyphHasItsTextAndShapesHaveNone)
{
    struct text_case {
        const char* screen;
        const char* text;
    };
    const text_case cases[] = {
        {"English_1", "A"}, {"English_26", "Z"}, {"English_Small_26", "z"}, {"Number_10", "10"},
        {"Number_1", "1"}, {"Tamil_1", "அ"}, {"Tamil_12", "ஔ"}, {"Tamil_ayutha_yeluthu", "ஃ"},
        {"mei_1", "க்"}, {"mei_18", "ன்"}, {"Shape_1", ""},
    };
    for (const auto& c : cases) {
        auto g = find_glyph_screen(c.screen);
        ASSERT_NE(g.family, nullptr) << c.screen;
        EXPECT_EQ(family_text(*g.family, g.number), c.text) << c.screen;
    }
    // The number just past the count gives the lone glyph's text, or an empty one if the family
    // has none: 13 gives the aytham, while 27 in the capitals gives nothing.
    for (const auto& f : glyph_families()) {
        if (f.look != glyph_look::text)
            continue;
        // One text per glyph, none left over.
        EXPECT_FALSE(family_text(f, f.count).empty()) << f.prefix;
        EXPECT_EQ(family_text(f, f.count + 1), std::string(f.lone.text)) << f.prefix;
    }
}

TEST(FamilyTable, CombinedLettersJoinTheConsonantsAndVowelsOfTheTamilFamilies)
{
    const glyph_family* vowels = find_glyph_screen("Tamil_1").family;
    const glyph_family* consonants = find_glyph_screen("mei_1").family;
    ASSERT_TRUE(vowels && consonants);
    const std::string pulli = "்";
    // Each consonant takes a block of 12 numbers, one per vowel, so consonant 1 starts at 1,
    // consonant 2 at 13 and consonant 18 at 205.
    for (int c = 1; c <= consonants->count; ++c) {
        // The consonant alone is its combination with அ, which adds no sign.
        EXPECT_EQ(combined_letter((c - 1) * 12 + 1) + pulli, family_text(*consonants, c)) << "consonant " << c;
    }
    // This ties the 12 used above to the vowel table: 18 * 12 = 216.
    EXPECT_EQ(consonants->count * vowels->count, combined_letter_count);
    struct combined_case {
        int num;
        const char* text;
    };
    // The cases take both ends of the first block, the start of the second and the last number; 0
    // and 217 lie just outside and give an empty text.
    for (const auto& [num, text] : {combined_case{2, "கா"}, combined_case{12, "கௌ"}, combined_case{13, "ங"},
             combined_case{216, "னௌ"}, combined_case{0, ""}, combined_case{217, ""}})
        EXPECT_EQ(combined_letter(num), text) << num;
}

}
}
