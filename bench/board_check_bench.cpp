// The board's shape check: one writing checked against the whole Tamil set
// (the 216 combined letters, the vowels with the aytham and the
// consonants), on one core, as the tick does it. Also the first use, which
// reads and prepares the letter forms.
#include "glyphs/tamil_letters.h"
#include "tests/support/writing_fixture.h"
#include "writing/checker_on_demand.h"

#include <benchmark/benchmark.h>

namespace {

using namespace bram;

const std::string forms_path = std::string(BRAM_CONTENT_DIR) + "/writing/skeletons.json";

// The writing of letter `written` checked as letter `shown` against the whole set.
void check_one(benchmark::State& state, int shown, int written)
{
    auto forms = writing::letter_forms::load(forms_path);
    if (!forms) {
        state.SkipWithError(forms.message().c_str());
        return;
    }
    const writing::shape_checker checker(*forms);
    const auto& target = *forms->find(combined_letter_name(shown));
    const auto& writing = *forms->find(combined_letter_name(written));
    std::mt19937 rng(4);
    const writing::chalk chalk = testing::write_on_board(testing::chains_of(writing), testing::hand{.lean_deg = 4}, rng);
    std::size_t points = 0;
    for (const auto& s : chalk)
        points += s.size();
    for (auto _ : state) {
        auto r = checker.check(chalk, target);
        benchmark::DoNotOptimize(r);
    }
    state.counters["letters"] = static_cast<double>(forms->set_of(writing::tamil_set).size());
    state.counters["chalk_points"] = static_cast<double>(points);
}
void check_against_the_tamil_set(benchmark::State& state)
{
    const int letter = static_cast<int>(state.range(0));
    check_one(state, letter, letter);
}
// Good writings of க, கொ (wide) and ஔ-signed ன (the widest).
BENCHMARK(check_against_the_tamil_set)->Arg(1)->Arg(10)->Arg(216)->Unit(benchmark::kMillisecond);

// க written where கா is shown: refused, so the shown letter gets its extra guesses.
void check_a_refused_writing(benchmark::State& state) { check_one(state, 2, 1); }
BENCHMARK(check_a_refused_writing)->Unit(benchmark::kMillisecond);

void first_use_reads_the_forms(benchmark::State& state)
{
    for (auto _ : state) {
        writing::checker_on_demand letters(forms_path);
        std::string why;
        benchmark::DoNotOptimize(letters.get(why));
    }
}
BENCHMARK(first_use_reads_the_forms)->Unit(benchmark::kMillisecond);

}
