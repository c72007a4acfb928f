// The parents' panel on the main menu: it opens only through the parental
// gate, shows a row for each family with the record's marks over a shade
// that keeps the menu from touches, shows a family large on a tap, lays
// itself out for the screen with readable text, and its reset, asked of the
// gate again, empties the record.
#include "engine/dump.h"
#include "look/text.h"
#include "navigation/panel_layout.h"
#include "navigation/parental_gate.h"
#include "navigation/parents_panel.h"
#include "navigation/progress_marks.h"
#include "texts/catalogues.h"
#include "tests/navigation/panel_fixture.h"
#include "tests/support/gate_steps.h"
#include "tests/support/test_world.h"

#include <cstdlib>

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
    // The mark on cell k of row r.
    const progress_cell& cell(int r, int k)
    {
        return *t.e("Parents_Panel/Panel/Rows/Row_" + std::to_string(r) + "/Cell_" + std::to_string(k)).get<progress_cell>();
    }
    void open()
    {
        t.press("Buttons/Parents");
        adult_passes();
        ASSERT_TRUE(panel_open());
    }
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
    EXPECT_EQ(cell(1, 1).screen, "English_1");
    EXPECT_EQ(cell(1, 1).completions, 1);
    EXPECT_EQ(cell(3, 3).screen, "Number_3");
    EXPECT_EQ(cell(3, 3).band, 1);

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
    // The open panel shows the emptied record at once.
    EXPECT_EQ(cell(1, 1).completions, 0);
    EXPECT_EQ(cell(3, 3).band, 0);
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
            EXPECT_GE(t.e("Parents_Panel/Panel/Not_Saved/Reason").get<mesh_renderer>()->height, min_text);
            // The card lies under the legend, which moves up for it.
            EXPECT_LT(t.pos("Parents_Panel/Panel/Not_Saved").y, t.pos("Parents_Panel/Panel/Legend/Band_0").y - 0.7f);
        }
    }
}

TEST_F(parents_panel_test, the_fixture_records_rows_and_marks_are_those_the_browser_is_checked_against)
{
    add_fixture_record(t.prefs.record());
    open();
    const nlohmann::json rows = panel_rows(nlohmann::json::parse(dump_text(*t.w)));
    const std::string reference = std::string(BRAM_TEST_DATA_DIR) + "/progress/panel_rows.json";
    if (const char* write = std::getenv("BRAM_WRITE_REFERENCE"); write && *write == '1') {
        std::ofstream(reference) << rows.dump(1) << "\n";
        GTEST_SKIP() << "wrote " << reference;
    }
    EXPECT_EQ(rows, read_json(reference)) << rows.dump(1);
    // What the reference holds, in words: twelve times is the top band, neater traces are told.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0]["family"], "A-Z");
    EXPECT_EQ(rows[0]["cells"][0], nlohmann::json({"English_1", 12, 3, "write"}));
    EXPECT_EQ(rows[0]["cells"][2], nlohmann::json({"English_3", 0, 0, ""}));
    EXPECT_EQ(rows[2]["cells"][6], nlohmann::json({"Number_7", 3, 2, "starts"}));
    EXPECT_EQ(rows[0]["neatness"], "neater");
    EXPECT_EQ(rows[3]["neatness"], "less neat");
    EXPECT_EQ(rows[2]["neatness"], "steady");
    EXPECT_EQ(rows[5]["cells"][0], nlohmann::json({"mei_1", 1, 1, "trace"}));
    // Two pips on a glyph written free-hand, none on one only traced.
    const std::string cells = "Parents_Panel/Panel/Rows/";
    EXPECT_EQ(t.e(cells + "Row_1/Cell_1/Level").get<sprite_renderer>()->picture.text(), "button:level_mark_2");
    EXPECT_TRUE(t.e(cells + "Row_1/Cell_1/Level").get<sprite_renderer>()->enabled);
    EXPECT_FALSE(t.e(cells + "Row_6/Cell_1/Level").get<sprite_renderer>()->enabled);
}

