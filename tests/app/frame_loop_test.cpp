// The frame loop over a backend that records what it is asked: one pass per
// call, the waits it asks for, the pulse catch-up and how a run ends.
#include "app/application.h"
#include "app/frame_loop.h"
#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "tracing/show_me.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>

namespace bram {
namespace {

namespace fs = std::filesystem;

// The tests set the plain fields to choose the backend's answers and read the counters afterwards.
// Time stands still unless a test or wait() moves clock, so every wait the loop asks for can be
// checked exactly.
struct fake_backend final : backend {
    void open_url(const std::string&) override {}
    bool set_clipboard(const std::string&) override { return false; }
    // Hands over at most one queued sample per poll, so a down and its up arrive in separate
    // passes. When scripted is true the queue is left alone.
    void poll(bool scripted) override
    {
        ++polls;
        if (!scripted && !queued.empty()) {
            pending.pointer.push_back(queued.front());
            queued.pop_front();
        }
    }
    bool quit_asked() const override { return quit; }
    int stop_signal() const override { return signal; }
    // std::exchange leaves pending empty, so a sample is given out once and input_pending() turns
    // false afterwards.
    frame_input take_input() override { return std::exchange(pending, {}); }
    // Looks at pending only: samples still in queued don't count until a poll moves them over.
    bool input_pending() const override { return !pending.pointer.empty(); }
    bool input_held() const override { return false; }
    void after_step(world&) override { ++steps; }
    bool animating(const world&) const override { return moving; }
    bool only_pulse(const world&) const override { return pulsing; }
    // dirty starts true and present() clears it, so a single present is asked for unless a test
    // sets it again.
    bool needs_present() const override { return dirty; }
    void present(const world&) override
    {
        ++presents;
        dirty = false;
    }
    result<void> capture(world&, const std::string& file) override
    {
        captures.push_back(file);
        return {};
    }
    double now() const override { return clock; }
    void wait(double seconds, wait_reason) override { clock += seconds; }

    std::deque<pointer_sample> queued;
    frame_input pending;
    double clock = 100;
    bool quit = false, moving = false, pulsing = false, dirty = true;
    int signal = 0, polls = 0, steps = 0, presents = 0;
    std::vector<std::string> captures;
};

// Members are destroyed in reverse order: the loop first, then the application, then the backend.
// The loop works on the other two by reference, so keep loop declared last.
struct loop_rig {
    explicit loop_rig(std::optional<std::string> script_text = std::nullopt)
    {
        o.headless = true;
        o.ads = ads_mode::off;
        o.content_dir = BRAM_CONTENT_DIR;
        o.dump = (dir / "end.json").string();
        fs::create_directories(dir);
        app = std::make_unique<application>(o);
        std::optional<std::vector<script_command>> script;
        // Without text the optional stays empty, which is not the same as an empty script: it
        // gives the loop that takes the queued pointer samples.
        if (script_text)
            script = parse_script(*script_text, "test").take();
        loop = std::make_unique<frame_loop>(*app, b, std::move(script));
    }
    ~loop_rig() { fs::remove_all(dir); }
    long frame() { return app->w().frame(); }

