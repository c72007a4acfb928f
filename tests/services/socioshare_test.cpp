// The share message: the item handed to the bridge, the routine that waits
// for the end of the frame, one share per press, bridge failures, and the
// desktop bridge's clipboard text.
#include "services/socioshare.h"
#include "system/share/desktop_share_bridge.h"
#include "tests/services/services_world.h"
#include "tests/support/recording_host.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace bram::testing {
namespace {

// The closing space and newline are part of the message: the clipboard case expects the link
// appended directly, so it starts on its own line.
const std::string expected_subject = "Hey I am playing this awesome new game called Brambleton,do give it try and enjoy \n";
const std::string expected_link = "https://store.example/store/apps/details?id=com.Morvanta.Pebblewick";

// The main menu's share button, bound to socioshare on Main_Menu.
constexpr const char* menu_screen = R"({"entities": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"class": "camera", "height": 10}]},
  {"name": "Main_Menu", "components": [{"class": "socioshare"}]},
  {"name": "Share", "position": [6, -4], "components": [
    {"class": "touch_collider", "shape": "box", "size": [1.3, 1.3]},
    {"class": "button", "target": "Main_Menu", "component": "socioshare", "operation": "OnAndroidTextSharingClick"}]}
]})";

// A fresh world per rig, with two ways to press. click() runs the operation without stepping the
// world, so a test can look before the frame ends; tap_share_button() goes through pointer input
// and steps two frames.
struct share_rig {
    share_rig()
    {
        t.library.add_text("Intro", menu_screen);
        // gtest's fatal assertions cannot be used in a constructor, so a failed load is recorded
        // and the test runs on.
        EXPECT_TRUE(t.w->load_now("Intro"));
    }
    socioshare& share() { return t.w->entities().find_by_name("Main_Menu")->require<socioshare>(); }
    void click()
    {
        t.w->dispatch(&share(), "click", [&] { t.w->call_operation(share(), "OnAndroidTextSharingClick"); });
    }
    // Presses and releases the Share button; the click lands in the release frame.
    void tap_share_button()
    {
        // Repeats the position of Share in menu_screen, so the two must change together.
        vec2 at = t.w->view().world_to_screen({6, -4});
        frame_input down;
        down.pointer.push_back({pointer_event::down, at});
        t.frame(down);
        frame_input up;
        up.pointer.push_back({pointer_event::up, at});
        t.frame(up);
    }

    services_world t;
};

TEST(socioshare, a_press_hands_the_fixed_message_and_store_link_to_the_share_sheet)
{
    share_rig r;
    r.tap_share_button();
    // Fatal, because the next line indexes the first share.
    ASSERT_EQ(r.t.share.shares.size(), 1u);
    const share_request& q = r.t.share.shares[0].request;
    EXPECT_EQ(q.type, "text/plain");
    EXPECT_EQ(q.subject, expected_subject);
    EXPECT_EQ(q.title, "TITLE");
    EXPECT_EQ(q.text, expected_link);
    EXPECT_EQ(q.chooser_title, "Share Via");
    EXPECT_EQ(r.t.calls("share"), std::vector<std::string>{"Share Via: " + expected_link});
    // The bridge noted the frame number when it was called; finding the same number after the
    // release frame shows that the share did not slip into a later one.
    EXPECT_EQ(r.t.share.shares[0].frame, r.t.w->frame()) << "at the end of the frame of the click";
}

TEST(socioshare, the_routine_waits_for_the_end_of_the_frame_and_each_press_has_its_own)
{
    share_rig r;
    r.click();
    r.click();
    EXPECT_TRUE(r.t.share.shares.empty()) << "nothing before the frame ends";
    r.t.frame();
    EXPECT_EQ(r.t.share.shares.size(), 2u) << "two presses, two share sheets";
    r.t.frame();
    EXPECT_EQ(r.t.share.shares.size(), 2u) << "a routine runs once";
    r.tap_share_button();
    r.tap_share_button();
    // Earlier shares stay recorded, so two more taps bring the total from 2 to 4.
    EXPECT_EQ(r.t.share.shares.size(), 4u);
    EXPECT_EQ(r.t.calls("share").size(), 4u);
}

