// The 31 authored Tamil glyph screens, traced the way a child writes them:
// a press on the first dot of each stroke, a slide through its dots, a lift
// between strokes. Every screen must end with its completion effect, and
// the steps that only these rows have (the no-trail dot of ஈ, the dots that
// ஊ and ஔ mark done) must behave on the real layout. The combined-letter
// screen shows the chosen letter in its picture and in its caption.
#include "engine/builtins.h"
#include "glyphs/glyph_tables.h"
#include "tests/support/test_world.h"
#include "tools/content/glyph_geometry.h"
#include "tracing/glyph_tracer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bram::testing {
namespace {

std::string dot(int k) { return "Glyph/Dots/dot_" + std::to_string(k); }

const content::geometry_file& geometry()
{
    static const content::geometry_file g = content::load_geometry_folder(std::string(BRAM_CONTENT_DIR) + "/glyphs/geometry");
    return g;
}

std::vector<const glyph_row*> tamil_rows()
{
    std::vector<const glyph_row*> rows;
    for (const auto& r : tamil_vowel_rows())
        rows.push_back(&r);
    for (const auto& r : tamil_consonant_rows())
        rows.push_back(&r);
    return rows;
}

class tamil_screen {
public:
    explicit tamil_screen(const glyph_row& row) : m_row(row)
    {
        t.add_content_screens();
        loaded = t.load(std::string(row.screen));
        auto it = geometry().glyphs.find(std::string(row.screen));
        if (it != geometry().glyphs.end())
            for (const auto& s : it->second.strokes)
                strokes.push_back(s.dots);
    }
    glyph_tracer* tracer(int k) { return dynamic_cast<glyph_tracer*>(t.e(dot(k)).find_component(m_row.class_name)); }
    bool lit(int k)
    {
        auto* c = tracer(k);
        return c && c->enabled && t.alpha(dot(k)) == 255 && !t.collider_on(dot(k)) &&
            t.e(dot(k)).children().front()->active_self();
    }
    // The first dot of each stroke, counted from 1.
    std::vector<int> stroke_starts() const
    {
        std::vector<int> starts;
        int k = 1;
        for (int n : strokes) {
            starts.push_back(k);
            k += n;
        }
        return starts;
    }
    // Dots from..to in writing order: a press where a stroke starts, a slide otherwise.
    void trace(int from, int to)
    {
        auto starts = stroke_starts();
        for (int k = from; k <= to; ++k) {
            bool begins = k == from || std::find(starts.begin(), starts.end(), k) != starts.end();
            if (begins && k > from)
                t.up();
            if (begins)
                t.down_at(dot(k));
            else
                t.move_to(dot(k));
        }
        t.up();
    }
    // A finished glyph: every dot fully opaque and done, none left pale.
    void expect_every_dot_shows_lit(int last)
    {
        for (int k = 1; k <= last; ++k) {
            auto* c = tracer(k);
            EXPECT_TRUE(c && c->enabled && t.alpha(dot(k)) == 255) << "dot " << k << " alpha " << t.alpha(dot(k));
        }
    }
    test_world t;
    bool loaded = false;
    std::vector<int> strokes;

private:
    const glyph_row& m_row;
};

TEST(tamil_screens, each_screen_traced_in_writing_order_ends_with_the_completion_effect)
{
    for (const glyph_row* row : tamil_rows()) {
        SCOPED_TRACE(std::string(row->screen));
        tamil_screen s(*row);
        ASSERT_TRUE(s.loaded);
        ASSERT_FALSE(s.strokes.empty()) << "no authored geometry";
        auto starts = s.stroke_starts();
        for (int k = 1; k <= row->final_dot; ++k) {
            bool begins = std::find(starts.begin(), starts.end(), k) != starts.end();
            ASSERT_TRUE(s.t.e(dot(k)).active_in_hierarchy()) << "dot " << k << " is still hidden when its turn comes";
            if (begins) {
                s.t.up();
                s.t.down_at(dot(k));
            } else {
                s.t.move_to(dot(k));
            }
            if (k > 1) {
                ASSERT_TRUE(s.lit(k)) << "dot " << k << " did not light";
            }
            if (k < row->final_dot) {
                ASSERT_FALSE(s.t.e("Effects").active_self()) << "the effect came at dot " << k;
            }
        }
        s.t.up();
        s.expect_every_dot_shows_lit(row->final_dot);
        s.t.wait(0.4);
        EXPECT_FALSE(s.t.e("Effects").active_self()) << "the effect comes half a second after the last dot";
        s.t.wait(0.2);
        EXPECT_TRUE(s.t.e("Effects").active_self());
    }
}

TEST(tamil_screens, the_no_trail_dot_of_ii_previews_only_the_dot_after_it)
{
    tamil_screen s(*find_glyph_row_by_screen("Tamil_4"));
    ASSERT_TRUE(s.loaded);
    s.trace(1, 19);
    ASSERT_TRUE(s.lit(19));
    EXPECT_EQ(s.t.alpha(dot(20)), 100);
    EXPECT_EQ(s.t.alpha(dot(21)), 0) << "dot 19 runs no trail, so dot 21 stays hidden";
    s.trace(20, 20);
    EXPECT_EQ(s.t.alpha(dot(21)), 100);
    s.trace(21, 21);
    s.t.wait(0.6);
    EXPECT_TRUE(s.t.e("Effects").active_self());
}

// A dot marked done shows as lit without being lit: the stroke it starts may
// be begun on the dot after it, and touching the marked dot later still
// lights it and runs its trail.
struct done_case {
    const char* screen;
    int marking_dot; // the dot whose touch marks the next one done
};

TEST(tamil_screens, a_dot_marked_done_lets_the_stroke_begin_one_dot_later)
{
    const done_case cases[] = {{"Tamil_6", 27}, {"Tamil_6", 40}, {"Tamil_12", 38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " at " + std::to_string(c.marking_dot));
        const glyph_row* row = find_glyph_row_by_screen(c.screen);
        tamil_screen s(*row);
        ASSERT_TRUE(s.loaded);
        int marked = c.marking_dot + 1;
        s.trace(1, c.marking_dot);
        ASSERT_TRUE(s.lit(c.marking_dot));
        EXPECT_EQ(s.t.alpha(dot(marked)), 255);
        EXPECT_TRUE(s.tracer(marked)->enabled);
        EXPECT_TRUE(s.t.collider_on(dot(marked))) << "a dot marked done can still be touched";
        EXPECT_FALSE(s.t.e(dot(marked)).children().front()->active_self()) << "marked, not lit";

        s.trace(marked + 1, marked + 1);
        EXPECT_TRUE(s.lit(marked + 1)) << "the stroke begins on the dot after the marked one";
        EXPECT_FALSE(s.lit(marked));

        s.trace(marked, marked);
        EXPECT_TRUE(s.lit(marked));
        EXPECT_TRUE(s.lit(marked + 1)) << "the marked dot's trail leaves the lit dot after it lit";
        EXPECT_EQ(s.t.alpha(dot(marked + 2)), 70) << "and previews the dots not yet lit";

        s.trace(marked + 2, row->final_dot);
        s.t.wait(0.6);
        EXPECT_TRUE(s.t.e("Effects").active_self());
        s.expect_every_dot_shows_lit(row->final_dot);
    }
}

// The child sees the marked dot lit and goes on from the dot after it; where
// the stroke comes back past the marked dot the finger enters it, and it
// lights without paling the dots lit since.
TEST(tamil_screens, a_stroke_that_comes_back_over_a_marked_dot_keeps_its_lit_dots_lit)
{
    struct skip_case {
        const char* screen;
        std::vector<int> marked; // the dots marked done, each skipped by the finger
    } const cases[] = {{"Tamil_6", {28, 41}}, {"Tamil_12", {39}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const glyph_row* row = find_glyph_row_by_screen(c.screen);
        tamil_screen s(*row);
        ASSERT_TRUE(s.loaded);
        int from = 1;
        for (int marked : c.marked) {
            s.trace(from, marked - 1);
            from = marked + 1;
        }
        s.trace(from, row->final_dot);
        s.t.wait(0.6);
        EXPECT_TRUE(s.t.e("Effects").active_self());
        s.expect_every_dot_shows_lit(row->final_dot);
    }
}

struct chosen_letter {
    int num;
    const char* picture;
};

TEST(tamil_screens, the_letter_screen_captions_the_chosen_letter)
{
    const chosen_letter cases[] = {{1, "glyph:க"}, {10, "glyph:கொ"}, {105, "glyph:பை"}, {216, "glyph:னௌ"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        test_world t;
        t.add_content_screens();
        t.prefs.set_int("UyirMei", c.num);
        ASSERT_TRUE(t.load("uyir_mei_general"));
        auto* caption = t.e("Glyph/Caption").get<sprite_renderer>();
        EXPECT_EQ(t.e("Glyph/Picture").get<sprite_renderer>()->picture.text(), c.picture);
        EXPECT_EQ(caption->picture.text(), c.picture);
        EXPECT_FALSE(caption->enabled);
        t.press("Buttons/Caption_On");
        EXPECT_TRUE(caption->enabled);
        t.press("Buttons/Caption_Off");
        EXPECT_FALSE(caption->enabled);
    }
}

}
}
