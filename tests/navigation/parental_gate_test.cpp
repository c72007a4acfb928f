// The parental gate on the main menu: every way out of the app waits for
// it; an adult's hold and the number typed on the pad run the operation
// exactly once; a child's taps, presses and slides pass it at most one time
// in a hundred; a wrong number pauses the gate.
#include "navigation/gate_texts.h"
#include "navigation/parental_gate.h"
#include "tests/support/gate_steps.h"
#include "tests/support/test_world.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <set>

namespace bram::testing {
namespace {

const char* const hand = gate_hand;
const char* const gated[] = {"Buttons/Rate", "Buttons/More_Apps", "Buttons/Fruits_App", "Buttons/Share"};

class parental_gate_test : public ::testing::Test {
public:
    parental_gate_test()
    {
        t.add_content_screens();
        EXPECT_TRUE(t.load("Intro"));
    }
    // A new run on the main menu, with no pause left from the one before.
    void restart()
    {
        t.prefs.set_int(gate_pause_key, 0);
        t.reset_world();
        ASSERT_TRUE(t.load("Intro"));
    }
    parental_gate& gate() { return gate_of(t); }
    // The calls that leave the app: store links and share.
    std::vector<std::string> ways_out()
    {
        std::vector<std::string> out;
        for (const auto& c : t.w->calls().kept())
            if (c.kind == "open_url" || c.kind == "share")
                out.push_back(c.kind + " " + c.detail);
        return out;
    }
    bool shown(const std::string& path) { return t.e(path).active_in_hierarchy(); }
    int pause_dots_lit()
    {
        int lit = 0;
        for (int k = 1; k <= 10; ++k)
            lit += shown("Parental_Gate/Panel/Pause/Dot_" + std::to_string(k)) ? 1 : 0;
        return lit;
    }
    std::string slot(int k) { return t.e("Parental_Gate/Panel/Pad/Entry/Slot_" + std::to_string(k) + "/Digit").get<mesh_renderer>()->text; }
    std::string sentence() { return t.e("Parental_Gate/Panel/Sentence").get<mesh_renderer>()->text; }
    // A number other than the one asked for.
    int wrong_number() { return gate().challenge() == 99 ? 98 : gate().challenge() + 1; }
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
        EXPECT_TRUE(shown("Parental_Gate/Panel"));
        t.frames(3);
        EXPECT_TRUE(ways_out().empty()) << "a tap only opens the gate";

        pass_gate(t);
        t.frames(3); // the share routine runs at the end of a frame
        auto out = ways_out();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].rfind(x.call, 0), 0u) << out[0];
        EXPECT_FALSE(gate().open());
        EXPECT_FALSE(shown("Parental_Gate/Panel"));
        t.wait(1.0);
        EXPECT_EQ(ways_out().size(), 1u) << "passing once runs the operation once";
    }
}

TEST_F(parental_gate_test, the_pad_asks_a_two_digit_number_in_words_and_shows_every_digit_tapped)
{
    t.press("Buttons/Rate");
    EXPECT_EQ(sentence(), gate_hold_sentence("en"));
    EXPECT_FALSE(shown("Parental_Gate/Panel/Pad"));
    hold_gate_hand(t);
    const int asked = gate().challenge();
    ASSERT_GE(asked, 10);
    ASSERT_LE(asked, 99);
    EXPECT_EQ(sentence(), gate_number_sentence("en", asked));
    EXPECT_FALSE(shown(hand));
    for (int d = 0; d <= 9; ++d) {
        EXPECT_TRUE(shown(gate_key(d)));
        EXPECT_EQ(t.e(gate_key(d)).get<button>()->label, std::to_string(d));
    }
    EXPECT_EQ(slot(1), "");
    EXPECT_EQ(slot(2), "");
    t.press(gate_key(asked / 10));
    EXPECT_EQ(slot(1), std::to_string(asked / 10)) << "the first tap shows at once";
    EXPECT_EQ(slot(2), "");
    EXPECT_TRUE(ways_out().empty());
    t.press(gate_key(asked % 10));
    t.frames(2);
    EXPECT_EQ(ways_out().size(), 1u);
    EXPECT_FALSE(gate().open());
}

