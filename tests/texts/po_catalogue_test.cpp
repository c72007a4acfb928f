/*
 * Pins down what po_catalogue::parse accepts, using texts held in memory: what a well-formed
 * catalogue yields, which entries count as untranslated, and how errors are worded. The name
 * "x.po" only labels the messages, and no such file is read. The result is tested for success
 * before its entries are used.
 */
#include "texts/po_catalogue.h"

#include <gtest/gtest.h>

namespace bram::texts {
namespace {

TEST(po_catalogue, reads_entries_continuations_escapes_and_the_header)
{
    // In a raw string the backslashes reach the parser as typed, so it is the parser that has to
    // decode \" and \t.
    auto cat = po_catalogue::parse(R"(# a comment
msgid ""
msgstr ""
"Language: ta\n"
"Content-Type: text/plain; charset=UTF-8\n"

#: navigation/parental_gate.cpp
msgid "Hold the hand"
msgstr "கையை"
" பிடியுங்கள்"

msgid "Say \"yes\"\tnow\\"
msgstr "line\nnext"
)",
                                   "x.po");
    ASSERT_TRUE(cat) << cat.message();
    EXPECT_EQ(cat->language(), "ta");
    ASSERT_NE(cat->find("Hold the hand"), nullptr);
    // Continued strings are joined with nothing between them; the space comes from the second
    // string.
    EXPECT_EQ(*cat->find("Hold the hand"), "கையை பிடியுங்கள்");
    ASSERT_NE(cat->find("Say \"yes\"\tnow\\"), nullptr);
    EXPECT_EQ(*cat->find("Say \"yes\"\tnow\\"), "line\nnext");
    // The header is the entry with the empty msgid, and it is kept out of lookups and of the
    // untranslated list.
    EXPECT_EQ(cat->find(""), nullptr);
    EXPECT_TRUE(cat->untranslated().empty());
}

TEST(po_catalogue, empty_and_fuzzy_entries_are_untranslated)
{
    auto cat = po_catalogue::parse("msgid \"a\"\nmsgstr \"\"\n\n#, fuzzy\nmsgid \"b\"\nmsgstr \"B\"\n\nmsgid \"c\"\nmsgstr \"C\"\n",
                                   "x.po");
    ASSERT_TRUE(cat) << cat.message();
    EXPECT_EQ(cat->find("a"), nullptr);
    EXPECT_EQ(cat->find("b"), nullptr);
    ASSERT_NE(cat->find("c"), nullptr);
    // "b" is listed although it has a msgstr, because the fuzzy mark outweighs it.
    EXPECT_EQ(cat->untranslated(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(cat->translated(), (std::vector<std::string>{"c"}));
}

TEST(po_catalogue, a_malformed_catalogue_names_the_file_and_line)
{
    struct row {
        const char* text;
        const char* message;
    };
    const row rows[] = {
        {"msgid \"a\"\n", "x.po:2: an entry needs both msgid and msgstr"},
        {"msgstr \"a\"\n", "x.po:1: msgstr without its msgid"},
        {"msgid \"a\nmsgstr \"b\"\n", "x.po:1: a broken quoted string"},
        {"msgid \"a\" x\"\nmsgstr \"b\"\n", "x.po:1: a broken quoted string"},
        {"msgid \"a\\q\"\nmsgstr \"b\"\n", "x.po:1: a broken quoted string"},
        {"\"stray\"\n", "x.po:1: a string outside an entry"},
        {"msgctxt \"menu\"\nmsgid \"a\"\nmsgstr \"b\"\n", "x.po:1: not a line of a catalogue"},
        {"msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"a\"\nmsgstr \"c\"\n", "x.po:6: the msgid is given twice"},
        {"msgid \"a\"\nmsgid \"b\"\nmsgstr \"c\"\n", "x.po:2: a second msgid in one entry"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        auto cat = po_catalogue::parse(r.text, "x.po");
        ASSERT_FALSE(cat);
        EXPECT_TRUE(cat.message().starts_with(r.message)) << cat.message();
    }
}

}
}
