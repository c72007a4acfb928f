// The floor the desktop app is measured against: the least an SDL program
// does to show a window of the app's size (a borderless window over the whole
// screen, as the app makes without a window manager, or a 1280x800 window;
// SDL's software renderer), paint it one colour once, and sleep until it is
// closed.
//   usage: baseline_window [--windowed]
#include <SDL.h>

#include <cstring>

int main(int argc, char** argv)
{
    const bool windowed = argc > 1 && std::strcmp(argv[1], "--windowed") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Rect at{static_cast<int>(SDL_WINDOWPOS_CENTERED), static_cast<int>(SDL_WINDOWPOS_CENTERED), 1280, 800};
    if (!windowed && (SDL_GetDisplayBounds(0, &at) != 0 || at.w <= 0 || at.h <= 0))
        return 1;
    SDL_Window* w = SDL_CreateWindow("baseline", at.x, at.y, at.w, at.h,
        windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_BORDERLESS);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r)
        return 1;
    SDL_SetRenderDrawColor(r, 226, 240, 252, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    SDL_Event e;
    while (SDL_WaitEvent(&e))
        if (e.type == SDL_QUIT)
            break;
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) {
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
        }
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return 0;
}
