// perf_table: one command that measures the figures of docs/performance.md
// and prints them as a table. Run it from a Release or RelWithDebInfo build.
#include "app/headless_world.h"
#include "bench/machine_note.h"
#include "board/multiple_lines.h"
#include "engine/builtins.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "navigation/screen_catalogue.h"
#include "tracing/glyph_tracer.h"
#include "tracing/trace_controller.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <cstring>
#include <thread>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace bram;
using clock_type = std::chrono::steady_clock;

// Each measurement builds its own world with the content's screens registered, so its loads and
// settings do not carry over into another section.
struct rig : headless_world {
    rig() { library.add_directory(std::string(BRAM_CONTENT_DIR) + "/screens"); }
};

// Times every run on its own and sorts the times: with 9 runs it returns t[4]. An even count gives
// the upper of the two middle values, and `runs` must be at least 1.
template <typename F> double median_us(int runs, F&& f)
{
    std::vector<double> t;
    for (int i = 0; i < runs; ++i) {
        auto a = clock_type::now();
        f();
        // The clock is read before push_back starts, so growing the vector is not timed.
        t.push_back(std::chrono::duration<double, std::micro>(clock_type::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Median cost of one call of f, timed over batches.
template <typename F> double per_call_ns(int batch, F&& f)
{
    // Timing whole batches spreads the cost of the clock reads. A median batch of 2500 us for 1000
    // calls gives 2500 * 1000 / 1000 = 2500 ns a call.
    return median_us(15, [&] {
        for (int i = 0; i < batch; ++i)
            f();
    }) * 1000.0 / batch;
}

// The widths 58 and 24 match the heading printed in main, whose rules of 60 and 26 dashes add the
// two spaces around each cell.
void row(const char* what, const std::string& figure) { std::printf("| %-58s | %24s |\n", what, figure.c_str()); }
std::string fmt(const char* f, double v)
{
    // `f` must hold exactly one floating-point conversion; text beyond 63 characters is cut.
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

void screen_loads()
{
    rig r;
    std::vector<std::pair<double, std::string>> t;
    for (const auto& name : screen_catalogue())
        t.emplace_back(median_us(9, [&] { r.w->load_now(name); }), name);
    // Pairs sort by time first, so the middle entry is the median screen and the last one the
    // slowest to load.
    std::sort(t.begin(), t.end());
    row("load a screen: median of the 115", fmt("%.0f us", t[t.size() / 2].first));
    row(("load a screen: largest (" + t.back().second + ")").c_str(), fmt("%.0f us", t.back().first));
}

void frames()
{
    struct kind {
        const char* label;
        const char* screen;
    };
    for (auto k : {kind{"frame, idle: glyph screen (English_1)", "English_1"}, kind{"frame, idle: main menu", "Intro"},
             kind{"frame, idle: combined-letter browser", "uyir_mei_all"}, kind{"frame, idle: letter screen", "uyir_mei_general"},
             kind{"frame, idle: drawing board", "BlackBoard"}, kind{"frame, idle: largest glyph (Tamil_12)", "Tamil_12"}}) {
        rig r;
        // Set before the load, because components such as board_check read this number when they
        // start.
        r.prefs.set_int("UyirMei", 1);
        r.w->load_now(k.screen);
        row(k.label, fmt("%.2f us", per_call_ns(1000, [&] { r.w->step({}); }) / 1000));
    }
    rig r;
    r.w->load_now("English_1");
    float x = 0;
    row("frame, finger moving over a glyph screen", fmt("%.2f us", per_call_ns(1000, [&] {
        // The finger moves 9 along x each frame, up to 1503, and then returns to 0, so no two
        // frames in a row have the same position.
        x = x > 1500 ? 0 : x + 9;
        r.w->step({{{pointer_event::move, {x, 420}}}});
    }) / 1000));
}

void largest_glyph_touch()
{
    rig r;
    r.w->load_now("Tamil_12");
    auto* ctl = dynamic_cast<trace_controller*>(r.w->entities().find_path("Game_Manager")->find_component("cmn"));
    entity& prev = *r.w->entities().find_path("Glyph/Dots/dot_19");
    entity& dot = *r.w->entities().find_path("Glyph/Dots/dot_20");
    dynamic_cast<glyph_tracer*>(prev.find_component("tamil_12_init"))->enabled = true;
    auto* t = dynamic_cast<glyph_tracer*>(dot.find_component("tamil_12_init"));
    row("down_fun, accepted, on the largest glyph (62 dots)", fmt("%.0f ns", per_call_ns(10000, [&] {
        // Both flags are put back before each call, so that every call starts from the same
        // values; these two writes are part of the figure.
        t->enabled = false;
        ctl->touch_enabled = true;
        t->down_fun();
    })));
}

// A frame while drawing, with the board already holding `lines` lines of `points` points.
double drawing_frame_us(int lines, int points)
{
    rig r;
    r.w->load_now("BlackBoard");
    auto& drawer = *r.w->entities().find_path("Line_Drawer")->get<multiple_lines>();
    // Pointer events carry screen positions, so the world's origin is converted first.
    vec2 at = r.w->view().world_to_screen({0, 0});
    for (int l = 0; l < lines; ++l) {
        r.w->step({{{pointer_event::down, at}}});
        // Points are added directly instead of by stepping a frame for each. The loop needs the
        // count to grow with each call, and to start again below `points` for each new line.
        while (drawer.number_of_points < points)
            drawer.touch_space_handle();
        r.w->step({{{pointer_event::up, at}}});
    }
    // This press is never lifted, so the timed frames all run with the pointer down, on top of the
    // lines already there.
    r.w->step({{{pointer_event::down, at}}});
    return per_call_ns(200, [&] { r.w->step({}); }) / 1000;
}

void board()
{
    row("drawing frame, empty board", fmt("%.2f us", drawing_frame_us(0, 0)));
    // 10 minutes at 60 points a second is 36,000; the next row splits the same total into 100
    // lines, and the one after doubles it to 72,000.
    row("drawing frame, 10 min of drawing in 1 line (36,000 points)", fmt("%.2f us", drawing_frame_us(1, 36000)));
    row("drawing frame, 10 min in 100 lines of 360 points", fmt("%.2f us", drawing_frame_us(100, 360)));
    row("drawing frame, twice the lines (200 of 360 points)", fmt("%.2f us", drawing_frame_us(200, 360)));
    row("memory of a drawn point", fmt("%.0f bytes", static_cast<double>(sizeof(vec3))));
}

// Runs the binary; returns wall time in ms and peak resident memory in KiB.
std::pair<double, long> run_binary(const std::string& args, const char* env = nullptr)
{
    auto a = clock_type::now();
    pid_t pid = fork();
    if (pid == 0) {
        // Set in the child only, leaving this program's environment as it was.
        if (env)
            putenv(const_cast<char*>(env));
        std::string cmd = std::string(BRAM_APP_PATH) + " " + args + " >/dev/null 2>&1";
        execl("/bin/sh", "sh", "-c", cmd.c_str(), nullptr);
        // Reached only when execl fails. _exit leaves the copied stdio buffer unflushed, so rows
        // waiting in it are not printed twice, and 127 makes the parent report {-1, -1}.
        _exit(127);
    }
    int status = 0;
    struct rusage use {};
    // wait4 reports the usage of this one child, where getrusage would merge all the runs so far.
    wait4(pid, &status, 0, &use);
    double ms = std::chrono::duration<double, std::milli>(clock_type::now() - a).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {-1, -1};
    return {ms, use.ru_maxrss};
}

void process()
{
    std::string script = "/tmp/bram-perf-" + std::to_string(::getpid()) + ".txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the first run reads it.
    std::ofstream(script) << "frames 1\n";
    std::vector<double> times;
    long rss = 0;
    for (int i = 0; i < 7; ++i) {
        auto [ms, kb] = run_binary("--headless --script " + script);
        times.push_back(ms);
        rss = kb;
    }
    std::sort(times.begin(), times.end());
    row("start-up to first frame, headless (whole process)", fmt("%.1f ms", times[3]));
    row("resident memory, headless, after start-up", fmt("%.1f MiB", rss / 1024.0));
    std::remove(script.c_str());
}

}

// What the figures were taken on: the commit, the machine's cores and its load, the runs behind each figure.
void header()
{
    // Read before any measurement, so that the load shown is not the benchmark's own.
    const auto load = bench::machine_load();
    std::printf("commit %s; %u cores; load average %.2f %.2f %.2f\n", bench::short_commit(BRAM_SOURCE_DIR).c_str(),
        std::thread::hardware_concurrency(), load.one, load.five, load.fifteen);
    // These counts are written by hand and must follow the ones passed to median_us and
    // per_call_ns, and the loop in process.
    std::printf("medians: of 9 loads of each screen, of 15 batches of 1000 frames (200 for the board, 10000 touches),"
                " of 7 runs of the binary\n\n");
}

int main()
{
    header();
    std::printf("| %-58s | %24s |\n|%s|%s|\n", "what", "figure", std::string(60, '-').c_str(), std::string(26, '-').c_str());
    screen_loads();
    frames();
    largest_glyph_touch();
    board();
    process();
    std::printf("\nDesktop figures (window, idle CPU, frame render): bash bench/desktop_measure.sh\n");
    return 0;
}