TEST_F(parental_gate_test, taps_short_presses_slides_wrong_numbers_and_cancelling_run_nothing)
{
    struct c {
        const char* what;
        std::function<void(parental_gate_test&)> act;
        gate_phase after;
    };
    const std::vector<c> cases = {
        {"a tap on the hand", [](parental_gate_test& f) { f.t.press(hand); }, gate_phase::holding},
        {"a press of one second", [](parental_gate_test& f) { hold_gate_hand(f.t, 1.0); }, gate_phase::holding},
        {"a press just short of two seconds", [](parental_gate_test& f) { hold_gate_hand(f.t, 1.9); }, gate_phase::holding},
        {"two presses of one second each",
            [](parental_gate_test& f) {
                hold_gate_hand(f.t, 1.0);
                hold_gate_hand(f.t, 1.0);
            },
            gate_phase::holding},
        {"a press that slides off the hand and back",
            [](parental_gate_test& f) {
                f.t.down_at(hand);
                f.t.wait(1.0);
                f.t.move(0, 3.5);
                f.t.move_to(hand);
                f.t.wait(1.5);
                f.t.up();
            },
            gate_phase::holding},
        {"a press beside the hand that slides onto it",
            [](parental_gate_test& f) {
                f.t.down(-4, -0.7f);
                f.t.move_to(hand);
                f.t.wait(3.0);
                f.t.up();
            },
            gate_phase::holding},
        {"the hold, then one digit only",
            [](parental_gate_test& f) {
                hold_gate_hand(f.t);
                f.t.press(gate_key(f.gate().challenge() / 10));
            },
            gate_phase::answering},
        {"the hold, then the digits the wrong way round",
            [](parental_gate_test& f) {
                hold_gate_hand(f.t);
                int n = f.gate().challenge();
                int swapped = n % 10 * 10 + n / 10;
                enter_gate_number(f.t, swapped == n ? f.wrong_number() : swapped);
            },
            gate_phase::pausing},
        {"the hold, then a wrong number",
            [](parental_gate_test& f) {
                hold_gate_hand(f.t);
                enter_gate_number(f.t, f.wrong_number());
            },
            gate_phase::pausing},
        {"the hold, then the close button",
            [](parental_gate_test& f) {
                hold_gate_hand(f.t);
                f.t.press("Parental_Gate/Panel/Close");
            },
            gate_phase::closed},
        {"the hold, then the back of the card",
            [](parental_gate_test& f) {
                hold_gate_hand(f.t);
                f.t.down(0, 3.6f);
                f.t.up();
            },
            gate_phase::answering},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        restart();
        t.press("Buttons/Rate");
        x.act(*this);
        t.frames(2);
        EXPECT_TRUE(ways_out().empty());
        EXPECT_EQ(gate().phase(), x.after);
        EXPECT_EQ(shown("Parental_Gate/Panel"), gate().open());
        EXPECT_EQ(shown("Parental_Gate/Panel/Pad"), x.after == gate_phase::answering);
    }
}

