#pragma once
// What the app asks of the system it runs on besides input, drawing and
// sound: handing over a link and the clipboard. The desktop window supplies
// one; without it (headless runs, tests) a link is only recorded and a share
// leaves its record alone.
#include <string>

namespace bram {

class host {
public:
    virtual ~host() = default;
    // Hands the link to the system; whether a browser opens is not the app's to see.
    virtual void open_url(const std::string& url) = 0;
    // Puts the text on the clipboard; false when the clipboard refused it.
    virtual bool set_clipboard(const std::string& text) = 0;
};

}
