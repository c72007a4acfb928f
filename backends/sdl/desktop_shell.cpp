/*
 * A link is turned into a web address and given to m_opener; a failure to start is reported from
 * open_url(), a later one from pass_ended().
 */
#include "backends/sdl/desktop_shell.h"

#include "backends/link_address.h"

#include <SDL.h>

namespace bram::sdl {

void desktop_shell::open_url(const std::string& url, const log_fn& log, const failed_fn& failed)
{
    // Kept because an opener may fail some passes later, when pass_ended() has only these copies
    // to report through. A later call replaces them, also for openers still running.
    m_log = log;
    m_failed = failed;
    const std::string address = link_address(url, m_store_host);
    std::string why = "not a link the desktop opens";
    if (!address.empty() && m_opener.start(address, why)) {
        log("handed over '" + address + "' to the desktop's opener");
        return;
    }
    if (failed)
        failed(url, why);
    else
        log("could not open '" + url + "': " + why);
}

void desktop_shell::pass_ended()
{
    if (!m_opener.running())
        return;
    m_opener.collect([this](const std::string& address, const std::string& why) {
        if (m_failed)
            m_failed(address, why);
        else if (m_log)
            m_log("could not open '" + address + "': " + why);
    });
}

bool desktop_shell::set_clipboard(const std::string& text)
{
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}
