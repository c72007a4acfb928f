/*
 * Passes links and clipboard text to SDL, whose result of 0 means success; a link's outcome is
 * logged either way.
 */
#include "backends/sdl/shell.h"

#include <SDL.h>

namespace bram::sdl {

void desktop_shell::open_url(const std::string& url, const log_fn& log)
{
    if (SDL_OpenURL(url.c_str()) == 0)
        log("handed over '" + url + "' to the system");
    else
        log("could not hand over '" + url + "': " + SDL_GetError());
}

bool desktop_shell::set_clipboard(const std::string& text)
{
    return SDL_SetClipboardText(text.c_str()) == 0;
}

}
