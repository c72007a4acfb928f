// The SDK stand-ins: the desktop one's timed load, its panel and close
// button, and the switched-off one.
#include "engine/component_registry.h"
#include "engine/world.h"
#include "system/ads/desktop_ad_sdk.h"
#include "system/ads/off_ad_sdk.h"

#include <gtest/gtest.h>

namespace bram {
namespace {

constexpr const char* unit = "unit-1234567890123456/9876543210";

template <typename Sdk> struct sdk_rig {
    sdk_rig()
    {
        sdk.attach(&w);
        sdk.initialise(child_directed_settings{});
    }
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
    r.frames(7); // loads start mid-run, not at time zero
    auto ad = r.load();
    r.frames(89);
    EXPECT_FALSE(ad->is_loaded()) << "1.483 s after the load";
    r.frames(1);
    EXPECT_TRUE(ad->is_loaded()) << "1.5 s after the load";
    EXPECT_FALSE(r.sdk.showing()) << "loading never puts the panel up";
}

TEST(desktop_ad_sdk, the_panel_shows_until_its_close_button_is_tapped)
{
    struct window {
        float width, height;
    };
    for (window win : {window{1600, 1000}, window{320, 480}, window{3840, 2160}}) {
        SCOPED_TRACE(std::to_string(win.width) + "x" + std::to_string(win.height));
        sdk_rig<desktop_ad_sdk> r;
        auto ad = r.load();
        r.frames(90);
        EXPECT_FALSE(r.sdk.tap(10, 10, win.width, win.height)) << "no panel: the tap is the app's";
        ad->show();
        ASSERT_TRUE(r.sdk.showing());
        EXPECT_EQ(r.sdk.shown_unit(), unit);
        EXPECT_FALSE(ad->is_loaded());

        auto l = desktop_ad_sdk::layout(win.width, win.height);
        const panel_rect& b = l.close_button;
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.width <= win.width && b.y + b.height <= win.height);
        EXPECT_GT(b.x, win.width / 2) << "on the right";
        EXPECT_LT(b.y + b.height, win.height / 2) << "at the top";
        EXPECT_GE(b.width, 48) << "big enough for a small finger";

        EXPECT_TRUE(r.sdk.tap(win.width / 2, win.height / 2, win.width, win.height)) << "the panel takes every tap";
        EXPECT_TRUE(r.sdk.showing()) << "only the close button closes it";
        EXPECT_TRUE(r.sdk.tap(b.x + b.width / 2, b.y + b.height / 2, win.width, win.height));
        EXPECT_FALSE(r.sdk.showing());
        EXPECT_EQ(r.closes, 0) << "the event waits for the frame's poll";
        r.frames(1);
        EXPECT_EQ(r.closes, 1);
        ad->show();
        EXPECT_FALSE(r.sdk.showing()) << "a shown ad does not show again";
    }
}

TEST(desktop_ad_sdk, destroying_an_ad_takes_it_away_without_an_event)
{
    sdk_rig<desktop_ad_sdk> r;
    auto shown = r.load();
    auto loading = r.load();
    r.frames(90);
    shown->show();
    auto late = r.load();
    shown->destroy();
    late.reset(); // the app let go of it while it loaded
    EXPECT_FALSE(r.sdk.showing());
    loading->destroy();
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
    r.frames(600);
    EXPECT_FALSE(ad->is_loaded());
    EXPECT_TRUE(r.log.contains("ads are switched off"));
    ad->show();
    EXPECT_EQ(r.closes, 0);
}

}
}
