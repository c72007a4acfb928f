// The parents' panel on the main menu: it opens only through the parental
// gate, shows the picture of progress over a shade that keeps the menu from
// touches, and its reset, asked of the gate again, empties the record.
#include "navigation/parental_gate.h"
#include "tests/support/gate_steps.h"
#include "tests/support/test_world.h"

namespace bram::testing {
namespace {

// An adult's way through the gate.
void adult_passes(test_world& t) { pass_gate(t); }

class parents_panel_test : public ::testing::Test {
public:
    parents_panel_test()
    {
        t.add_content_screens();
        EXPECT_TRUE(t.load("Intro"));
    }
    parental_gate& gate() { return gate_of(t); }
    bool panel_open() { return t.e("Parents_Panel/Panel").active_in_hierarchy(); }
    std::string picture() { return t.e("Parents_Panel/Panel/Progress").get<sprite_renderer>()->picture.text(); }
    void adult_passes() { testing::adult_passes(t); }
    test_world t;
};

TEST_F(parents_panel_test, the_panel_opens_through_the_gate_and_its_reset_asks_the_gate_again)
{
    auto& record = t.prefs.record();
    record.add_completion("English_1");
    record.add_completion("Number_3");

    // A child's tap on the button only opens the gate, and closing it shows nothing.
    t.press("Buttons/Parents");
    EXPECT_TRUE(gate().open());
    EXPECT_FALSE(panel_open());
    t.press("Parental_Gate/Panel/Close");
    EXPECT_FALSE(gate().open());
    EXPECT_FALSE(panel_open());

    t.press("Buttons/Parents");
    adult_passes();
    ASSERT_TRUE(panel_open());
    const std::string first = picture();
    EXPECT_EQ(first.rfind("progress:", 0), 0u) << first;

    // Under the shade the menu takes no touch.
    t.press("Buttons/English");
    t.frame();
    EXPECT_EQ(t.w->current_screen(), "Intro");

    // The reset waits for the gate: closing it keeps the record.
    t.press("Parents_Panel/Panel/Reset");
    EXPECT_TRUE(gate().open());
    t.press("Parental_Gate/Panel/Close");
    EXPECT_EQ(record.completions().size(), 2u);
    // Once the gate has let go, the panel holds the menu's touches again at once.
    EXPECT_EQ(t.w->input().modal_root(), t.e("Parents_Panel").id());
    t.press("Buttons/English");
    t.frame();
    EXPECT_EQ(t.w->current_screen(), "Intro");

    t.press("Parents_Panel/Panel/Reset");
    adult_passes();
    EXPECT_TRUE(record.completions().empty());
    EXPECT_EQ(record.completion_count("English_1"), 0);
    // A new name, so the backend paints the emptied record instead of reusing the old picture.
    EXPECT_NE(picture(), first);
    EXPECT_TRUE(panel_open());

    t.press("Parents_Panel/Panel/Close");
    EXPECT_FALSE(panel_open());
    t.press("Buttons/English");
    t.frame();
    EXPECT_EQ(t.w->current_screen(), "English_Intro");
}

// Preferences that say whether they reach a file, and if not why.
class reasoned_prefs final : public pref_store {
public:
    explicit reasoned_prefs(std::string reason) : m_reason(std::move(reason)) {}
    int get_int(std::string_view key) const override { return m_values.get_int(key); }
    void set_int(std::string_view key, int value) override { m_values.set_int(key, value); }
    std::map<std::string, int> all() const override { return m_values.all(); }
    completion_record& record() override { return m_values.record(); }
    std::string memory_only_reason() const override { return m_reason; }

private:
    memory_prefs m_values;
    std::string m_reason;
};

TEST(parents_panel, says_calmly_when_progress_is_not_being_saved_and_why)
{
    const std::string long_reason = "the folder \"/home/" + std::string(80, 'x') + "\" cannot be created";
    const struct {
        std::string reason;
        bool shown;
        std::string line;
    } cases[] = {
        {"", false, ""},
        {"it is a folder", true, "it is a folder"},
        // Cut to one line of the card, on a character's boundary.
        {long_reason, true, long_reason.substr(0, 64) + "\u2026"},
        {"der Ordner \"/\u00e4" + std::string(70, 'b') + "\"", true,
         "der Ordner \"/\u00e4" + std::string(50, 'b') + "\u2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        reasoned_prefs store(c.reason);
        test_world t(&store);
        t.add_content_screens();
        ASSERT_TRUE(t.load("Intro"));
        // The child's menu never shows it: only the open panel does.
        EXPECT_FALSE(t.e("Parents_Panel/Panel/Not_Saved").active_in_hierarchy());
        t.press("Buttons/Parents");
        adult_passes(t);
        ASSERT_TRUE(t.e("Parents_Panel/Panel").active_in_hierarchy());
        EXPECT_EQ(t.e("Parents_Panel/Panel/Not_Saved").active_in_hierarchy(), c.shown);
        if (c.shown) {
            EXPECT_EQ(t.e("Parents_Panel/Panel/Not_Saved/Reason").get<mesh_renderer>()->text, c.line);
        }
    }
}

}
}
