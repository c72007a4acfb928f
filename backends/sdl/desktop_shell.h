#pragma once
// The desktop around the SDL window.
#include "backends/sdl/shell.h"
#include "backends/sdl/url_opener.h"

#include <string>
#include <vector>

namespace bram::sdl {

// Links to the desktop's opener, store links as the store's web page on
// the store host; the share to the system's clipboard.
class desktop_shell final : public shell {
public:
    explicit desktop_shell(std::string store_host, std::vector<std::string> opener = {"xdg-open"})
        : m_store_host(std::move(store_host)), m_opener(std::move(opener))
    {
    }

    void open_url(const std::string& url, const log_fn& log, const failed_fn& failed) override;
    bool set_clipboard(const std::string& text) override;
    // Reports the openers that have failed since the last pass.
    void pass_ended() override;

private:
    std::string m_store_host;
    url_opener m_opener;
    log_fn m_log;
    failed_fn m_failed;
};

}
