#pragma once
// What lies around the SDL window and differs between a desktop and a web
// page: where links and shares go, what follows a present and a pass of the
// loop, and whether the loop may sleep. The SDL backend asks its shell; the
// desktop's is desktop_shell, the page's in backends/web.
#include <functional>
#include <string>

namespace bram::sdl {

class shell {
public:
    using log_fn = std::function<void(const std::string&)>;
    // A link that could not be opened, now or found out later: the link and why.
    using failed_fn = std::function<void(const std::string& url, const std::string& why)>;
    virtual ~shell() = default;

    // Opens the link; a failure is logged and handed to `failed`, at once
    // or after a later pass of the loop.
    virtual void open_url(const std::string& url, const log_fn& log, const failed_fn& failed) = 0;
    virtual bool set_clipboard(const std::string& text) = 0;
    // After each frame presented (not a screenshot's).
    virtual void presented() {}
    // After each pass of the loop.
    virtual void pass_ended() {}
    // False when something else owns the frames (a browser calls the loop once a frame): nothing waits then.
    virtual bool may_wait() const { return true; }
};

}
