#pragma once
// The backend in a web browser: the SDL backend over SDL's canvas, WebGL and
// Web Audio, in the page's shell, which does what a page does differently.
// Links open in a new tab (store links as the store's web page), a share goes
// to the browser's share sheet or else the clipboard with a note on the page,
// the preferences' folder is written back to IndexedDB right after a write,
// and the loop never sleeps: the browser calls it once a frame.
#include "backends/sdl/shell.h"

#include <string>

namespace bram::web {

class page_shell final : public sdl::shell {
public:
    explicit page_shell(std::string store_host) : m_store_host(std::move(store_host)) {}

    void open_url(const std::string& url, const log_fn& log, const failed_fn& failed) override;
    // The share's text (its subject line, then its text): the share sheet when
    // the browser has one, else the clipboard.
    bool set_clipboard(const std::string& text) override;
    // Tells the page when the first frame is up (for the loading cover and measurements).
    void presented() override;
    void pass_ended() override;
    // The browser owns the frames: nothing waits here.
    bool may_wait() const override { return false; }

private:
    std::string m_store_host;
    bool m_presented = false;
};

// Mounts the preferences' folder on IndexedDB and notes every write to it;
// then reads what the last visit stored and calls ready (asynchronously).
void mount_prefs(const char* folder, void (*ready)());

}
