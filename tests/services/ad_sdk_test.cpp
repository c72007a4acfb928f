// The SDK stand-ins: the desktop one's timed load and the frames it needs,
// its panel and close button and the panel's share of the touches, and the
// switched-off one.
#include "engine/component_registry.h"
#include "engine/world.h"
#include "system/ads/ad_panel_router.h"
#include "system/ads/desktop_ad_sdk.h"
#include "system/ads/off_ad_sdk.h"

#include <gtest/gtest.h>

namespace bram {
namespace {

// Every ad made through the rig uses this id, so the panel test can compare shown_unit() and the
// drawn view against one value.
constexpr const char* unit = "unit-1234567890123456/9876543210";

template <typename Sdk> struct sdk_rig {
    sdk_rig()
    {
        sdk.attach(&w);
        sdk.initialise(child_directed_settings{});
    }
    // Steps the world first and then polls, so the SDK is given the time at the end of the step. A
    // frame is 1/60 s here, which makes 90 frames 1.5 s.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            w.step({});
            sdk.poll(w.time());
        }
    }
    std::shared_ptr<interstitial_ad> load()
    {
        auto ad = sdk.create_interstitial(unit);
        ad->load(sdk.build_default_request());
        // The handler captures the rig by pointer, so the rig has to stay in place while the ad
        // can still raise a close. It may be added after load() because close events reach
        // handlers from poll, not from inside load.
        ad->add_closed_handler([this](interstitial_ad&, const ad_event_args&) { ++closes; });
        return ad;
    }

    app_log log;
    component_registry registry;
    memory_prefs prefs;
    Sdk sdk;
    world w{registry, log, prefs};
    int closes = 0;
};

TEST(desktop_ad_sdk, a_load_succeeds_after_one_and_a_half_seconds_of_frame_time)
{
    sdk_rig<desktop_ad_sdk> r;
    // With a start at time zero, a deadline measured from the start of the run would look the same
    // as one measured from the load. These seven frames tell them apart.
    r.frames(7); // loads start mid-run, not at time zero
    EXPECT_FALSE(r.sdk.needs_frames(r.w.time())) << "nothing loads yet";
    auto ad = r.load();
    // 89 frames are 89/60 = 1.483 s, one short of the load time. The single frame that follows
    // makes 90/60 = 1.5 s, so the two checks pin the exact frame.
    r.frames(89);
    EXPECT_FALSE(ad->is_loaded()) << "1.483 s after the load";
    EXPECT_TRUE(r.sdk.needs_frames(r.w.time())) << "the load goes on with frame time";
    r.frames(1);
    EXPECT_TRUE(ad->is_loaded()) << "1.5 s after the load";
    EXPECT_FALSE(r.sdk.showing()) << "loading never puts the panel up";
    EXPECT_TRUE(r.sdk.needs_frames(r.w.time())) << "the app has yet to see it loaded";
    // 97 frames in total are 97/60 = 1.617 s. The SDK keeps asking for frames right after the load
    // completes, and this bounds how long it may go on doing so.
    r.frames(7);
    EXPECT_FALSE(r.sdk.needs_frames(r.w.time())) << "1.617 s after the load";
}

TEST(desktop_ad_sdk, the_panel_shows_until_its_close_button_is_tapped)
{
    struct window {
        float width, height;
    };
    // A landscape, a small portrait and a very large window, since the layout is computed from the
    // size. At 320 wide the button must start right of 160, be at least 48 wide and still end by
    // 320.
    for (window win : {window{1600, 1000}, window{320, 480}, window{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(win.width) + "x" + std::to_string(win.height));
        sdk_rig<desktop_ad_sdk> r;
        auto ad = r.load();
        r.frames(90);
        // A false result hands the tap back to the app. The router test below relies on the same
        // split between the panel's taps and the app's.
        EXPECT_FALSE(r.sdk.tap(10, 10, win.width, win.height)) << "no panel: the tap is the app's";
        EXPECT_FALSE(r.sdk.panel(win.width, win.height)) << "nothing to draw before the show";
        ad->show();
        ASSERT_TRUE(r.sdk.showing());
        EXPECT_EQ(r.sdk.shown_unit(), unit);
        EXPECT_FALSE(ad->is_loaded());

        // layout() needs no SDK object, so the test can work out where the button is without
        // asking the running panel. The reference b points into l, which therefore has to live to
        // the end of the loop body.
        auto l = desktop_ad_sdk::layout(win.width, win.height);
        const panel_rect& b = l.close_button;
        const std::optional<ad_panel_view> drawn = r.sdk.panel(win.width, win.height);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->unit, unit);
        // The drawn button must agree with the layout used for the taps below, or a player would
        // see it in one place and have to press in another.
        EXPECT_EQ(drawn->layout.close_button.x, b.x);
        EXPECT_EQ(drawn->layout.panel.width, win.width);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= win.width && b.y + b.height <= win.height);
        EXPECT_GT(b.x, win.width / 2) << "on the right";
        // Layout y grows downwards, so a small y is near the top edge. The router test has to turn
        // this round for pointer events.
        EXPECT_LT(b.y + b.height, win.height / 2) << "at the top";
        EXPECT_GE(b.width, 48) << "big enough for a small finger";

        // The window's centre lies outside the button, which the checks above place in the right
        // half and the upper half. The tap is consumed yet closes nothing.
        EXPECT_TRUE(r.sdk.tap(win.width / 2, win.height / 2, win.width, win.height)) << "the panel takes every tap";
        EXPECT_TRUE(r.sdk.showing()) << "only the close button closes it";
        EXPECT_TRUE(r.sdk.tap(b.x + b.width / 2, b.y + b.height / 2, win.width, win.height));
        EXPECT_FALSE(r.sdk.showing());
        EXPECT_FALSE(r.sdk.panel(win.width, win.height));
        EXPECT_EQ(r.closes, 0) << "the event waits for the frame's poll";
        r.frames(1);
        EXPECT_EQ(r.closes, 1);
        // An ad is good for one showing. After its close, show() has no effect, and a new ad has
        // to be created and loaded.
        ad->show();
        EXPECT_FALSE(r.sdk.showing()) << "a shown ad does not show again";
    }
}

