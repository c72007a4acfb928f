#include "backends/sdl/window_manager.h"

#include <SDL.h>

namespace bram::sdl {

namespace {

// The few X library calls needed, taken at run time so that the app does
// not link the X library itself (SDL loads it only when it uses X11).
using x_display = void;
using x_window = unsigned long;
using x_atom = unsigned long;
using open_display_fn = x_display* (*)(const char*);
using close_display_fn = int (*)(x_display*);
using default_root_fn = x_window (*)(x_display*);
using intern_atom_fn = x_atom (*)(x_display*, const char*, int);
using get_property_fn = int (*)(x_display*, x_window, x_atom, long, long, int, x_atom, x_atom*, int*, unsigned long*,
    unsigned long*, unsigned char**);
using free_fn = int (*)(void*);
using error_handler = int (*)(x_display*, void*);
using set_error_handler_fn = error_handler (*)(error_handler);
using sync_fn = int (*)(x_display*, int);

// A check window that has gone away is an X error, not the end of the app.
int ignore_error(x_display*, void*) { return 0; }

constexpr x_atom xa_window = 33;
constexpr int success = 0;

}

window_manager x11_window_manager()
{
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib)
        return window_manager::unknown;
    auto open = reinterpret_cast<open_display_fn>(SDL_LoadFunction(lib, "XOpenDisplay"));
    auto close = reinterpret_cast<close_display_fn>(SDL_LoadFunction(lib, "XCloseDisplay"));
    auto root_of = reinterpret_cast<default_root_fn>(SDL_LoadFunction(lib, "XDefaultRootWindow"));
    auto intern = reinterpret_cast<intern_atom_fn>(SDL_LoadFunction(lib, "XInternAtom"));
    auto get = reinterpret_cast<get_property_fn>(SDL_LoadFunction(lib, "XGetWindowProperty"));
    auto release = reinterpret_cast<free_fn>(SDL_LoadFunction(lib, "XFree"));
    auto set_handler = reinterpret_cast<set_error_handler_fn>(SDL_LoadFunction(lib, "XSetErrorHandler"));
    auto sync = reinterpret_cast<sync_fn>(SDL_LoadFunction(lib, "XSync"));
    window_manager found = window_manager::unknown;
    x_display* d = (open && close && root_of && intern && get && release && set_handler && sync) ? open(nullptr) : nullptr;
    if (d) {
        error_handler before = set_handler(ignore_error);
        // A compliant window manager names its check window on the root, and
        // the same window names itself: a stale property left by one that has
        // gone does not count.
        const x_atom check = intern(d, "_NET_SUPPORTING_WM_CHECK", 0);
        auto check_window = [&](x_window on) -> x_window {
            x_atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            x_window w = 0;
            if (get(d, on, check, 0, 1, 0, xa_window, &type, &format, &items, &after, &data) == success && data) {
                if (type == xa_window && format == 32 && items == 1)
                    w = *reinterpret_cast<unsigned long*>(data);
                release(data);
            }
            return w;
        };
        x_window w = check_window(root_of(d));
        found = (w != 0 && check_window(w) == w) ? window_manager::present : window_manager::absent;
        sync(d, 0);
        set_handler(before);
        close(d);
    }
    SDL_UnloadObject(lib);
    return found;
}

}
