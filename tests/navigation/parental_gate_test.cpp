// The parental gate on the main menu: every way out of the app waits for
// it, a child's taps, presses and slides never pass it, and an adult's hold
// and answer run the operation exactly once.
#include "navigation/parental_gate.h"
#include "tests/support/test_world.h"

#include <functional>
#include <random>
#include <set>

namespace bram::testing {
namespace {

const char* const hand = "Parental_Gate/Panel/Hand";

class parental_gate_test : public ::testing::Test {
public:
    parental_gate_test()
    {
        t.add_content_screens();
        EXPECT_TRUE(t.load("Intro"));
    }
    // A new run on the main menu.
    void restart()
    {
        t.reset_world();
        ASSERT_TRUE(t.load("Intro"));
    }
    parental_gate& gate() { return *t.e("Parental_Gate").get<parental_gate>(); }
    // The calls that leave the app: store links and share.
    std::vector<std::string> ways_out()
    {
        std::vector<std::string> out;
        for (const auto& c : t.w->calls().kept())
            if (c.kind == "open_url" || c.kind == "share")
                out.push_back(c.kind + " " + c.detail);
        return out;
    }
    void hold_hand(double seconds)
    {
        t.down_at(hand);
        t.wait(seconds);
        t.up();
    }
    // The number button showing the number the sentence names, or another.
    std::string number_button(bool right)
    {
        int wanted = gate().wanted_number();
        for (int k = 1; k <= 3; ++k) {
            std::string path = "Parental_Gate/Panel/Number_" + std::to_string(k);
            bool is = t.e(path).get<button>()->label == std::to_string(wanted);
            if (is == right)
                return path;
        }
        return "";
    }
    void adult_passes()
    {
        hold_hand(2.0);
        t.press(number_button(true));
    }
    test_world t;
};

TEST_F(parental_gate_test, every_way_out_waits_for_the_gate_and_runs_once_when_an_adult_passes)
{
    struct c {
        const char* button;
        const char* call;
    };
    for (auto x : {c{"Buttons/Rate", "open_url market://details?id=com.Morvanta.Pebblewick"},
             c{"Buttons/More_Apps", "open_url market://details?id=com.morvanta.Tessaloom"},
             c{"Buttons/Fruits_App", "open_url market://details?id=com.Morvanta.Orchardmoss"},
             c{"Buttons/Share", "share Share Via: "}}) {
        SCOPED_TRACE(x.button);
        restart();

        t.press(x.button);
        EXPECT_TRUE(gate().open());
        EXPECT_TRUE(t.e("Parental_Gate/Panel").active_in_hierarchy());
        t.frames(3);
        EXPECT_TRUE(ways_out().empty()) << "a tap only opens the gate";

        adult_passes();
        t.frames(3); // the share routine runs at the end of a frame
        auto out = ways_out();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].rfind(x.call, 0), 0u) << out[0];
        EXPECT_FALSE(gate().open());
        EXPECT_FALSE(t.e("Parental_Gate/Panel").active_in_hierarchy());
        t.wait(1.0);
        EXPECT_EQ(ways_out().size(), 1u) << "passing once runs the operation once";
    }
}

TEST_F(parental_gate_test, taps_short_presses_slides_wrong_numbers_and_cancelling_run_nothing)
{
    struct c {
        const char* what;
        std::function<void(parental_gate_test&)> act;
        bool numbers_shown; // the hold was passed, the numbers are up
    };
    const std::vector<c> cases = {
        {"a tap on the hand", [](parental_gate_test& f) { f.t.press(hand); }, false},
        {"a press of one second", [](parental_gate_test& f) { f.hold_hand(1.0); }, false},
        {"a press just short of two seconds", [](parental_gate_test& f) { f.hold_hand(1.9); }, false},
        {"two presses of one second each",
            [](parental_gate_test& f) {
                f.hold_hand(1.0);
                f.hold_hand(1.0);
            },
            false},
        {"a press that slides off the hand and back",
            [](parental_gate_test& f) {
                f.t.down_at(hand);
                f.t.wait(1.0);
                f.t.move(0, 3.5);
                f.t.move_to(hand);
                f.t.wait(1.5);
                f.t.up();
            },
            false},
        {"a press beside the hand that slides onto it",
            [](parental_gate_test& f) {
                f.t.down(-4, -0.7f);
                f.t.move_to(hand);
                f.t.wait(3.0);
                f.t.up();
            },
            false},
        {"the hold, then the wrong number",
            [](parental_gate_test& f) {
                f.hold_hand(2.0);
                f.t.press(f.number_button(false));
            },
            false},
        {"the hold, then the close button",
            [](parental_gate_test& f) {
                f.hold_hand(2.0);
                f.t.press("Parental_Gate/Panel/Close");
            },
            false},
        {"the hold, then the back of the card", [](parental_gate_test& f) {
             f.hold_hand(2.0);
             f.t.down(0, 2.9f);
             f.t.up();
         },
            true},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        restart();
        t.press("Buttons/Rate");
        x.act(*this);
        t.frames(2);
        EXPECT_TRUE(ways_out().empty());
        EXPECT_EQ(gate().wanted_number() != 0, x.numbers_shown);
        EXPECT_EQ(t.e("Parental_Gate/Panel").active_in_hierarchy(), gate().open());
    }
}