TEST_F(parental_gate_test, a_wrong_number_pauses_the_gate_for_ten_seconds_shown_by_a_draining_ring)
{
    t.press("Buttons/Share");
    hold_gate_hand(t);
    enter_gate_number(t, wrong_number());
    EXPECT_EQ(gate().phase(), gate_phase::pausing);
    EXPECT_FALSE(shown("Parental_Gate/Panel/Pad"));
    EXPECT_TRUE(shown("Parental_Gate/Panel/Pause"));
    EXPECT_EQ(sentence(), "") << "the pause is shown without words";
    EXPECT_EQ(pause_dots_lit(), 10);
    t.wait(3.05);
    EXPECT_EQ(pause_dots_lit(), 7) << "a dot goes out each second";

    // Closed and opened again during the pause: only the ring, and the press is dropped.
    t.press("Parental_Gate/Panel/Close");
    EXPECT_FALSE(gate().open());
    t.press("Buttons/Share");
    EXPECT_EQ(gate().phase(), gate_phase::pausing);
    EXPECT_FALSE(shown(hand));
    EXPECT_LE(pause_dots_lit(), 7);
    t.down_at("Parental_Gate/Panel/Pause/Dot_1");
    t.wait(2.5);
    t.up();
    EXPECT_EQ(gate().phase(), gate_phase::pausing) << "no hold opens a pausing gate";
    EXPECT_GT(gate().pause_left(), 3.0);

    t.wait(gate().pause_left() - 0.2);
    EXPECT_TRUE(gate().open());
    EXPECT_EQ(pause_dots_lit(), 1);
    t.wait(0.3);
    EXPECT_FALSE(gate().open()) << "the ring closes the gate when it has drained";
    EXPECT_TRUE(ways_out().empty());

    // Then the whole way again, and it passes.
    t.w->prefs().set_int(gate_pause_key, 0); // the record's clock is the wall clock here, which stood still
    t.press("Buttons/Share");
    EXPECT_EQ(gate().phase(), gate_phase::holding);
    pass_gate(t);
    t.frames(2);
    EXPECT_EQ(ways_out().size(), 1u);
}

// A child at the gate, at random: taps anywhere, presses held for up to
// three seconds anywhere and on the hand (as a child who has watched an
// adult would), taps on whatever the gate shows. One opening of the gate
// and up to eight touches make one attempt.
class random_child {
public:
    random_child(test_world& t, unsigned seed) : m_t(t), m_rng(seed)
    {
        for (int d = 0; d <= 9; ++d)
            m_parts.push_back(gate_key(d));
        m_parts.push_back("Parental_Gate/Panel/Close");
        m_parts.push_back(gate_hand);
        // The gate's parts stay where they are: found once.
        for (const auto& p : m_parts)
            m_entities.push_back(&t.e(p));
    }

