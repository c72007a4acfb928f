// Drawing glyph pictures and lines of text from the fonts: what a screen's
// first frame and the content tools pay for each picture.
#include "system/fonts/font_face.h"
#include "system/fonts/font_files.h"
#include "system/fonts/glyph_picture.h"

#include <benchmark/benchmark.h>

namespace {

void glyph_picture(benchmark::State& state, const char* name)
{
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(bram::text::render_picture(name, size, size));
}
BENCHMARK_CAPTURE(glyph_picture, latin_A, "glyph:A")->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(glyph_picture, tamil_ko, "glyph:கொ")->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(glyph_picture, caption, "caption:shape 10")->Arg(256)->Unit(benchmark::kMicrosecond);

void interface_text_line(benchmark::State& state)
{
    auto opened = bram::text::font_face::open(bram::text::font_file(bram::text::font_family::andika), 48);
    if (!opened) {
        state.SkipWithError("Andika is not installed");
        return;
    }
    auto face = opened.take();
    face->set_hinting(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(face->render("shape 10"));
}
BENCHMARK(interface_text_line)->Unit(benchmark::kMicrosecond);

}