TEST_F(parents_panel_test, a_tap_on_a_row_shows_its_family_large_and_back_shows_the_rows)
{
    add_fixture_record(t.prefs.record());
    open();
    const std::string p = "Parents_Panel/Panel/";
    EXPECT_FALSE(t.e(p + "Back").active_in_hierarchy());
    // The shapes' row shows each shape as its picture, not a number.
    const auto& shape_mark = t.e(p + "Rows/Row_4/Cell_2/Mark");
    EXPECT_FALSE(shape_mark.get<mesh_renderer>()->enabled);
    EXPECT_TRUE(shape_mark.get<sprite_renderer>()->enabled);
    EXPECT_EQ(shape_mark.get<sprite_renderer>()->picture.text(), "shape:2");

    t.press(p + "Rows/Row_4");
    EXPECT_FALSE(t.e(p + "Rows").active_in_hierarchy());
    ASSERT_TRUE(t.e(p + "Family").active_in_hierarchy());
    EXPECT_TRUE(t.e(p + "Back").active_in_hierarchy());
    EXPECT_EQ(t.e(p + "Family").get<progress_row>()->family, "Shapes");
    EXPECT_EQ(t.e(p + "Family/Cell_1/Count").get<mesh_renderer>()->text, "\u00d710");
    EXPECT_EQ(t.e(p + "Family/Cell_1/Mark").get<sprite_renderer>()->picture.text(), "shape:1");
    EXPECT_EQ(t.e(p + "Family/Title").get<mesh_renderer>()->text, "Shapes");
    // Ten shapes: the cells past them are not shown.
    EXPECT_TRUE(t.e(p + "Family/Cell_10").active_in_hierarchy());
    EXPECT_FALSE(t.e(p + "Family/Cell_11").active_in_hierarchy());

    t.press(p + "Back");
    EXPECT_TRUE(t.e(p + "Rows").active_in_hierarchy());
    EXPECT_FALSE(t.e(p + "Family").active_in_hierarchy());

    // The capitals large show their letters; a family that does not exist changes nothing.
    t.press(p + "Rows/Row_1");
    EXPECT_EQ(t.e(p + "Family/Cell_26/Mark").get<mesh_renderer>()->text, "Z");
    EXPECT_TRUE(t.e(p + "Family/Cell_26").active_in_hierarchy());
    t.e("Parents_Panel").get<parents_panel>()->show_family(99);
    EXPECT_EQ(t.e(p + "Family").get<progress_row>()->family, "A-Z");
    EXPECT_TRUE(t.log.contains("no family 99"));
}