    void touch()
    {
        const vec2 view = m_t.w->view().viewport();
        const float half_w = 5 * view.x / view.y;
        switch (pick(5)) {
        case 0: tap({uniform(-half_w, half_w), uniform(-5, 5)}); break;
        case 1: hold({uniform(-half_w, half_w), uniform(-5, 5)}); break;
        case 2: hold(centre(*m_entities.back())); break;
        default: {
            // Something the gate shows: a key, the close button or the hand.
            entity& part = *m_entities[static_cast<std::size_t>(pick(static_cast<int>(m_entities.size())))];
            if (part.active_in_hierarchy())
                tap(centre(part));
        }
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
    static vec2 centre(const entity& e) { return {e.world_position().x, e.world_position().y}; }
    void tap(vec2 p)
    {
        m_t.down(p.x, p.y);
        m_t.up();
    }
    // Held for up to three seconds.
    void hold(vec2 p)
    {
        m_t.down(p.x, p.y);
        m_t.frames(static_cast<int>(uniform(0, 3) / m_t.w->dt()));
        m_t.up();
    }
    test_world& m_t;
    std::mt19937 m_rng;
    std::vector<std::string> m_parts;
    std::vector<entity*> m_entities;
};

TEST_F(parental_gate_test, random_children_pass_at_most_one_time_in_a_hundred)
{
    // The pause after a wrong number is shortened here: it decides how long
    // a child waits between attempts, not what one attempt can do.
    gate().pause_seconds = 0.1f;
    // Frames of a twentieth of a second: the gate counts held time in
    // seconds, so only the run gets shorter.
    t.w->set_dt(0.05);
    random_child child(t, 20261231);
    constexpr int attempts = 100000;
    int passed = 0;
    int reached_the_pad = 0;
    for (int i = 0; i < attempts; ++i) {
        t.press(gated[i % 4]);
        ASSERT_EQ(gate().phase(), gate_phase::holding);
        bool saw_pad = false;
        for (int k = 0; k < 8 && gate().open() && gate().phase() != gate_phase::pausing; ++k) {
            child.touch();
            saw_pad = saw_pad || gate().phase() == gate_phase::answering;
        }
        reached_the_pad += saw_pad ? 1 : 0;
        t.frames(2); // a share leaves at the end of a frame
        passed = static_cast<int>(ways_out().size());
        if (gate().open() && gate().phase() != gate_phase::pausing)
            gate().cancel();
        while (gate().pause_left() > 0 || gate().open())
            t.frame();
        ASSERT_EQ(t.w->current_screen(), "Intro");
    }
    const double rate = static_cast<double>(passed) / attempts;
    RecordProperty("passed", passed);
    RecordProperty("reached_the_pad", reached_the_pad);
    std::printf("random children: %d of %d attempts passed (%.3f %%), %d reached the pad\n", passed, attempts, 100 * rate,
        reached_the_pad);
    EXPECT_LE(rate, 0.01);
    EXPECT_GT(reached_the_pad, attempts / 10) << "the simulated children get past the hold often enough to try the pad";
}

// A child who has learnt the hold and then taps two keys at random: the
// pad alone lets one in a hundred through, as its hundred two-digit entries
// promise. Faults such as accepting the digits in either order or the
// second digit alone would show as two or ten in a hundred.
TEST_F(parental_gate_test, after_the_hold_two_random_keys_pass_one_time_in_a_hundred)
{
    gate().hold_seconds = 0.1f;
    gate().pause_seconds = 0.1f;
    t.w->set_dt(0.1);
    std::mt19937 rng(7);
    constexpr int attempts = 100000;
    int passed = 0;
    for (int i = 0; i < attempts; ++i) {
        t.press(gated[i % 3]);
        hold_gate_hand(t, 0.1);
        ASSERT_EQ(gate().phase(), gate_phase::answering);
        t.press(gate_key(static_cast<int>(rng() % 10)));
        t.press(gate_key(static_cast<int>(rng() % 10)));
        t.frames(2);
        passed = static_cast<int>(ways_out().size());
        while (gate().pause_left() > 0 || gate().open())
            t.frame();
    }
    std::printf("after the hold: %d of %d random entries passed (%.3f %%)\n", passed, attempts, 100.0 * passed / attempts);
    // One in a hundred is 1000 of 100,000, give or take 31; the bounds lie
    // five of those either side.
    EXPECT_GT(passed, 840);
    EXPECT_LT(passed, 1160);
}

TEST_F(parental_gate_test, the_pause_lasts_past_leaving_the_main_menu_and_a_new_launch)
{
    // The record's clock, as --clock gives it: moved by hand here.
    std::int64_t clock = 1767225600 + 86400;
    t.prefs.record().set_clock([&] { return clock; });
    t.press("Buttons/Rate");
    hold_gate_hand(t);
    enter_gate_number(t, wrong_number());
    ASSERT_EQ(gate().phase(), gate_phase::pausing);
    t.press("Parental_Gate/Panel/Close");
    t.press("Buttons/Numbers");
    ASSERT_EQ(t.w->current_screen(), "Numbers_All");
    clock += 4;
    ASSERT_TRUE(t.load("Intro"));
    t.press("Buttons/Rate");
    EXPECT_EQ(gate().phase(), gate_phase::pausing) << "back on the main menu, the pause goes on";
    EXPECT_NEAR(gate().pause_left(), 6.0, 0.1);
    // A new launch with the same preferences, after the pause.
    clock += 7;
    ASSERT_TRUE(t.load("Intro"));
    t.press("Buttons/Rate");
    EXPECT_EQ(gate().phase(), gate_phase::holding);
}

TEST_F(parental_gate_test, the_gate_closes_by_itself_after_half_a_minute)
{
    t.press("Buttons/More_Apps");
    hold_gate_hand(t);
    t.wait(27.0);
    EXPECT_TRUE(gate().open());
    t.wait(1.5);
    EXPECT_FALSE(gate().open());
    EXPECT_FALSE(shown("Parental_Gate/Panel"));
    EXPECT_FALSE(shown(gate_key(1)));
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
    // Music_Off would have stored 1, so 0 shows that the press did not get through.
    EXPECT_EQ(t.prefs.get_int("bgm"), 0) << "the music switch under the gate did not run";
    t.press("Parental_Gate/Panel/Close");
    // Closing drops the waiting Rate link, and the Share tap made under the gate leaves nothing
    // behind either.
    EXPECT_TRUE(ways_out().empty());
    t.press("Buttons/English");
    EXPECT_EQ(t.w->current_screen(), "English_Intro");
}

TEST_F(parental_gate_test, sentences_name_every_number_from_10_to_99_in_words)
{
    struct c {
        int n;
        const char* english;
        const char* tamil;
    };
    for (auto x : {c{10, "ten", "பத்து"}, c{11, "eleven", "பதினொன்று"}, c{12, "twelve", "பன்னிரண்டு"},
             c{19, "nineteen", "பத்தொன்பது"}, c{20, "twenty", "இருபது"}, c{21, "twenty-one", "இருபத்தொன்று"},
             c{23, "twenty-three", "இருபத்து மூன்று"}, c{47, "forty-seven", "நாற்பத்தேழு"},
             c{52, "fifty-two", "ஐம்பத்திரண்டு"}, c{64, "sixty-four", "அறுபத்து நான்கு"},
             c{75, "seventy-five", "எழுபத்தைந்து"}, c{86, "eighty-six", "எண்பத்தாறு"}, c{88, "eighty-eight", "எண்பத்தெட்டு"},
             c{90, "ninety", "தொண்ணூறு"}, c{91, "ninety-one", "தொண்ணூற்றொன்று"}, c{93, "ninety-three", "தொண்ணூற்று மூன்று"},
             c{99, "ninety-nine", "தொண்ணூற்றொன்பது"}}) {
        SCOPED_TRACE(x.n);
        EXPECT_EQ(gate_number_words("en", x.n), x.english);
        EXPECT_EQ(gate_number_words("ta", x.n), x.tamil);
    }
    EXPECT_EQ(gate_number_sentence("en", 47), "Tap the number forty-seven");
    EXPECT_EQ(gate_number_sentence("ta", 47), "நாற்பத்தேழு என்ற எண்ணைத் தொடுங்கள்");
    // Every number has words of its own in both languages.
    for (const char* language : {"en", "ta"}) {
        std::set<std::string> words;
        for (int n = 10; n <= 99; ++n)
            words.insert(gate_number_words(language, n));
        EXPECT_EQ(words.size(), 90u) << language;
    }

    gate().language = "ta";
    t.press("Buttons/Rate");
    EXPECT_EQ(sentence(), gate_hold_sentence("ta"));
    EXPECT_NE(gate_hold_sentence("ta"), gate_hold_sentence("en"));
    hold_gate_hand(t);
    EXPECT_EQ(sentence(), gate_number_sentence("ta", gate().challenge()));
}

TEST_F(parental_gate_test, the_number_asked_changes_from_one_opening_to_the_next)
{
    std::set<int> asked;
    for (int k = 0; k < 12; ++k) {
        t.press("Buttons/Rate");
        hold_gate_hand(t);
        asked.insert(gate().challenge());
        t.press("Parental_Gate/Panel/Close");
    }
    // Twelve draws from 90 numbers repeat one number every time with a
    // chance below one in 10^21.
    EXPECT_GT(asked.size(), 1u);
    std::set<int> drawn;
    for (int k = 0; k < 9000; ++k)
        drawn.insert(random_gate_number());
    EXPECT_EQ(*drawn.begin(), 10);
    EXPECT_EQ(*drawn.rbegin(), 99);
    EXPECT_EQ(drawn.size(), 90u) << "every number from 10 to 99 comes up";
}

}
}