    // The name holds only the process id, so all rigs in one process share this directory. One rig
    // must be gone before the next is built, or its destructor would delete the other's files.
    fs::path dir = fs::temp_directory_path() / ("bram-loop-" + std::to_string(::getpid()));
    app_options o;
    fake_backend b;
    std::unique_ptr<application> app;
    std::unique_ptr<frame_loop> loop;
};

TEST(frame_loop, a_script_runs_one_frame_a_pass_then_one_more_and_the_dump)
{
    loop_rig r("frames 3\nscreenshot shot.png\nframes 1\n");
    int passes = 0;
    while (r.loop->step_once()) {
        ++passes;
        EXPECT_EQ(r.loop->wait_why(), wait_reason::pace);
        EXPECT_LE(r.loop->wait_seconds(), frame_loop::frame_seconds + 1e-9) << "a paced frame, never more";
        // The test plays the part of the waiting caller: it moves the clock by the wait the loop
        // asked for.
        r.b.clock += r.loop->wait_seconds();
    }
    // Four passes return true, for 3 + 1 scripted frames. The fifth call makes the extra frame and
    // returns false, so it isn't counted here, though it brings frame() and steps to 5.
    EXPECT_EQ(passes, 4);
    EXPECT_EQ(r.frame(), 5) << "the script's four frames and one more";
    EXPECT_EQ(r.b.steps, 5);
    EXPECT_EQ(r.b.captures, (std::vector<std::string>{"shot.png"}));
    EXPECT_EQ(r.loop->exit_code(), 0);
    EXPECT_TRUE(fs::exists(r.dir / "end.json"));
    EXPECT_FALSE(r.loop->step_once()) << "an ended run stays ended";
}

TEST(frame_loop, without_a_script_it_waits_for_something_to_happen)
{
    loop_rig r;
    ASSERT_TRUE(r.loop->step_once());
    EXPECT_EQ(r.frame(), 1) << "the first frame starts the screen";
    EXPECT_EQ(r.b.presents, 1);
    ASSERT_TRUE(r.loop->step_once());
    EXPECT_EQ(r.frame(), 1) << "nothing moves: no frame";
    EXPECT_EQ(r.loop->wait_why(), wait_reason::idle);
    EXPECT_DOUBLE_EQ(r.loop->wait_seconds(), 1.0);

    r.b.queued.push_back({pointer_event::down, {800, 500}});
    ASSERT_TRUE(r.loop->step_once());
    EXPECT_EQ(r.frame(), 2) << "a touch makes a frame";
    EXPECT_EQ(r.loop->wait_why(), wait_reason::pace);

    // The clock isn't moved in this test, so these frames come from the passes themselves: 2 + 3 =
    // 5.
    r.b.moving = true;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(r.loop->step_once());
    EXPECT_EQ(r.frame(), 5) << "while something moves every pass makes a frame";
}

// At Starts no dots pulse; a faulty stroke still fades away and its
// demonstration still plays to the end before the loop waits for a touch.
TEST(frame_loop, a_faulty_stroke_fades_and_its_demonstration_ends_before_the_loop_idles)
{
    loop_rig r;
    // The rig's constructor has already built an application from the old options, so another
    // screen needs a new application and a new loop bound to it.
    r.o.screen = "English_1";
    r.app = std::make_unique<application>(r.o);
    r.loop = std::make_unique<frame_loop>(*r.app, r.b, std::nullopt);
    ASSERT_TRUE(r.loop->step_once());
    world& w = r.app->w();
    // Pointer samples are in screen coordinates, so an entity's world position has to go through
    // the view first.
    auto screen_at = [&](const std::string& path) {
        const vec3 p = w.entities().find_path(path)->world_position();
        return w.view().world_to_screen({p.x, p.y});
    };
    const vec2 button = screen_at("Buttons/Level_Starts");
    // With the tap's two samples, the eight dots and the final up, the queue holds 11 samples,
    // played one per poll. The stroke goes down on dot_8 and moves through dot_7 to dot_1.
    r.b.queued = {{pointer_event::down, button}, {pointer_event::up, button}};
    // The left leg of the A from its foot up: backwards.
    for (int k = 8; k >= 1; --k)
        r.b.queued.push_back({k == 8 ? pointer_event::down : pointer_event::move,
            screen_at("Glyph/Dots/dot_" + std::to_string(k))});
    r.b.queued.push_back({pointer_event::up, screen_at("Glyph/Dots/dot_1")});
    int passes = 0;
    // The limit of 100 keeps a loop that stops polling from hanging the test.
    while (!r.b.queued.empty() && passes < 100) {
        ASSERT_TRUE(r.loop->step_once());
        ++passes;
    }
    entity& line = *w.entities().find_path("Writing/Parts/Ink/Line_1");
    ASSERT_FALSE(line.get<line_renderer>()->positions.empty()) << "the faulty stroke is still there, fading";
    // Passes as the desktop makes them, each waiting what the loop asks, until it waits for a touch.
    for (passes = 0; r.loop->wait_why() != wait_reason::idle && passes < 1000; ++passes) {
        // moving and pulsing stay false in this test, so it isn't the backend's answer that keeps
        // the loop from idling during the fade and the demonstration.
        r.b.clock += r.loop->wait_seconds();
        ASSERT_TRUE(r.loop->step_once());
    }
    // The passes above also stop at 1000, so this check tells a loop that went idle from one that
    // ran out of passes.
    EXPECT_EQ(r.loop->wait_why(), wait_reason::idle);
    EXPECT_TRUE(line.get<line_renderer>()->positions.empty());
    EXPECT_FALSE(w.entities().find_path("Show_Me")->get<show_me>()->playing());
}

TEST(frame_loop, a_pulse_wait_catches_up_the_frames_that_passed)
{
    struct wake {
        double fraction; // of the asked wait that passed before the pass
        const char* what;
    };
    for (wake k : {wake{1.0, "the whole wait"}, wake{0.0, "woken at once"}, wake{0.5, "woken half way"}}) {
        SCOPED_TRACE(k.what);
        loop_rig r;
        ASSERT_TRUE(r.loop->step_once());
        // Both flags are needed: with moving alone every pass makes a frame, while pulsing as well
        // lets the loop sleep until the pulse's next step.
        r.b.moving = r.b.pulsing = true;
        const long before = r.frame();
        ASSERT_TRUE(r.loop->step_once());
        ASSERT_EQ(r.loop->wait_why(), wait_reason::pulse);
        EXPECT_EQ(r.frame(), before) << "no frame before the pulse's next step";
        const int frames = static_cast<int>(std::lround(r.loop->wait_seconds() / frame_loop::frame_seconds));
        // With a wait of no frames the three cases would all be the same and prove nothing.
        ASSERT_GT(frames, 0);
        // The cast rounds down to whole frames. If the wait were 5 frames, half of it would give 2
        // passed, and the next pass should end at before + 3.
        const int passed = static_cast<int>(k.fraction * frames);
        // The extra microsecond keeps floating-point rounding from leaving the clock just short of
        // the last whole frame.
        r.b.clock += passed * frame_loop::frame_seconds + 1e-6;
        ASSERT_TRUE(r.loop->step_once());
        EXPECT_EQ(r.frame(), before + passed + 1) << "the frames that passed, then the pass's own";
    }
}

TEST(frame_loop, a_closed_window_ends_with_the_dump_a_signal_without_it)
{
    {
        loop_rig r("frames 100\n");
        ASSERT_TRUE(r.loop->step_once());
        r.b.quit = true;
        EXPECT_FALSE(r.loop->step_once());
        EXPECT_EQ(r.frame(), 1) << "no frame after the window closed";
        EXPECT_EQ(r.loop->exit_code(), 0);
        EXPECT_TRUE(fs::exists(r.dir / "end.json"));
    }
    {
        // The first rig's scope has closed and its directory is gone, so an end.json found below
        // could only come from this run.
        loop_rig r("frames 100\n");
        ASSERT_TRUE(r.loop->step_once());
        r.b.signal = 15;
        // Both are set to show that the signal wins over the closed window: the exit code is 128 +
        // 15 = 143 instead of 0, and no dump is written.
        r.b.quit = true;
        EXPECT_FALSE(r.loop->step_once());
        EXPECT_EQ(r.loop->exit_code(), 128 + 15);
        EXPECT_FALSE(fs::exists(r.dir / "end.json"));
        EXPECT_TRUE(r.app->log().contains("headless run stopped by signal 15"));
    }
}

}
}
