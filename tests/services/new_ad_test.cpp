// The interstitial scheduler: counting starts in "val", the request 0.2 s
// after the third start, showing only loaded ads, the 60 s wait after a
// close, failed loads, late close events, and which navigation shows one.
#include "glyphs/glyph_tables.h"
#include "services/new_ad.h"
#include "tests/services/services_world.h"
#include "tests/support/trace_fixture.h"
#include "tracing/ad_hooks.h"

#include <gtest/gtest.h>
#include <thread>

namespace bram::testing {
namespace {

// A world with a scheduler, and the steps that lead it from state to state.
struct scheduler {
    // With false the SDK is left uninitialised, which the failed-load test uses to make a load
    // fail.
    explicit scheduler(bool initialise = true) : t(initialise) {}
    // A new scheduler on a new Audio_Manager, started as a screen starts.
    new_ad& start(bool ads_enabled)
    {
        entity& e = t.w->create_entity("Audio_Manager");
        auto& s = t.w->add_component<new_ad>(e, "new_ad");
        // Set before begin_screen, which starts the component and with it the count in "val".
        s.ads_enabled = ads_enabled;
        t.w->begin_screen("Test");
        return s;
    }
    // A third start whose interstitial has been asked for.
    new_ad& requested()
    {
        // The start adds one, so 2 becomes 3, the first count that leads to a request. The 0.2 s
        // wait then covers the delay before the ad is created.
        t.prefs.set_int("val", 2);
        new_ad& s = start(true);
        t.wait(0.2);
        EXPECT_EQ(t.ad_creates(), 1);
        return s;
    }
    new_ad& loaded()
    {
        new_ad& s = requested();
        // finish_load only queues the SDK's event. The frame after it polls the SDK, and the ad
        // counts as loaded from then on.
        t.ads.finish_load(t.ads.last());
        t.frame();
        EXPECT_TRUE(s.interstitial()->is_loaded());
        return s;
    }
    // What home and back do after requesting their screen.
    void game_over()
    {
        t.w->dispatch(nullptr, "interstitial hook", [&] { interstitial_hook(*t.w); });
    }
    // Returns a shared pointer, so a test can still raise a close on the ad after the scheduler
    // has replaced it or is gone.
    std::shared_ptr<interstitial_ad> shown()
    {
        loaded();
        game_over();
        EXPECT_EQ(t.ad_shows(), 1);
        return t.ads.last();
    }
    // Finds the scheduler by name for the stray-close cases, which get only the fixture. Both the
    // entity and the component must still exist.
    new_ad& the_scheduler()
    {
        return *dynamic_cast<new_ad*>(t.w->entities().find_by_name("Audio_Manager")->find_component("new_ad"));
    }

