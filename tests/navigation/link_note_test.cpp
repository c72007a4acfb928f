// A store link the system could not open, after the gate: one log line, a
// record in the calls, and a note for the adult for a few seconds.
#include "engine/host.h"
#include "engine/world.h"
#include "tests/support/gate_steps.h"
#include "tests/support/test_world.h"

namespace bram::testing {
namespace {

// A system that fails to open every link, as the desktop's does without an opener.
struct failing_host final : host {
    world* w = nullptr;
    void open_url(const std::string& url) override { w->link_failed(url, "no opener"); }
    bool set_clipboard(const std::string&) override { return true; }
};

TEST(link_note, a_link_that_did_not_open_is_logged_and_shown_to_the_adult_for_a_moment)
{
    test_world t;
    t.add_content_screens();
    ASSERT_TRUE(t.load("Intro"));
    failing_host h;
    h.w = t.w.get();
    t.w->set_host(&h);
    EXPECT_FALSE(t.e("Link_Note").active_in_hierarchy());

    t.press("Buttons/Rate");
    pass_gate(t);
    t.frame();
    EXPECT_TRUE(t.e("Link_Note").active_in_hierarchy());
    EXPECT_EQ(t.w->link_failures(), 1);
    bool logged = false;
    for (const auto& line : t.w->log().lines())
        logged = logged || line.find("could not open 'market://details?id=com.Morvanta.Pebblewick': no opener") != std::string::npos;
    EXPECT_TRUE(logged);
    bool recorded = false;
    for (const auto& c : t.w->calls().kept())
        recorded = recorded || (c.kind == "open_url_failed" && c.detail == "market://details?id=com.Morvanta.Pebblewick");
    EXPECT_TRUE(recorded);

    t.wait(3.8);
    EXPECT_TRUE(t.e("Link_Note").active_in_hierarchy());
    t.wait(0.3);
    EXPECT_FALSE(t.e("Link_Note").active_in_hierarchy()) << "the note goes after four seconds";
    // The menu went on all along.
    t.press("Buttons/Numbers");
    EXPECT_EQ(t.w->current_screen(), "Numbers_All");
    t.w->set_host(nullptr);
}

}
}