// Covers an ad on show, one whose load began in the same frame as that one, and one released
// before its load could finish. None of them may raise a close or come up later.
TEST(desktop_ad_sdk, destroying_an_ad_takes_it_away_without_an_event)
{
    sdk_rig<desktop_ad_sdk> r;
    auto shown = r.load();
    auto loading = r.load();
    r.frames(90);
    shown->show();
    auto late = r.load();
    shown->destroy();
    // This drops the test's own reference without calling destroy(), so the polls below run past
    // the end of a load whose owner has gone.
    late.reset(); // the app let go of it while it loaded
    EXPECT_FALSE(r.sdk.showing());
    loading->destroy();
    // 120 frames are 2 s, longer than the 1.5 s a load takes, so a load or close left over from
    // the three ads would have come out by now.
    r.frames(120);
    EXPECT_EQ(r.closes, 0);
    EXPECT_FALSE(loading->is_loaded());
    shown->show();
    EXPECT_FALSE(r.sdk.showing());
}

TEST(off_ad_sdk, every_load_fails_and_is_logged)
{
    sdk_rig<off_ad_sdk> r;
    auto ad = r.load();
    EXPECT_FALSE(r.sdk.needs_frames(r.w.time())) << "nothing loads over frame time";
    r.frames(600);
    EXPECT_FALSE(ad->is_loaded());
    EXPECT_TRUE(r.log.contains("ads are switched off"));
    ad->show();
    EXPECT_EQ(r.closes, 0);
}


TEST(ad_panel_router, the_panel_takes_the_touches_and_the_press_that_closed_it)
{
    app_log log;
    component_registry registry;
    memory_prefs prefs;
    desktop_ad_sdk ads;
    world w{registry, log, prefs};
    // The viewport must match the 1600 by 1000 used for the layout below, as the router gets its
    // window only through the world.
    w.set_viewport(1600, 1000);
    ads.attach(&w);
    ads.initialise(child_directed_settings{});
    auto ad = ads.create_interstitial("unit-1234567890123456/9876543210");
    ad->load(ads.build_default_request());
    for (int i = 0; i < 100; ++i) {
        w.step({});
        ads.poll(w.time());
    }
    ad_panel_router router;
    // The press starts before the panel is up, so the world holds it when the ad appears. Without
    // a release the app would go on believing the finger is down for as long as the panel takes
    // the touches.
    w.step({{{pointer_event::down, {100, 100}}}});
    ASSERT_TRUE(w.input().pointer().held);
    ad->show();
    ASSERT_TRUE(ads.showing());

    // A move goes in and an up comes out: the router replaces the held press's event with a
    // release. Stepping the world with that result then ends the press.
    frame_input in = router.route({{{pointer_event::move, {120, 100}}}}, &ads, w);
    ASSERT_EQ(in.pointer.size(), 1u) << "the app's held press is let go";
    EXPECT_EQ(in.pointer[0].kind, pointer_event::up);
    w.step(in);

    const auto l = desktop_ad_sdk::layout(1600, 1000);
    // Pointer events count y from the bottom and the layout counts it from the top, hence 1000
    // minus the button's centre.
    const vec2 close{l.close_button.x + l.close_button.width / 2, 1000 - (l.close_button.y + l.close_button.height / 2)};
    EXPECT_TRUE(router.route({{{pointer_event::down, {800, 500}}}}, &ads, w).pointer.empty()) << "a tap on the panel";
    EXPECT_TRUE(ads.showing());
    EXPECT_TRUE(router.route({{{pointer_event::up, {800, 500}}}}, &ads, w).pointer.empty());
    EXPECT_TRUE(router.route({{{pointer_event::down, close}}}, &ads, w).pointer.empty());
    // The panel is gone, but the finger that closed it is still down. The router has to remember
    // that press into the next frame, where its move and up are dropped and the later down at
    // (300, 300) passes.
    EXPECT_FALSE(ads.showing());

    in = router.route({{{pointer_event::move, {810, 500}}, {pointer_event::up, {810, 500}},
                          {pointer_event::down, {300, 300}}}}, &ads, w);
    ASSERT_EQ(in.pointer.size(), 1u) << "the rest of the closing press is dropped, a new press is the app's";
    EXPECT_EQ(in.pointer[0].kind, pointer_event::down);
}

}
}