    services_world t;
};

TEST(scheduler, the_first_two_starts_count_and_the_third_asks_for_an_interstitial_0_2_s_later)
{
    scheduler f;
    auto& t = f.t;
    f.start(true);
    EXPECT_EQ(t.prefs.get_int("val"), 1);
    f.start(true);
    EXPECT_EQ(t.prefs.get_int("val"), 2);
    // One second is five times the request delay, so a request wrongly made by the first two
    // starts would have appeared.
    t.wait(1);
    EXPECT_EQ(t.ad_creates(), 0);

    f.start(true);
    EXPECT_EQ(t.prefs.get_int("val"), 3);
    // 11 frames are 11/60 = 0.183 s, and the next one makes 12/60 = 0.2 s, so the request is
    // pinned to a single frame.
    t.frames(11);
    EXPECT_EQ(t.ad_creates(), 0) << "0.183 s after the start";
    t.frame();
    ASSERT_EQ(t.ad_creates(), 1) << "0.2 s after the start";
    auto ad = t.calls("ad");
    ASSERT_GE(ad.size(), 3u);
    // Compares just the last three records, as the SDK's initialisation is recorded under the same
    // kind. The size check above keeps end() - 3 in range.
    EXPECT_EQ(std::vector<std::string>(ad.end() - 3, ad.end()),
        (std::vector<std::string>{std::string("create ") + test_ad_unit, "request", "load"}));
    t.wait(5);
    EXPECT_EQ(t.ad_creates(), 1) << "one request per start";
}

TEST(scheduler, a_start_asks_for_an_ad_only_from_the_third_and_only_with_ad_bool_set)
{
    struct start_case {
        int stored;
        bool ads_enabled;
        int stored_after;
        bool requests;
    };
    // The count goes up on each start, whether or not ads are enabled. A request needs the new
    // count to be at least 3 and the flag set: 2 with the flag clear is stored as 3 but asks for
    // nothing, and -7 merely becomes -6.
    const start_case cases[] = {
        {0, true, 1, false},
        {1, true, 2, false},
        {2, false, 3, false},
        {2, true, 3, true},
        {41, false, 42, false},
        {41, true, 42, true},
        {-7, true, -6, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("val " + std::to_string(c.stored) + (c.ads_enabled ? ", ad_bool set" : ", ad_bool clear"));
        scheduler f;
        f.t.prefs.set_int("val", c.stored);
        f.start(c.ads_enabled);
        EXPECT_EQ(f.t.prefs.get_int("val"), c.stored_after);
        f.t.wait(1);
        EXPECT_EQ(f.t.ad_creates(), c.requests ? 1 : 0);
    }
}

TEST(scheduler, game_over_shows_the_interstitial_only_once_the_sdk_has_delivered_the_load)
{
    scheduler f;
    auto& t = f.t;
    new_ad& s = f.requested();
    f.game_over();
    EXPECT_EQ(t.ad_shows(), 0) << "while loading";

    // The load is finished on the SDK's side but no frame has run, so the ad still reports itself
    // as not loaded and the hook shows nothing.
    t.ads.finish_load(t.ads.last());
    f.game_over();
    EXPECT_EQ(t.ad_shows(), 0) << "the SDK's event waits for the frame's poll";

    t.frame();
    f.game_over();
    EXPECT_EQ(t.ad_shows(), 1);
    EXPECT_TRUE(s.interstitial()->showing());
    f.game_over();
    EXPECT_EQ(t.ad_shows(), 1) << "a shown ad is no longer loaded";
}

TEST(scheduler, after_a_close_nothing_shows_and_the_next_request_comes_60_s_later)
{
    scheduler f;
    auto& t = f.t;
    auto first = f.shown();
    t.ads.close(first);
    t.frame();
    EXPECT_EQ(t.count("ad", "closed"), 1);

    // The waits of 30, 29.9 and 0.1 s add up to the 60 s. Splitting them tests a game over in the
    // middle and shows that no request comes early.
    t.wait(30);
    f.game_over();
    EXPECT_EQ(t.ad_shows(), 1) << "nothing to show while waiting";
    t.wait(29.9);
    EXPECT_EQ(t.ad_creates(), 1);
    t.wait(0.1);
    ASSERT_EQ(t.ad_creates(), 2) << "60 s after the close";
    auto second = t.ads.last();
    EXPECT_NE(second, first);

    f.game_over();
    EXPECT_EQ(t.ad_shows(), 1) << "the new one is still loading";
    t.ads.finish_load(second);
    t.frame();
    f.game_over();
    EXPECT_EQ(t.ad_shows(), 2);
    // Twice the wait passes while the second ad is showing. The timer is started by a close and
    // not by a show, so no third ad is created.
    t.wait(120);
    EXPECT_EQ(t.ad_creates(), 2) << "the next request waits for the next close";
}

TEST(scheduler, a_failed_load_is_logged_and_never_retried)
{
    struct failure {
        const char* name;
        bool initialised;
        bool sdk_throws;
        const char* reported; // the SDK's reason, raised after the request; null: none
        const char* logged;
    };
    const failure cases[] = {
        {"the SDK reports no fill", true, false, "no fill", "no fill"},
        {"the SDK throws from its load", true, true, nullptr, "scripted SDK failure"},
        {"the SDK was never initialised", false, false, nullptr, "not initialised"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scheduler f(c.initialised);
        // Must be set before requested(), since the load is called inside it.
        f.t.ads.throw_on_load = c.sdk_throws;
        // The ad is created in all three cases, as requested() itself checks. They differ in when
        // and how its load fails.
        new_ad& s = f.requested();
        if (c.reported)
            f.t.ads.fail_load(f.t.ads.last(), c.reported);
        f.t.frame();
        EXPECT_TRUE(f.t.log.contains("ad load failed")) << "logged as the SDK reported it";
        EXPECT_TRUE(f.t.log.contains(c.logged));

        // 120 s is twice the wait after a close, so a retry on that timer would be seen.
        f.t.wait(120);
        EXPECT_EQ(f.t.ad_creates(), 1) << "not retried";
        f.game_over();
        EXPECT_EQ(f.t.ad_shows(), 0);
        EXPECT_FALSE(s.interstitial()->is_loaded());
    }
}

TEST(scheduler, late_and_stray_close_events_change_nothing)
{
    using raise_fn = std::function<void(scheduler&, const std::shared_ptr<interstitial_ad>&)>;
    struct stray {
        const char* name;
        bool shown_first;
        raise_fn raise;
        int closed_records;          // closes the SDK accepted
        std::size_t next_ad_pending; // "next_ad_ready" calls scheduled
    };
    // The first three cases close an ad the scheduler has given up, and the last two check
    // repeated and unfounded closes. A close the SDK accepts is recorded even if no scheduler acts
    // on it, so the two expected numbers can differ.
    const stray cases[] = {
        {"the ad was destroyed first", true,
            [](scheduler& f, const auto& ad) {
                // remodeAD destroys the ad, so the SDK accepts no close for it and nothing is
                // recorded.
                f.t.w->call_operation(f.the_scheduler(), "remodeAD");
                f.t.ads.close(ad);
            },
            0, 0},
        {"the ad was replaced while it showed", true,
            [](scheduler& f, const auto& ad) {
                // The old ad is still on show and its close is accepted, but it is no longer the
                // scheduler's current ad, so no wait begins.
                f.t.w->call_operation(f.the_scheduler(), "RequestInterstitial");
                f.t.ads.close(ad);
            },
            1, 0},
        {"the scheduler's entity is gone", true,
            [](scheduler& f, const auto& ad) {
                // Marking does not remove the entity at once. The frame carries that out, so the
                // close arrives after the scheduler is gone.
                f.t.w->entities().mark_for_destroy(*f.t.w->entities().find_by_name("Audio_Manager"));
                f.t.frame();
                f.t.ads.close(ad);
            },
            1, 0},
        {"the close comes twice", true,
            [](scheduler& f, const auto& ad) {
                // Both closes come before the frame's poll. One is recorded and one wait begins,
                // so a doubled event cannot lead to two requests.
                f.t.ads.close(ad);
                f.t.ads.close(ad);
            },
            1, 1},
        {"the ad was never shown", false, [](scheduler& f, const auto& ad) { f.t.ads.close(ad); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scheduler f;
        std::shared_ptr<interstitial_ad> ad;
        if (c.shown_first) {
            ad = f.shown();
        } else {
            f.loaded();
            ad = f.t.ads.last();
        }
        c.raise(f, ad);
        f.t.frame();
        EXPECT_EQ(f.t.count("ad", "closed"), c.closed_records);
        EXPECT_EQ(f.t.w->scheduler().pending_calls(), c.next_ad_pending);
        // Taken as a base because the replacement case has already created a second ad. 61 s is
        // just past the wait, so only the case with a pending call adds one.
        int before_wait = f.t.ad_creates();
        f.t.wait(61);
        EXPECT_EQ(f.t.ad_creates(), before_wait + static_cast<int>(c.next_ad_pending));
    }
}

TEST(scheduler, a_close_raised_on_another_thread_is_handled_at_the_next_frame_on_the_main_thread)
{
    scheduler f;
    auto& t = f.t;
    auto ad = f.shown();
    std::thread::id handled_on;
    // Notes the thread on which handlers run. A default thread id equals no running thread, so it
    // also shows that no handler has run yet.
    ad->add_closed_handler([&](interstitial_ad&, const ad_event_args&) { handled_on = std::this_thread::get_id(); });
    std::thread sdk_thread([&] { t.ads.close(ad); });
    // Joining first leaves the queued event as the only thing carried from the SDK's thread to the
    // frame.
    sdk_thread.join();
    EXPECT_EQ(t.w->scheduler().pending_calls(), 0u) << "not yet delivered";
    EXPECT_EQ(handled_on, std::thread::id());
    t.frame();
    EXPECT_EQ(t.w->scheduler().pending_calls(), 1u) << "next_ad_ready scheduled";
    EXPECT_EQ(handled_on, std::this_thread::get_id());
}

TEST(scheduler, without_an_sdk_a_request_ends_with_a_log_line)
{
    scheduler f;
    // Cleared before the start. The stored 5 becomes 6, which is enough for a request, so it is
    // the absent SDK that stops it.
    f.t.config.ads = nullptr;
    f.t.prefs.set_int("val", 5);
    new_ad& s = f.start(true);
    f.t.wait(0.5);
    EXPECT_TRUE(f.t.log.contains("no ad SDK is configured"));
    f.game_over();
    EXPECT_EQ(s.interstitial(), nullptr);
}

// A trace screen, whose Audio_Manager carries the scheduler, with its first
// interstitial loaded; every screen its buttons and back key lead to exists.
struct navigation_with_ads {
    navigation_with_ads()
    {
        // The target screens are empty because the tests check only which one becomes current. The
        // missing Audio_Manager also lets the last test see the first one carried over.
        for (const char* name : {"Intro", "English_All", "English_small_all", "English_1", "English_3"})
            t.library.add_text(name, R"({"entities": []})");
        const glyph_row* row = find_glyph_row("english_2_init");
        // The shared layout's Audio_Manager carries the scheduler.
        t.library.add_text("English_2", trace_fixture(*row).dump());
        // Set before the screen loads, since loading it starts the scheduler and makes the count
        // 3.
        t.prefs.set_int("val", 2);
        EXPECT_TRUE(t.w->load_now("English_2"));
        t.wait(0.2);
        EXPECT_EQ(t.ad_creates(), 1);
        t.ads.finish_load(t.ads.last());
        t.frame();
        EXPECT_TRUE(t.ads.last()->is_loaded());
    }
    component& controller() { return t.w->entities().find_by_name("Game_Manager")->require_component("english_cmn"); }

    services_world t;
};

TEST(navigation_with_ads, only_home_and_back_buttons_show_the_loaded_interstitial)
{
    struct action {
        const char* name;
        const char* op; // empty: the back key
        int arg;
        const char* lands_on;
        bool shows;
    };
    // The two kinds of return differ: the on-screen back button shows the ad, while the back key
    // lands on the same screen without one. For next and previous the argument 2 stands for the
    // present screen, so they lead to English_3 and English_1.
    const action cases[] = {
        {"home", "home_btn_select", 0, "Intro", true},
        {"back", "back_btn_select", 0, "English_All", true},
        {"back to the small letters", "back_small_btn_select", 0, "English_small_all", true},
        {"next", "load_next_scene", 2, "English_3", false},
        {"previous", "load_pre_scene", 2, "English_1", false},
        {"reload", "reload_btn_select", 0, "English_2", false},
        {"back key", "", 0, "English_All", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation_with_ads f;
        // Reloading ends on a screen of the same name, so the name alone cannot prove that
        // anything happened. A new entity id does.
        entity_id before = f.t.w->entities().find_by_name("Game_Manager")->id();
        if (*c.op) {
            component& ctl = f.controller();
            f.t.w->dispatch(&ctl, c.op, [&] { f.t.w->call_operation(ctl, c.op, c.arg); });
            // The operation only requests the screen; the change is made during this frame.
            f.t.frame();
        } else {
            frame_input back;
            back.back_key = true;
            f.t.frame(back);
        }
        EXPECT_EQ(f.t.w->current_screen(), c.lands_on);
        if (std::string(c.lands_on) == "English_2") {
            EXPECT_NE(f.t.w->entities().find_by_name("Game_Manager")->id(), before) << "the screen was loaded again";
        }
        EXPECT_EQ(f.t.ad_shows(), c.shows ? 1 : 0);
        EXPECT_EQ(f.t.ads.last()->showing(), c.shows);
        EXPECT_EQ(f.t.ads.last()->is_loaded(), !c.shows) << "an ad not shown stays ready";
    }
}

TEST(navigation_with_ads, the_scheduler_lives_across_screens_and_starts_once)
{
    navigation_with_ads f;
    auto& t = f.t;
    component& ctl = f.controller();
    t.w->dispatch(&ctl, "home", [&] { t.w->call_operation(ctl, "home_btn_select"); });
    t.frame();
    ASSERT_EQ(t.w->current_screen(), "Intro");
    // 2 was stored and the one start made it 3. A second start on the new screen would have made
    // it 4.
    EXPECT_EQ(t.prefs.get_int("val"), 3) << "the kept Audio_Manager does not start again";
    // The home button has put the ad on show, so this close is accepted and starts the 60 s wait
    // on the new screen.
    t.ads.close(t.ads.last());
    t.frame();
    t.wait(60);
    EXPECT_EQ(t.ad_creates(), 2) << "the wait runs on across the screen change";
}

}
}
