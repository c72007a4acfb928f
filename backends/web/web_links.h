#pragma once
// What the browser does with the app's links and shares: store links become
// the store's web page for the same app, and a share's clipboard text splits
// back into the share sheet's title and text. No browser calls here, so the
// rules are tested on every host.
#include <string>

namespace bram::web {

// The address to open in a new tab for a link the app hands over: a store
// link (market://details?id=...) becomes the store's web page for that app
// on store_host; http and https links stay as they are; anything else is
// refused (empty), so no other scheme leaves the page.
std::string browser_link(const std::string& url, const std::string& store_host);

struct share_parts {
    std::string title;
    std::string text;
};

// The share's clipboard text is its subject line, then its text: the first
// line (without its line end and the spaces before it) is the title, the rest
// the text. Without a line end it is all text.
share_parts split_share(const std::string& clipboard_text);

}
