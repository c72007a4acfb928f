// The combined-letter browser: page switches, the remembered page, and the
// letter screen showing the chosen letter.
#include "navigation/browser.h"
#include "tests/support/test_world.h"

namespace bram::testing {
namespace {

// Checks the combined-letter browser through whole screens: a test loads a screen, presses
// entities by path and lets time pass, then compares which pages are active with the expected set.
// Each test starts with its own world and preferences. The page entities count from 1 while
// "current_page" counts from 0, so page 2 is stored as 1. A switch has two steps, hiding at once
// and showing 0.2 s later, so the waits in the tests decide which step they see.
class browser : public ::testing::Test {
protected:
    browser() { t.add_content_screens(); }
    std::vector<bool> pages()
    {
        std::vector<bool> out;
        for (int k = 1; k <= browser_page_count; ++k)
            out.push_back(t.e("Pages/Page_" + std::to_string(k)).active_self());
        return out;
    }
    // Only page k shown (0: none).
    static std::vector<bool> only(int k)
    {
        // Slot k - 1 stands for Page_k, the same order as pages() builds, so the two vectors
        // compare directly. With k = 0 every slot stays false.
        std::vector<bool> v(browser_page_count, false);
        if (k > 0)
            v[static_cast<std::size_t>(k - 1)] = true;
        return v;
    }
    test_world t;
};

TEST_F(browser, a_page_switch_hides_the_neighbours_then_shows_the_page_and_remembers_it)
{
    ASSERT_TRUE(t.load("uyir_mei_all"));
    EXPECT_EQ(pages(), only(1));
    t.press("Pages/Page_1/Next_Page");
    EXPECT_EQ(pages(), only(0)) << "no page for 0.2 s";
    t.frames(10);
    EXPECT_EQ(pages(), only(0));
    t.wait(0.2);
    EXPECT_EQ(pages(), only(2));
    EXPECT_EQ(t.prefs.get_int("current_page"), 1);
    // On to the last page, and back one from there.
    for (int k = 2; k < browser_page_count; ++k) {
        // Each wait outlasts the 0.2 s delay, so page k + 1 is showing before its own Next_Page is
        // pressed. With nine pages the loop runs k from 2 to 8 and ends on page 9, stored as 8.
        t.press("Pages/Page_" + std::to_string(k) + "/Next_Page");
        t.wait(0.3);
    }
    EXPECT_EQ(pages(), only(browser_page_count));
    EXPECT_EQ(t.prefs.get_int("current_page"), browser_page_count - 1);
    t.press("Pages/Page_" + std::to_string(browser_page_count) + "/Previous_Page");
    t.wait(0.3);
    EXPECT_EQ(pages(), only(browser_page_count - 1));
}

TEST_F(browser, each_page_switch_hides_its_own_set_of_pages_at_once)
{
    // With every page showing, a switch to page k hides these at once (its
    // neighbours; page 3's switch page 1 as well) and shows page k 0.2 s later.
    struct c {
        int k;
        std::vector<int> hidden;
    };
    const c rows[] = {{1, {2}}, {2, {1, 3}}, {3, {1, 2, 4}}, {4, {3, 5}}, {5, {4, 6}}, {8, {7, 9}}, {9, {8}}};
    for (const auto& r : rows) {
        c x{r.k, {}};
        std::vector<bool> at_once(browser_page_count, true);
        for (int h : r.hidden)
            at_once[static_cast<std::size_t>(h - 1)] = false;
        ASSERT_TRUE(t.load("uyir_mei_all"));
        // In normal use one page shows at a time, and hiding an already hidden page would leave no
        // trace. Turning all of them on makes the exact set that a switch hides visible.
        for (int k = 1; k <= browser_page_count; ++k)
            t.e("Pages/Page_" + std::to_string(k)).set_active(true);
        auto& browsing = *t.e("Game_Manager").get<uyir_mei_cmn>();
        const std::string op = "page_" + std::to_string(x.k) + "_select";
        // The operation is called by name, for example "page_3_select", so the result does not
        // depend on which page's buttons lead there.
        t.w->dispatch(&browsing, op, [&] { t.w->call_operation(browsing, op); });
        EXPECT_EQ(pages(), at_once) << "switch to page " << x.k;
        t.wait(0.25);
        std::vector<bool> after = at_once;
        // Page k was turned on by the loop above and no row hides it, so this second comparison
        // holds the hidden pages to staying hidden once the delay has passed.
        after[static_cast<std::size_t>(x.k - 1)] = true;
        EXPECT_EQ(pages(), after) << "after the switch to page " << x.k;
        EXPECT_EQ(t.prefs.get_int("current_page"), x.k - 1);
    }
}

TEST_F(browser, leaving_within_the_switch_drops_it)
{
    ASSERT_TRUE(t.load("uyir_mei_all"));
    t.press("Pages/Page_1/Next_Page");
    // Back is pressed before the 0.2 s are over, and the wait that follows runs past the moment
    // when page 2 would have shown. A completed switch would have stored 1.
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
    // A stored n shows page n + 1, so 8 gives page 9. The values 9 and -1 lie just outside 0 to 8
    // and show no page.
    for (auto x : {c{0, 1}, c{3, 4}, c{4, 5}, c{8, 9}, c{9, 0}, c{-1, 0}}) {
        t.prefs.set_int("current_page", x.stored);
        ASSERT_TRUE(t.load("uyir_mei_all"));
        EXPECT_EQ(pages(), only(x.shown)) << "stored " << x.stored;
    }
    EXPECT_TRUE(t.log.contains("\"current_page\" holds 9, not 0 to 8"));
}

TEST_F(browser, entering_from_the_tamil_home_menu_starts_at_page_1_and_from_the_consonants_at_the_last)
{
    // A stored 2 means page 3, which is index 2 in pages(). Being neither the first page nor the
    // default, it tells a kept page from a reset one.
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
    constexpr int per_page = browser_consonants_per_page * 12;
    for (int num : {1, 13, 25, 216}) {
        // The letter's page is stored before the load so that its button is on the page being
        // shown. At 24 letters a page, letter 25 gives 24 / 24 = 1, which is Page_2.
        t.prefs.set_int("current_page", (num - 1) / per_page);
        ASSERT_TRUE(t.load("uyir_mei_all"));
        t.press("Pages/Page_" + std::to_string((num - 1) / per_page + 1) + "/Letter_" + std::to_string(num));
        EXPECT_EQ(t.w->current_screen(), "uyir_mei_general");
        EXPECT_EQ(t.prefs.get_int("UyirMei"), num);
        auto& letters = *t.e("Game_Manager").get<uyir_mei_cmn>();
        // Letters count from 1 and the list from 0, so letter 216 is compared with entry 215.
        EXPECT_EQ(t.e("Glyph/Picture").get<sprite_renderer>()->picture.text(), letters.all[static_cast<std::size_t>(num - 1)]);
    }
}

TEST_F(browser, a_letter_number_out_of_range_keeps_the_authored_picture)
{
    ASSERT_TRUE(t.load("uyir_mei_general"));
    std::string authored = t.e("Glyph/Picture").get<sprite_renderer>()->picture.text();
    // 0 and 217 are the nearest values outside 1 to 216. The authored picture was read before the
    // loop, while no letter had been stored by the test.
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
