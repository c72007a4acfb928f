// The combined-letter browser: page switches, the remembered page, and the
// letter screen showing the chosen letter.
#include "navigation/browser.h"
#include "tests/support/test_world.h"

namespace bram::testing {
namespace {

class browser : public ::testing::Test {
protected:
    browser() { t.add_content_screens(); }
    std::vector<bool> pages()
    {
        std::vector<bool> out;
        for (int k = 1; k <= 5; ++k)
            out.push_back(t.e("Pages/Page_" + std::to_string(k)).active_self());
        return out;
    }
    test_world t;
};

TEST_F(browser, a_page_switch_hides_the_neighbours_then_shows_the_page_and_remembers_it)
{
    ASSERT_TRUE(t.load("uyir_mei_all"));
    EXPECT_EQ(pages(), (std::vector<bool>{true, false, false, false, false}));
    t.press("Pages/Page_1/Next_Page");
    EXPECT_EQ(pages(), (std::vector<bool>(5, false))) << "no page for 0.2 s";
    t.frames(10);
    EXPECT_EQ(pages(), (std::vector<bool>(5, false)));
    t.wait(0.2);
    EXPECT_EQ(pages(), (std::vector<bool>{false, true, false, false, false}));
    EXPECT_EQ(t.prefs.get_int("current_page"), 1);
    t.press("Pages/Page_2/Next_Page");
    t.wait(0.3);
    t.press("Pages/Page_3/Next_Page");
    t.wait(0.3);
    t.press("Pages/Page_4/Next_Page");
    t.wait(0.3);
    EXPECT_EQ(pages(), (std::vector<bool>{false, false, false, false, true}));
    EXPECT_EQ(t.prefs.get_int("current_page"), 4);
}

TEST_F(browser, each_page_switch_hides_its_own_set_of_pages_at_once)
{
    // With every page showing, a switch to page k hides these at once and
    // shows page k 0.2 s later; page 3's switch hides page 1 as well.
    struct c {
        int k;
        std::vector<bool> at_once;
    };
    const c cases[] = {
        {1, {true, false, true, true, true}},
        {2, {false, true, false, true, true}},
        {3, {false, false, true, false, true}},
        {4, {true, true, false, true, false}},
        {5, {true, true, true, false, true}},
    };
    for (const auto& x : cases) {
        ASSERT_TRUE(t.load("uyir_mei_all"));
        for (int k = 1; k <= 5; ++k)
            t.e("Pages/Page_" + std::to_string(k)).set_active(true);
        auto& browsing = *t.e("Game_Manager").get<uyir_mei_cmn>();
        const std::string op = "page_" + std::to_string(x.k) + "_select";
        t.w->dispatch(&browsing, op, [&] { t.w->call_operation(browsing, op); });
        EXPECT_EQ(pages(), x.at_once) << "switch to page " << x.k;
        t.wait(0.25);
        std::vector<bool> after = x.at_once;
        after[static_cast<std::size_t>(x.k - 1)] = true;
        EXPECT_EQ(pages(), after) << "after the switch to page " << x.k;
        EXPECT_EQ(t.prefs.get_int("current_page"), x.k - 1);
    }
}

TEST_F(browser, leaving_within_the_switch_drops_it)
{
    ASSERT_TRUE(t.load("uyir_mei_all"));
    t.press("Pages/Page_1/Next_Page");
    t.press("Buttons/Back");
    t.wait(0.5);
    EXPECT_EQ(t.w->current_screen(), "Tamil_All");
    EXPECT_EQ(t.prefs.get_int("current_page"), 0);
}

TEST_F(browser, the_remembered_page_comes_back_and_a_bad_one_shows_none)
{
    struct c {
        int stored;
        int shown; // 0: none
    };
    for (auto x : {c{0, 1}, c{3, 4}, c{4, 5}, c{5, 0}, c{-1, 0}}) {
        t.prefs.set_int("current_page", x.stored);
        ASSERT_TRUE(t.load("uyir_mei_all"));
        auto p = pages();
        for (int k = 1; k <= 5; ++k)
            EXPECT_EQ(p[static_cast<std::size_t>(k - 1)], k == x.shown) << "stored " << x.stored << ", page " << k;
    }
    EXPECT_TRUE(t.log.contains("\"current_page\" holds 5, not 0 to 4"));
}

TEST_F(browser, entering_from_the_tamil_home_menu_starts_at_page_1_and_from_the_consonants_at_the_last)
{
    t.prefs.set_int("current_page", 2);
    ASSERT_TRUE(t.load("mei_All"));
    t.press("Buttons/Combined");
    EXPECT_EQ(t.w->current_screen(), "uyir_mei_all");
    EXPECT_EQ(pages()[2], true);
    ASSERT_TRUE(t.load("Tamil_All"));
    t.press("Buttons/Combined");
    EXPECT_EQ(pages()[0], true);
    EXPECT_EQ(t.prefs.get_int("current_page"), 0);
}

TEST_F(browser, choosing_a_letter_shows_its_picture_on_the_letter_screen)
{
    for (int num : {1, 13, 216}) {
        t.prefs.set_int("current_page", (num - 1) / 45);
        ASSERT_TRUE(t.load("uyir_mei_all"));
        t.press("Pages/Page_" + std::to_string((num - 1) / 45 + 1) + "/Letter_" + std::to_string(num));
        EXPECT_EQ(t.w->current_screen(), "uyir_mei_general");
        EXPECT_EQ(t.prefs.get_int("UyirMei"), num);
        auto& letters = *t.e("Game_Manager").get<uyir_mei_cmn>();
        EXPECT_EQ(t.e("Glyph/Picture").get<sprite_renderer>()->picture.text(), letters.all[static_cast<std::size_t>(num - 1)]);
    }
}

TEST_F(browser, a_letter_number_out_of_range_keeps_the_authored_picture)
{
    ASSERT_TRUE(t.load("uyir_mei_general"));
    std::string authored = t.e("Glyph/Picture").get<sprite_renderer>()->picture.text();
    for (int bad : {0, 217, -3}) {
        t.prefs.set_int("UyirMei", bad);
        ASSERT_TRUE(t.load("uyir_mei_general"));
        EXPECT_EQ(t.e("Glyph/Picture").get<sprite_renderer>()->picture.text(), authored);
    }
    EXPECT_TRUE(t.log.contains("\"UyirMei\" holds 217"));
}

TEST_F(browser, the_letter_screen_goes_back_to_the_browser_without_an_interstitial)
{
    t.prefs.set_int("UyirMei", 5);
    ASSERT_TRUE(t.load("uyir_mei_general"));
    t.press("Buttons/Back");
    EXPECT_EQ(t.w->current_screen(), "uyir_mei_all");
}

}
}
