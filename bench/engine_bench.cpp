// Benchmarks of the engine and the tracer: one accepted touch, one frame of
// a tracing screen, loading a screen from its content file, and a dump.
#include "app/headless_world.h"
#include "engine/builtins.h"
#include "engine/dump.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "tools/content/glyph_geometry.h"
#include "tools/content/trace_screen.h"
#include "tracing/glyph_tracer.h"
#include "tracing/trace_controller.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bram;

struct bench_world : headless_world {
    bench_world() { library.add_directory(std::string(BRAM_CONTENT_DIR) + "/screens"); }
};

// A 60-dot glyph without a stroke script, on the shared layout.
const glyph_row sixty{"bench_60_init", "English_3", "english_cmn", 60, {}};

void down_fun_on_a_60_dot_glyph(benchmark::State& state)
{
    bench_world b;
    register_glyph_class(b.registry, sixty);
    auto p = content::glyph_screen_params("English_3", "bench_60_init", 3);
    p.expect.dot_count = 60;
    p.dots = content::provisional_dots(p.expect);
    b.library.add_text("Bench", content::trace_screen(p).dump());
    b.w->load_now("Bench");
    auto* ctl = dynamic_cast<trace_controller*>(b.w->entities().find_path("Game_Manager")->find_component("english_cmn"));
    entity& dot30 = *b.w->entities().find_path("Glyph/Dots/dot_30");
    entity& dot29 = *b.w->entities().find_path("Glyph/Dots/dot_29");
    auto* tracer = dynamic_cast<glyph_tracer*>(dot30.find_component("bench_60_init"));
    dynamic_cast<glyph_tracer*>(dot29.find_component("bench_60_init"))->enabled = true;
    for (auto _ : state) {
        // Undo the last touch so every iteration is an accepted one.
        tracer->enabled = false;
        ctl->touch_enabled = true;
        tracer->down_fun();
        benchmark::DoNotOptimize(tracer->enabled);
    }
    if (!tracer->enabled)
        state.SkipWithError("the touch was refused");
}
BENCHMARK(down_fun_on_a_60_dot_glyph);

void one_frame_of_a_tracing_screen(benchmark::State& state)
{
    bench_world b;
    b.w->load_now("English_1");
    bool moving = state.range(0) != 0;
    float x = 0;
    for (auto _ : state) {
        frame_input in;
        if (moving) {
            x = x > 1500 ? 0 : x + 7;
            in.pointer.push_back({pointer_event::move, {x, 300}});
        }
        b.w->step(in);
    }
    state.SetLabel(moving ? "pointer moving" : "idle");
}
BENCHMARK(one_frame_of_a_tracing_screen)->Arg(0)->Arg(1);

void load_a_screen_from_its_file(benchmark::State& state, const char* name)
{
    bench_world b;
    for (auto _ : state) {
        bool ok = b.w->load_now(name);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK_CAPTURE(load_a_screen_from_its_file, English_1, "English_1")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(load_a_screen_from_its_file, Tamil_12, "Tamil_12")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(load_a_screen_from_its_file, uyir_mei_all, "uyir_mei_all")->Unit(benchmark::kMicrosecond);

// Writing the dump of a screen whose entities are all siblings: the time
// stays near linear in their number.
void dump_of_many_siblings(benchmark::State& state)
{
    bench_world b;
    entity& parent = b.w->create_entity("Parent");
    for (int i = 0; i < state.range(0); ++i)
        b.w->create_entity(i % 2 ? "Same" : "Dot_" + std::to_string(i), &parent);
    for (auto _ : state)
        benchmark::DoNotOptimize(dump_text(*b.w));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(dump_of_many_siblings)->Arg(5000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity();

}
