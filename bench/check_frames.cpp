// check_frames: the cost of the world's frames in which the writing checks
// run, in-process on the content's screens: a glyph written at Write (a
// frame while the finger writes, a lift, the last lift with its verdict)
// and the black board's tick on the combined-letter screen. Prints a table
// with the commit, the cores and the load; each figure is a median of runs.
#include "app/headless_world.h"
#include "bench/machine_note.h"
#include "board/board_check.h"
#include "glyphs/tamil_letters.h"
#include "tracing/glyph_path.h"
#include "writing/checker_on_demand.h"
#include "writing/letter_forms.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace bram;
using clock_type = std::chrono::steady_clock;

constexpr int runs = 9;
// Frames after a last lift or a tick in which the verdict may be shown.
constexpr int verdict_frames = 40;

struct rig : headless_world {
    explicit rig(const writing::checker_on_demand* letters = nullptr) : headless_world(no_services(), nullptr, letters)
    {
        library.add_directory(std::string(BRAM_CONTENT_DIR) + "/screens");
    }
    entity& e(const std::string& path)
    {
        entity* found = w->entities().find_path(path);
        if (!found)
            throw std::runtime_error("no entity at '" + path + "'");
        return *found;
    }
    // One frame; its cost in microseconds.
    double frame(std::vector<pointer_sample> samples = {})
    {
        frame_input in;
        in.pointer = std::move(samples);
        const auto a = clock_type::now();
        w->step(in);
        return std::chrono::duration<double, std::micro>(clock_type::now() - a).count();
    }
    pointer_sample at(pointer_event kind, vec2 p) const { return {kind, w->view().world_to_screen(p)}; }
    double down(vec2 p) { return frame({at(pointer_event::down, p)}); }
    double move(vec2 p) { return frame({at(pointer_event::move, p)}); }
    double up() { return frame({{pointer_event::up, w->input().pointer().screen}}); }
    void press(const std::string& path)
    {
        const auto p = e(path).world_position();
        down({p.x, p.y});
        up();
    }
    // The costliest of the next n frames.
    double costliest(int n)
    {
        double worst = 0;
        for (int i = 0; i < n; ++i)
            worst = std::max(worst, frame());
        return worst;
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void row(const std::string& what, double us) { std::printf("| %-84s | %10.0f us |\n", what.c_str(), us); }

// The glyph written through its own dots at Write, each stroke one press.
void written_at_write(const std::string& screen, const std::string& label)
{
    std::vector<double> moves, lifts, last;
    for (int r = 0; r < runs; ++r) {
        rig g;
        if (!g.w->load_now(screen))
            throw std::runtime_error("no screen " + screen);
        g.frame();
        g.press("Buttons/Level_Write");
        const auto* path = g.e("Trace_Path").get<glyph_path>();
        if (!path)
            throw std::runtime_error("no glyph_path on " + screen);
        const auto strokes = path->shape();
        for (std::size_t s = 0; s < strokes.size(); ++s) {
            const auto& stroke = strokes[s];
            g.down(stroke.front().at);
            for (std::size_t k = 1; k < stroke.size(); ++k)
                moves.push_back(g.move(stroke[k].at));
            if (s + 1 < strokes.size()) {
                lifts.push_back(g.up());
            } else {
                const double lift = g.up();
                last.push_back(std::max(lift, g.costliest(verdict_frames)));
            }
        }
        if (g.w->prefs().record().completions().size() != 1)
            throw std::runtime_error("the writing of " + screen + " at Write was not completed");
    }
    row(label + ": a frame while the finger writes", median(moves));
    if (!lifts.empty())
        row(label + ": the frame of a lift (the stroke judged)", median(lifts));
    row(label + ": the costliest frame from the last lift to the verdict", median(last));
}

// The combined letter written on the black board from its own form, then the tick.
void board_tick(const writing::checker_on_demand& letters, const writing::letter_forms& forms, int number)
{
    const std::string name = combined_letter_name(number);
    const writing::letter_form* form = forms.find(name);
    if (!form)
        throw std::runtime_error("no letter form " + name);
    std::vector<double> ticks;
    for (int r = 0; r < runs; ++r) {
        rig g(&letters);
        g.prefs.set_int("UyirMei", number);
        if (!g.w->load_now("uyir_mei_general"))
            throw std::runtime_error("no screen uyir_mei_general");
        g.frame();
        g.press("Buttons/Board");
        g.frame();
        constexpr vec2 centre{0.3f, -0.2f};
        constexpr float side = 7;
        int begin = 0;
        for (int end : form->chain_ends) {
            for (int k = begin; k < end; ++k) {
                const vec2 u = form->points[static_cast<std::size_t>(k)];
                const vec2 p{centre.x + (u.x - 0.5f) * side, centre.y + (u.y - 0.5f) * side};
                k == begin ? g.down(p) : g.move(p);
            }
            g.up();
            begin = end;
        }
        // The check runs on the tick's release; the celebration or the hint in the frames after.
        const auto tick = g.e("Buttons/Board_Check").world_position();
        const double down = g.down({tick.x, tick.y});
        const double up = g.up();
        ticks.push_back(std::max({down, up, g.costliest(verdict_frames)}));
        const auto* check = g.e("Board_Check").get<board_check>();
        if (!check || check->verdict != writing::verdict::accepted)
            throw std::runtime_error("the board did not accept " + name);
    }
    row("board tick, " + name + " (letter " + std::to_string(number) + "): the costliest frame to the verdict",
        median(ticks));
}

void header()
{
    const std::string commit = bench::short_commit(BRAM_SOURCE_DIR);
    const double load = bench::machine_load().one;
    std::printf("commit %s; %u cores; load average %.2f; medians of %d runs (the board's first use, which reads the "
                "letter forms, is outside the timed frames)\n\n",
        commit.c_str(), std::thread::hardware_concurrency(), load, runs);
    std::printf("| %-84s | %13s |\n|%s|%s|\n", "what", "figure", std::string(86, '-').c_str(), std::string(15, '-').c_str());
}

}

int main()
{
    try {
        header();
        written_at_write("English_1", "free writing, A at Write");
        written_at_write("Tamil_3", "free writing, Tamil_3 at Write");
        written_at_write("Shape_10", "free writing, the star at Write");
        const std::string forms_path = std::string(BRAM_CONTENT_DIR) + "/writing/skeletons.json";
        writing::checker_on_demand letters(forms_path);
        std::string why;
        if (!letters.get(why))
            throw std::runtime_error("the letter forms: " + why);
        auto forms = writing::letter_forms::load(forms_path);
        if (!forms)
            throw std::runtime_error(forms.message());
        for (int number : {1, 10, 216})
            board_tick(letters, *forms, number);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "check_frames: %s\n", e.what());
        return 1;
    }
    return 0;
}
