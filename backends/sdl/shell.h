#pragma once
// What lies around the SDL window and differs between a desktop and a web
// page: where links and shares go, what follows a present and a pass of the
// loop, and whether the loop may sleep. The SDL backend asks its shell; the
// desktop's is here, the page's in backends/web.
#include <functional>
#include <string>

namespace bram::sdl {

class shell {
public:
    using log_fn = std::function<void(const std::string&)>;
    virtual ~shell() = default;

    virtual void open_url(const std::string& url, const log_fn& log) = 0;
    virtual bool set_clipboard(const std::string& text) = 0;
    // After each frame presented (not a screenshot's).
    virtual void presented() {}
    // After each pass of the loop.
    virtual void pass_ended() {}
    // False when something else owns the frames (a browser calls the loop once a frame): nothing waits then.
    virtual bool may_wait() const { return true; }
};

// Links handed to the system, the share to the system's clipboard.
class desktop_shell final : public shell {
public:
    void open_url(const std::string& url, const log_fn& log) override;
    bool set_clipboard(const std::string& text) override;
};

}
