// The application's wiring of the ad SDK and the share bridge: which SDK
// each --ads mode gets, the child-directed start of the SDK, the frame
// loop's delivery of SDK events, and the configured strings.
#include "app/application.h"
#include "services/new_ad.h"
#include "system/ads/desktop_ad_sdk.h"
#include "system/share/desktop_share_bridge.h"
#include "tests/support/recording_host.h"
#include "tracing/ad_hooks.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace bram {
namespace {

// The smallest screen that serves these tests: a scheduler allowed to ask for ads, and the share
// component under the entity name the share test looks up.
constexpr const char* intro_screen = R"({"entities": [
  {"name": "Audio_Manager", "components": [{"class": "new_ad", "ad_bool": true}]},
  {"name": "Main_Menu", "components": [{"class": "socioshare"}]}
]})";

// Starts a headless application on the screen above, in a state where the scheduler asks for an ad
// soon after the start. Each rig is a fresh application, so call records do not carry over between
// modes.
struct app_rig {
    explicit app_rig(ads_mode mode)
    {
        app_options o;
        o.headless = true;
        o.content_dir = (std::filesystem::temp_directory_path() / "brambleton-no-content").string();
        o.ads = mode;
        o.ad_unit = "unit-1111222233334444/5555666677";
        o.store_host = "store.example";
        app = std::make_unique<application>(o);
        // The screen text and the stored count must be in place before start(). The scheduler adds
        // one to "val" when it starts, so 2 becomes 3, the first count at which it requests an ad.
        app->library().add_text("Intro", intro_screen);
        app->w().prefs().set_int("val", 2); // this is the third start
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(app->start());
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            app->step({});
    }
    // Looks the scheduler up afresh on each call. It dereferences the result directly, so the
    // entity must exist.
    new_ad& scheduler() { return app->w().entities().find_by_name("Audio_Manager")->require<new_ad>(); }
    // Picks the details of the "ad" records out of the world's call log, in the order they were
    // made. Other kinds of record are skipped, so indexes and back() refer to SDK calls alone.
    std::vector<std::string> ad_calls()
    {
        std::vector<std::string> out;
        for (const auto& c : app->w().calls().kept())
            if (c.kind == "ad")
                out.push_back(c.detail);
        return out;
    }

    std::unique_ptr<application> app;
};

TEST(application_services, each_ads_mode_gets_its_sdk_started_for_a_child_audience)
{
    struct mode_case {
        const char* name;
        ads_mode mode;
        bool desktop;
        bool loads;
        bool failure_logged;
    };
    // The modes differ in how a load ends: the desktop one completes over frame time, the fake one
    // stays unfinished because nothing here scripts its result, and the off one fails with a log
    // line.
    const mode_case cases[] = {
        {"desktop stand-in", ads_mode::desktop, true, true, false},
        {"scripted fake", ads_mode::fake, false, false, false},
        {"off", ads_mode::off, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app_rig r(c.mode);
        EXPECT_EQ(r.app->desktop_ads() != nullptr, c.desktop);
        // The request and load need 0.2 + 1.5 = 1.7 s, or 102 frames. 120 frames are 2 s and leave
        // a margin.
        r.frames(120); // 0.2 s to the request, 1.5 s to load
        auto calls = r.ad_calls();
        // The same four records are expected in every mode, so the off SDK too must be
        // initialised, asked for an ad and told to load it.
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0],
            "initialise child_directed_treatment=yes under_age_of_consent=yes max_ad_content_rating=G "
            "advertising_id=no");
        EXPECT_EQ(calls[1], "create unit-1111222233334444/5555666677");
        EXPECT_EQ(calls[2], "request");
        EXPECT_EQ(calls[3], "load");
        // The scheduler keeps its ad object even when the load failed, so callers must ask
        // is_loaded() and not just test for null.
        ASSERT_NE(r.scheduler().interstitial(), nullptr);
        EXPECT_EQ(r.scheduler().interstitial()->is_loaded(), c.loads);
        EXPECT_EQ(r.app->log().contains("ad load failed"), c.failure_logged);
        if (c.desktop) {
            EXPECT_FALSE(r.app->desktop_ads()->showing()) << "never shown without a home or back";
        }
    }
}

TEST(application_services, the_desktop_panel_closes_through_the_frame_loop_and_the_next_ad_follows)
{
    app_rig r(ads_mode::desktop);
    r.frames(120);
    world& w = r.app->w();
    // Stands in for a home or back button by running the hook directly. The ad is loaded by now,
    // so the hook shows it.
    w.dispatch(nullptr, "hook", [&] { interstitial_hook(w); });
    desktop_ad_sdk& sdk = *r.app->desktop_ads();
    ASSERT_TRUE(sdk.showing());
    auto first = r.scheduler().interstitial();
    // The tap below passes the same 800 by 600, so the button's place agrees on both sides. One
    // unit in from its corner is enough to be inside.
    auto button = desktop_ad_sdk::layout(800, 600).close_button;
    sdk.tap(button.x + 1, button.y + 1, 800, 600);
    // The tap only takes the panel down. The close event is delivered by the application's own
    // frame, after which the scheduler holds one pending call for the next ad.
    r.frames(1);
    EXPECT_EQ(r.ad_calls().back(), "closed");
    EXPECT_EQ(w.scheduler().pending_calls(), 1u);
    // 3600 frames are the 60 s wait, 90 the 1.5 s load of the new ad, and one is spare.
    r.frames(60 * 60 + 90 + 1);
    EXPECT_NE(r.scheduler().interstitial(), first);
    EXPECT_TRUE(r.scheduler().interstitial()->is_loaded());
}

TEST(application_services, a_share_puts_the_configured_link_on_the_desktop_clipboard)
{
    app_rig r(ads_mode::off);
    testing::recording_host h;
    r.app->desktop_share()->set_host(&h);
    world& w = r.app->w();
    component& share = w.entities().find_by_name("Main_Menu")->require_component("socioshare");
    // The operation only starts the share. The frame that follows carries it out, so the clipboard
    // is checked after that.
    w.call_operation(share, "OnAndroidTextSharingClick");
    r.frames(1);
    // One clipboard entry is expected: the message, which ends in a line break, followed by the
    // link built from the configured store host.
    EXPECT_EQ(h.clipboard, std::vector<std::string>{
        "Hey I am playing this awesome new game called Brambleton,do give it try and enjoy \n"
        "https://store.example/store/apps/details?id=com.Morvanta.Pebblewick"});
    // The host was declared after the rig and is destroyed before it, so the bridge must let go of
    // the pointer here.
    r.app->desktop_share()->set_host(nullptr);
}

}
}