TEST(socioshare, a_routine_dies_with_its_entity)
{
    share_rig r;
    r.click();
    // Marked after the click but before any step, while the routine is still waiting for the end
    // of the frame.
    r.t.w->entities().mark_for_destroy(*r.t.w->entities().find_by_name("Main_Menu"));
    r.t.frame();
    EXPECT_TRUE(r.t.share.shares.empty());
}

TEST(socioshare, a_failing_bridge_ends_the_routine_with_a_log_line_and_the_next_press_still_works)
{
    struct failure {
        const char* name;
        std::function<share_result(const share_request&)> answer;
        bool remove_bridge;
        const char* logged;
    };
    // The thrown int stands for exceptions not derived from std::exception: it carries no text, so
    // a fixed message is expected.
    const failure cases[] = {
        {"the bridge reports a failure", [](const share_request&) { return share_result{false, "no activity"}; },
            false, "share failed: no activity"},
        {"the bridge throws", [](const share_request&) -> share_result { throw std::runtime_error("bridge broke"); },
            false, "share failed: bridge broke"},
        {"the bridge throws something odd", [](const share_request&) -> share_result { throw 42; }, false,
            "share failed: the bridge failed"},
        {"there is no bridge", nullptr, true, "no share bridge is configured"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps one case's log line from satisfying the next.
        share_rig r;
        r.t.share.answer = c.answer;
        // Removed after the component was made, so the expected log line requires the bridge to be
        // looked up at the press, unlike the store host, which is fixed at creation.
        if (c.remove_bridge)
            r.t.config.share = nullptr;
        r.tap_share_button();
        EXPECT_TRUE(r.t.log.contains(c.logged));
        EXPECT_EQ(r.t.w->current_screen(), "Intro");

        r.t.config.share = &r.t.share;
        r.t.share.answer = nullptr;
        // The recording bridge stores a request before it asks for the answer, so failed shares
        // are in the list too. Clearing it makes the count of 1 below mean the new press alone.
        r.t.share.shares.clear();
        r.tap_share_button();
        EXPECT_EQ(r.t.share.shares.size(), 1u);
    }
}

TEST(socioshare, the_link_uses_the_configured_store_host)
{
    share_rig r;
    // Must come after Main_Menu's component exists and before the second one is made, so that one
    // world holds both links.
    r.t.config.store_host = "shop.example.org";
    entity& e = r.t.w->create_entity("Other_Menu");
    auto& other = r.t.w->add_component<socioshare>(e, "socioshare");
    EXPECT_EQ(other.request().text, "https://shop.example.org/store/apps/details?id=com.Morvanta.Pebblewick");
    EXPECT_EQ(r.share().request().text, expected_link) << "fixed when the component was made";
}

TEST(desktop_share_bridge, puts_the_message_and_link_on_the_clipboard)
{
    share_rig r;
    share_request q = r.share().request();
    struct clip_case {
        const char* name;
        bool has_clipboard;
        bool accepts;
        bool ok;
    };
    const clip_case cases[] = {
        {"no clipboard yet: only the record", false, false, true},
        {"the clipboard takes it", true, true, true},
        {"the clipboard refuses it", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        desktop_share_bridge bridge;
        recording_host h;
        h.clipboard_accepts = c.accepts;
        if (c.has_clipboard)
            bridge.set_host(&h);
        share_result result = bridge.share_text(q);
        EXPECT_EQ(result.ok, c.ok);
        // An error text is expected exactly when the share fails.
        EXPECT_EQ(result.error.empty(), c.ok);
        if (c.has_clipboard) {
            // The host records the text before it refuses, so the refused case sees it too.
            // Comparing the whole list also rules out a second write.
            EXPECT_EQ(h.clipboard, std::vector<std::string>{expected_subject + expected_link});
        }
    }
}

}
}
