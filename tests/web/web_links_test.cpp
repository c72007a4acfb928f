// The browser's rule for the app's shares.
#include "backends/web/web_links.h"

#include <gtest/gtest.h>

namespace {

using bram::web::split_share;

// The split falls at the first line end only, so "Subject\r\nline one\nline two" gives "Subject"
// and "line one\nline two". With no line end at all, everything is text and the title stays empty.
TEST(split_share, the_subject_line_is_the_title_and_the_rest_the_text)
{
    struct row {
        const char* whole;
        // Expected without the space or carriage return that stood before the line end.
        const char* title;
        const char* text;
    };
    const row rows[] = {
        // The subject ends its own line, with a space before the line end.
        {"Play Brambleton \nhttps://play.google.com/store/apps/details?id=a", "Play Brambleton",
            "https://play.google.com/store/apps/details?id=a"},
        {"Subject\r\nline one\nline two", "Subject", "line one\nline two"},
        {"only a text", "", "only a text"},
        {"\nno subject", "", "no subject"},
        {"subject only\n", "subject only", ""},
        {"", "", ""},
    };
    for (const row& r : rows) {
        // Both halves come from one call and are checked separately, so a wrong title does not
        // hide a wrong text.
        const auto parts = split_share(r.whole);
        EXPECT_EQ(parts.title, r.title) << r.whole;
        EXPECT_EQ(parts.text, r.text) << r.whole;
    }
}

}
