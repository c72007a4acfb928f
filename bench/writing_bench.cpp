// The stroke checker: a verdict on a whole glyph, the judgement on a lift,
// and the search of a family for the glyph written, each on one core. The
// writings are the templates jittered by a third of a half-width, sampled
// at 30 points a stroke; at Write.
#include "engine/log.h"
#include "glyphs/families.h"
#include "glyphs/glyph_tables.h"
#include "writing/stroke_check.h"
#include "writing/template_library.h"

#include <benchmark/benchmark.h>

#include <map>
#include <random>

namespace {

using namespace bram;
using namespace bram::writing;

struct content {
    app_log log;
    template_library library{std::string(BRAM_CONTENT_DIR) + "/screens", log};
    std::map<std::string, family_templates> families; // by the family's prefix

    content()
    {
        std::map<std::string, std::vector<std::string>> screens;
        for (const auto& row : all_glyph_rows()) {
            const glyph_screen g = find_glyph_screen(row.screen);
            if (g.family)
                screens[std::string(g.family->prefix)].push_back(std::string(row.screen));
        }
        for (const auto& [prefix, names] : screens)
            families[prefix] = library.family(names);
    }
    const glyph_template& glyph(const std::string& screen) { return *library.glyph(screen); }
};

content& shared()
{
    static content c;
    return c;
}

std::vector<child_stroke> writing_of(const glyph_template& t, int leave_out = -1)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-1, 1);
    std::vector<child_stroke> out;
    float time = 0;
    for (std::size_t k = 0; k < t.strokes.size(); ++k) {
        if (static_cast<int>(k) == leave_out)
            continue;
        const float wobble = t.strokes[k].half_width() / 3;
        child_stroke s;
        for (vec2 p : resample(t.strokes[k].line(), 30)) {
            s.points.push_back({{p.x + wobble * d(rng), p.y + wobble * d(rng)}, time});
            time += 0.02f;
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Args: which glyph; 1 leaves its second stroke out (the checker then tries
// fits without each stroke).
const char* const verdict_glyphs[] = {"English_1", "English_13", "Tamil_3", "mei_2", "Shape_10"};

void verdict_on_a_whole_glyph(benchmark::State& state)
{
    const glyph_template& t = shared().glyph(verdict_glyphs[state.range(0)]);
    const bool missing = state.range(1) != 0;
    const auto writing = writing_of(t, missing ? 1 : -1);
    for (auto _ : state)
        benchmark::DoNotOptimize(check_glyph(t, level::write, writing));
    state.SetLabel(t.screen + (missing ? ", a stroke missing" : ", right"));
}
// Tamil_3 and Shape_10 are one stroke each: nothing to leave out.
BENCHMARK(verdict_on_a_whole_glyph)
    ->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Args({2, 0})->Args({3, 0})->Args({3, 1})->Args({4, 0})
    ->Unit(benchmark::kMicrosecond);

void judgement_on_a_lift(benchmark::State& state)
{
    const glyph_template& t = shared().glyph(verdict_glyphs[state.range(0)]);
    const auto writing = writing_of(t);
    // The last stroke, the others accepted before it.
    const std::vector<child_stroke> earlier(writing.begin(), writing.end() - 1);
    const std::vector<child_stroke> since{writing.back()};
    const int accepted = static_cast<int>(t.strokes.size()) - 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(judge_lift(t, level::write, accepted, since, earlier));
    state.SetLabel(t.screen);
}
BENCHMARK(judgement_on_a_lift)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// A glyph written on another's screen, the whole family searched: the
// capitals (E for F), the small letters (d for b), the Tamil consonants, and
// the Tamil vowels with their long strokes (ஆ for ஔ).
struct family_case {
    const char* prefix;
    const char* shown;
    const char* written;
};
const family_case family_cases[] = {
    {"English_", "English_6", "English_5"},
    {"English_Small_", "English_Small_2", "English_Small_4"},
    {"mei_", "mei_6", "mei_18"},
    {"Tamil_", "Tamil_12", "Tamil_2"},
};

void family_search_for_the_glyph_written(benchmark::State& state)
{
    const family_case& c = family_cases[state.range(0)];
    const family_templates& family = shared().families.at(c.prefix);
    const auto writing = writing_of(shared().glyph(c.written));
    for (auto _ : state)
        benchmark::DoNotOptimize(search_family(family, c.shown, level::write, writing));
    state.SetLabel(std::string(c.written) + " on " + c.shown + ", " + std::to_string(family.size()) + " glyphs");
}
BENCHMARK(family_search_for_the_glyph_written)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// What a screen calls at Write: the verdict on the glyph and the family's search.
void verdict_with_the_family(benchmark::State& state)
{
    const family_case& c = family_cases[state.range(0)];
    const family_templates& family = shared().families.at(c.prefix);
    const glyph_template& shown = shared().glyph(c.shown);
    const auto writing = writing_of(shared().glyph(c.written));
    for (auto _ : state)
        benchmark::DoNotOptimize(check_glyph(shown, level::write, writing, family));
    state.SetLabel(std::string(c.written) + " on " + c.shown);
}
BENCHMARK(verdict_with_the_family)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}
