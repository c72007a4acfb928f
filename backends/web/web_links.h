#pragma once
// What the browser does with the app's shares: a share's clipboard text
// splits back into the share sheet's title and text. (Its links follow the
// rule every desktop follows, backends/link_address.h.) No browser calls
// here, so the rule is tested on every host.
#include <string>

namespace bram::web {

struct share_parts {
    std::string title;
    std::string text;
};

// The share's clipboard text is its subject line, then its text: the first
// line (without its line end and the spaces before it) is the title, the rest
// the text. Without a line end it is all text.
share_parts split_share(const std::string& clipboard_text);

}
