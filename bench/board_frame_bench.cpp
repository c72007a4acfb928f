// The board's frame after many strokes: the world's step, what changed and
// the drawing of a frame while a finger draws, onto SDL's software renderer
// at 1920x1080 (in memory: no window, no present). A frame should cost about
// the same after 1, 1,000 and 5,000 strokes.
#include "app/headless_world.h"
#include "bench/machine_note.h"
#include "backends/sdl/sdl_surface.h"
#include "engine/world.h"
#include "look/frame.h"
#include "look/text.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace bram;

constexpr int width = 1920;
constexpr int height = 1080;

// The commit the figures belong to, printed with the cores and the load the library prints.
const bool commit_noted = [] {
    benchmark::AddCustomContext("commit", bench::short_commit(BRAM_SOURCE_DIR));
    return true;
}();

struct board_rig {
    headless_world h;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    std::unique_ptr<sdl::sdl_surface> surface;
    look::font_set fonts{look::font_paths::standard(), [](const std::string&) {}};
    std::unique_ptr<look::frame_composer> frame;

    board_rig()
    {
        h.library.add_directory(std::string(BRAM_CONTENT_DIR) + "/screens");
        h.w->set_viewport(width, height);
        h.w->load_now("BlackBoard");
        surface = std::make_unique<sdl::sdl_surface>(renderer);
        frame = std::make_unique<look::frame_composer>(*surface, fonts, [](const std::string&) {});
    }
    ~board_rig()
    {
        frame.reset();
        surface.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
    board_rig(const board_rig&) = delete;
    board_rig& operator=(const board_rig&) = delete;

    // One frame as the desktop makes it, without the present.
    void frame_with(pointer_event kind, float x, float y)
    {
        world& w = *h.w;
        w.step({{{kind, w.view().world_to_screen({x, y})}}});
        frame->after_step(w, false);
        frame->draw(w, false, false, true);
        SDL_RenderFlush(renderer);
    }
};

// Short strokes at places spread over the board, as a child scribbles.
struct scribble {
    std::uint32_t seed = 1;
    float next()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
    void strokes(board_rig& r, long count)
    {
        for (long s = 0; s < count; ++s) {
            const float x = -4.5f + 9 * next(), y = -4 + 8 * next();
            r.frame_with(pointer_event::down, x, y);
            for (int i = 1; i <= 6; ++i)
                r.frame_with(pointer_event::move, x + 0.08f * static_cast<float>(i), y + 0.05f * static_cast<float>(i));
            r.frame_with(pointer_event::up, x, y);
        }
    }
};

void board_frame_after_strokes(benchmark::State& state)
{
    board_rig r;
    if (!r.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    scribble().strokes(r, state.range(0));
    // A new stroke going on for as long as the benchmark runs.
    r.frame_with(pointer_event::down, -4, 0);
    float t = 0;
    for (auto _ : state) {
        t += 0.002f;
        r.frame_with(pointer_event::move, -4 + std::fmod(t, 8.f), 0.5f * std::sin(t * 7));
    }
    state.counters["strokes"] = static_cast<double>(state.range(0));
}
BENCHMARK(board_frame_after_strokes)->Arg(1)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The frame in which a stroke begins, and the lift after it: a new line
// entity changes the board's layout, so these frames still look at every
// line once. A figure is the pair of frames, the mean of 200 pairs, each
// adding a stroke of one point: after N strokes, over N to N + 200.
void board_stroke_begun_after_strokes(benchmark::State& state)
{
    board_rig r;
    if (!r.renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    scribble s;
    s.strokes(r, state.range(0));
    for (auto _ : state) {
        const float x = -4.5f + 9 * s.next(), y = -4 + 8 * s.next();
        r.frame_with(pointer_event::down, x, y);
        r.frame_with(pointer_event::up, x, y);
    }
    state.counters["strokes"] = static_cast<double>(state.range(0));
}
BENCHMARK(board_stroke_begun_after_strokes)->Arg(1)->Arg(1000)->Arg(5000)->Iterations(200)->Unit(benchmark::kMicrosecond);

}