TEST_F(parental_gate_test, a_wrong_number_closes_the_gate_and_the_next_opening_asks_again)
{
    t.press("Buttons/Share");
    hold_hand(2.0);
    t.press(number_button(false));
    EXPECT_FALSE(gate().open());
    t.press("Buttons/Share");
    EXPECT_TRUE(gate().open());
    EXPECT_EQ(gate().wanted_number(), 0) << "the hold is asked for again";
    adult_passes();
    t.frames(2);
    EXPECT_EQ(ways_out().size(), 1u);
}

TEST_F(parental_gate_test, the_gate_closes_by_itself_after_half_a_minute)
{
    t.press("Buttons/More_Apps");
    hold_hand(2.0);
    t.wait(27.0);
    EXPECT_TRUE(gate().open());
    t.wait(1.5);
    EXPECT_FALSE(gate().open());
    EXPECT_FALSE(t.e("Parental_Gate/Panel").active_in_hierarchy());
    EXPECT_FALSE(t.e("Parental_Gate/Panel/Number_1").active_in_hierarchy());
    t.frames(2);
    EXPECT_TRUE(ways_out().empty());
    // The menu answers again once the gate is gone.
    t.press("Buttons/Numbers");
    EXPECT_EQ(t.w->current_screen(), "Numbers_All");
}

TEST_F(parental_gate_test, while_the_gate_is_open_nothing_under_it_answers)
{
    t.press("Buttons/Rate");
    for (const char* b : {"Buttons/English", "Buttons/Board", "Buttons/Music_Off", "Buttons/Share"})
        t.press(b);
    EXPECT_EQ(t.w->current_screen(), "Intro");
    EXPECT_EQ(t.prefs.get_int("bgm"), 0) << "the music switch under the gate did not run";
    t.press("Parental_Gate/Panel/Close");
    EXPECT_TRUE(ways_out().empty());
    t.press("Buttons/English");
    EXPECT_EQ(t.w->current_screen(), "English_Intro");
}

TEST_F(parental_gate_test, random_tapping_holding_and_sliding_never_leave_the_app)
{
    std::mt19937 rng(20261224);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    long opened = 0;
    for (int i = 0; i < 20000; ++i) {
        if (!gate().open()) {
            t.press(std::vector<const char*>{"Buttons/Rate", "Buttons/More_Apps", "Buttons/Fruits_App",
                "Buttons/Share"}[rng() % 4]);
            ++opened;
        }
        float x = uniform(-6.6f, 6.6f);
        float y = uniform(-5, 5);
        switch (rng() % 6) {
        case 0: t.down(x, y); break;
        case 1: t.move(x, y); break;
        case 2: t.up(); break;
        case 3: t.down(x, y); t.up(); break;
        case 4: t.frames(static_cast<int>(rng() % 20)); break;
        default: {
            // A press on any button of the gate, numbers included.
            const char* parts[] = {"Parental_Gate/Panel/Number_1", "Parental_Gate/Panel/Number_2",
                "Parental_Gate/Panel/Number_3", hand};
            t.press(parts[rng() % 4]);
        }
        }
        ASSERT_TRUE(ways_out().empty()) << "after " << i << " inputs";
        ASSERT_EQ(t.w->current_screen(), "Intro");
    }
    EXPECT_GT(opened, 20) << "the gate was opened, and closed without passing, many times";
}

TEST_F(parental_gate_test, sentences_follow_the_gate_language)
{
    EXPECT_EQ(gate_number_sentence("en", 7), "Tap the number seven");
    EXPECT_EQ(gate_number_sentence("ta", 7), "ஏழு என்ற எண்ணைத் தொடுங்கள்");
    EXPECT_EQ(gate_number_sentence("ta", 1), "ஒன்று என்ற எண்ணைத் தொடுங்கள்");
    EXPECT_NE(gate_hold_sentence("ta"), gate_hold_sentence("en"));

    gate().language = "ta";
    t.press("Buttons/Rate");
    auto sentence = [&] { return t.e("Parental_Gate/Panel/Sentence").get<mesh_renderer>()->text; };
    EXPECT_EQ(sentence(), gate_hold_sentence("ta"));
    hold_hand(2.0);
    EXPECT_EQ(sentence(), gate_number_sentence("ta", gate().wanted_number()));
    // The three numbers are different and the named one is among them.
    std::set<std::string> shown;
    for (int k = 1; k <= 3; ++k)
        shown.insert(t.e("Parental_Gate/Panel/Number_" + std::to_string(k)).get<button>()->label);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown.count(std::to_string(gate().wanted_number())));
}

}
}
