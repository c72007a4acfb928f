// Where the app's links go on the desktop and in the browser.
#include "backends/link_address.h"

#include <gtest/gtest.h>

namespace {

TEST(link_address, store_links_become_the_store_page_for_the_same_app_and_other_schemes_are_refused)
{
    struct row {
        const char* url;
        const char* host;
        const char* want;
    };
    const row rows[] = {
        {"market://details?id=com.Morvanta.Pebblewick", "play.google.com",
            "https://play.google.com/store/apps/details?id=com.Morvanta.Pebblewick"},
        // The id keeps its case and any further parameters.
        {"market://details?id=com.morvanta.Tessaloom&hl=en", "store.example.org",
            "https://store.example.org/store/apps/details?id=com.morvanta.Tessaloom&hl=en"},
        {"market://search?q=pub%3AMorvanta", "play.google.com", "https://play.google.com/store/search?q=pub%3AMorvanta"},
        {"https://example.org/page?a=1", "play.google.com", "https://example.org/page?a=1"},
        {"http://example.org/", "play.google.com", "http://example.org/"},
        // Nothing that could run in the page or leave it for another application.
        {"market://details?id=x\"onload=alert(1)", "play.google.com", ""},
        {"market://details?id=a/../../evil", "play.google.com", ""},
        {"market://details?", "play.google.com", ""},
        {"market://details?id=com.a", "", ""},
        {"market://apps/collection", "play.google.com", ""},
        {"javascript:alert(1)", "play.google.com", ""},
        {"intent://scan/#Intent;scheme=zxing;end", "play.google.com", ""},
        {"mailto:someone@example.org", "play.google.com", ""},
        {"", "play.google.com", ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(bram::link_address(r.url, r.host), r.want) << r.url;
}

}
