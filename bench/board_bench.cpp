// The board: adding a point costs the same however long the line already is
// (the frame after many strokes is in board_frame_bench).
#include "app/headless_world.h"
#include "board/multiple_lines.h"
#include "engine/builtins.h"
#include "engine/screen_library.h"
#include "engine/world.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bram;

void add_a_point_to_a_line(benchmark::State& state)
{
    headless_world h;
    h.library.add_directory(std::string(BRAM_CONTENT_DIR) + "/screens");
    world& w = *h.w;
    w.load_now("BlackBoard");
    auto& drawer = *w.entities().find_path("Line_Drawer")->get<multiple_lines>();
    w.step({{{pointer_event::down, w.view().world_to_screen({0, 0})}}});
    auto& line = *w.entities().resolve(drawer.current_line)->get<line_renderer>();
    // Ten minutes of drawing at 60 points a second, when asked for.
    const auto start = static_cast<int>(state.range(0));
    while (drawer.number_of_points < start)
        drawer.touch_space_handle();
    for (auto _ : state) {
        if (drawer.number_of_points >= start + 100000) {
            state.PauseTiming();
            line.positions.resize(static_cast<std::size_t>(start));
            drawer.number_of_points = start;
            state.ResumeTiming();
        }
        drawer.touch_space_handle();
    }
    // A point is one world position; the list's spare capacity adds at most as much again.
    state.counters["bytes_per_point"] = sizeof(vec3);
    state.counters["capacity_over_size"] =
        static_cast<double>(line.positions.capacity()) / static_cast<double>(line.positions.size());
}
BENCHMARK(add_a_point_to_a_line)->Arg(0)->Arg(36000);

}
