#pragma once
// The platform's share sheet. A share hands over a plain-text item with a
// subject, a title and a text, under a chooser with its own title; the
// user then picks the application that sends it.
#include <string>

namespace bram {

struct share_request {
    std::string type = "text/plain";
    std::string subject;
    std::string title;
    std::string text;
    std::string chooser_title;
};

struct share_result {
    bool ok = true;
    std::string error; // what failed, when !ok
};

class share_bridge {
public:
    virtual ~share_bridge() = default;
    // Opens the share sheet for the item. Nothing is read back from the
    // sheet; a failure means the sheet was not asked for.
    virtual share_result share_text(const share_request& request) = 0;
};

}