// The world box a drawn part covers: a sprite its size, a text its ink as the fonts draw it.
struct box {
    float left, bottom, right, top;
    bool inside(const box& o) const { return left >= o.left && right <= o.right && bottom >= o.bottom && top <= o.top; }
    bool overlaps(const box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

// The ink of a text drawn as the scene draws a mesh_renderer: centred across
// on its ink and its line centred up and down on the entity.
box text_ink(look::text_source& fonts, const std::string& text, float height, vec3 at)
{
    constexpr int em = 200;
    const look::alpha_mask m = fonts.render(text, em);
    const look::ink_box ink = look::find_ink(m);
    const float unit = height / em;
    const float half_w = static_cast<float>(ink.width()) * unit / 2;
    const float mid_row = static_cast<float>(m.height) / 2;
    return {at.x - half_w, at.y + (mid_row - static_cast<float>(ink.bottom)) * unit, at.x + half_w,
        at.y + (mid_row - static_cast<float>(ink.top)) * unit};
}

TEST(parents_panel_layout, every_part_lies_in_view_clear_of_the_buttons_and_each_other_with_text_readable_on_a_phone)
{
    look::font_set fonts(look::font_paths::standard(), [](const std::string&) {});
    // A 6-inch phone held sideways, a 4:3 tablet, 16:10, and a 21:9 window;
    // with the card saying that progress is not saved, which takes room at the bottom.
    const struct {
        int wd, ht;
        std::string not_saved;
    } cases[] = {{844, 390, ""}, {1024, 768, ""}, {1600, 1000, ""}, {2560, 1080, ""},
        {844, 390, "it is a folder"}, {1024, 768, "it is a folder"}};
    for (const char* language : {"en", "ta"})
    for (const auto& [wd, ht, reason] : cases) {
        SCOPED_TRACE(std::string(language) + " " + std::to_string(wd) + "x" + std::to_string(ht) + " " + reason);
        reasoned_prefs store(reason);
        test_world t(&store);
        t.w->texts().set_translator(texts::translate);
        t.w->set_language(language);
        t.add_content_screens();
        t.w->set_viewport(static_cast<float>(wd), static_cast<float>(ht));
        ASSERT_TRUE(t.load("Intro"));
        add_fixture_record(t.w->prefs().record());
        t.press("Buttons/Parents");
        adult_passes(t);
        const vec2 lo = t.w->view().world_point({0, 0});
        const vec2 hi = t.w->view().world_point(t.w->view().viewport());
        const box view{lo.x, lo.y, hi.x, hi.y};
        auto bounds = [&](const std::string& path) {
            float b[4];
            t.e(path).get<touch_collider>()->bounds(b);
            return box{b[0], b[1], b[2], b[3]};
        };

        // Rows, then every family large.
        for (int shown = 0; shown <= 6; ++shown) {
            SCOPED_TRACE("family " + std::to_string(shown));
            auto& panel = *t.e("Parents_Panel").get<parents_panel>();
            if (shown == 0)
                panel.show_rows();
            else
                panel.show_family(shown);
            std::vector<std::pair<std::string, box>> texts, cells;
            std::vector<box> buttons;
            for (const char* b : {"Close", "Reset", "Back", "Language_English", "Language_Tamil"})
                if (t.e(std::string("Parents_Panel/Panel/") + b).active_in_hierarchy())
                    buttons.push_back(bounds(std::string("Parents_Panel/Panel/") + b));
            EXPECT_EQ(buttons.size(), shown == 0 ? 4u : 5u);
            for (const entity* e : t.w->entities().draw_order()) {
                const std::string path = t.w->entities().path_of(*e);
                if (!e->active_in_hierarchy() || !path.starts_with("Parents_Panel/Panel/") || path.ends_with("/Shade")
                    || path.ends_with("/Sheet"))
                    continue;
                const vec3 at = e->world_position();
                if (const auto* m = e->get<mesh_renderer>(); m && m->enabled && !m->text.empty()) {
                    EXPECT_GE(m->height, 0.35f) << path << " '" << m->text << "'";
                    const box ink = text_ink(fonts, m->text, m->height, at);
                    EXPECT_TRUE(ink.inside(view)) << path << " '" << m->text << "'";
                    texts.emplace_back(path, ink);
                }
                if (const auto* s = e->get<sprite_renderer>(); s && s->enabled) {
                    const box b{at.x - s->size.x / 2, at.y - s->size.y / 2, at.x + s->size.x / 2, at.y + s->size.y / 2};
                    EXPECT_TRUE(b.inside(view)) << path;
                    if (e->get<progress_cell>())
                        cells.emplace_back(path, b);
                }
            }
            EXPECT_GT(texts.size(), 10u);
            // No cell or text under a button, on another cell or text, or on a
            // cell other than the one it is drawn on.
            auto clear = [&](const std::vector<std::pair<std::string, box>>& parts) {
                for (const auto& [path, b] : parts)
                    for (const box& button : buttons)
                        EXPECT_FALSE(b.overlaps(button)) << path;
            };
            clear(cells);
            clear(texts);
            auto apart = [](const auto& a, const auto& b) {
                for (const auto& [pa, ba] : a)
                    for (const auto& [pb, bb] : b)
                        if (pa != pb && !pa.starts_with(pb + "/") && !pb.starts_with(pa + "/")) {
                            EXPECT_FALSE(ba.overlaps(bb)) << pa << " and " << pb;
                        }
            };
            apart(cells, cells);
            apart(texts, texts);
            apart(texts, cells);
        }
    }
}

TEST(parents_panel_layout, an_open_panel_is_laid_out_again_when_the_screen_changes_size)
{
    // The positions and sizes of the panel's parts, opened at one size.
    auto laid_out = [](test_world& t) {
        std::vector<std::string> parts;
        for (const entity* e : t.w->entities().draw_order()) {
            const std::string path = t.w->entities().path_of(*e);
            if (!path.starts_with("Parents_Panel/Panel/") || !e->active_in_hierarchy())
                continue;
            const vec3 p = e->world_position();
            std::string line = path + " " + std::to_string(p.x) + " " + std::to_string(p.y);
            if (const auto* s = e->get<sprite_renderer>())
                line += " " + std::to_string(s->size.x) + "x" + std::to_string(s->size.y);
            parts.push_back(line);
        }
        return parts;
    };
    auto open_at = [](test_world& t, float width, float height) {
        t.add_content_screens();
        t.w->set_viewport(width, height);
        ASSERT_TRUE(t.load("Intro"));
        t.press("Buttons/Parents");
        adult_passes(t);
    };
    test_world phone;
    open_at(phone, 844, 390);
    test_world resized;
    open_at(resized, 1600, 1000);
    const auto before = laid_out(resized);
    resized.w->set_viewport(844, 390);
    resized.frame();
    const auto after = laid_out(resized);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, laid_out(phone));
}

}
}
