/*
 * Switches the pages of the combined-letter browser and hands the chosen letter and the last page
 * on through the preferences. A switch has two halves: page_select hides pages at once and
 * schedules show_page by its operation name, and show_page stores the page it has shown. On a
 * later start page_visible reads that page back, and load_uyir_mei reads the letter select_letter
 * stored. Letters are stored counting from 1, pages counting from 0.
 */
#include "navigation/browser.h"

#include "engine/builtins.h"
#include "engine/world.h"

namespace bram {

namespace {

constexpr double page_switch_delay = 0.2;

// Which pages each switch hides at once: the page's neighbours, and page 1
// as well for page 3.
std::vector<int> pages_hidden_by(int k)
{
    std::vector<int> hidden;
    if (k == 3)
        hidden.push_back(1);
    // The range check drops neighbours that do not exist: page 1 hides only 2, page 9 only 8, and
    // page 3 hides 1, 2 and 4.
    for (int n : {k - 1, k + 1})
        if (n >= 1 && n <= browser_page_count)
            hidden.push_back(n);
    return hidden;
}

}

// A number outside the pages gives an empty handle instead of reading past the array.
entity_handle uyir_mei_cmn::page(int k) const
{
    return k >= 1 && k <= browser_page_count ? pages[static_cast<std::size_t>(k - 1)] : entity_handle{};
}

void uyir_mei_cmn::select_letter(int num)
{
    w().prefs().set_int("UyirMei", num);
    w().request_load("uyir_mei_general");
}

void uyir_mei_cmn::page_select(int k)
{
    for (int hidden : pages_hidden_by(k))
        w().entities().require(page(hidden), "page_" + std::to_string(hidden)).set_active(false);
    // This name has to match an operation registered in register_browser_controller; change both
    // together.
    invoke("show_page_" + std::to_string(k), page_switch_delay);
}

void uyir_mei_cmn::show_page(int k)
{
    w().entities().require(page(k), "page_" + std::to_string(k)).set_active(true);
    w().prefs().set_int("current_page", k - 1);
}

void register_browser_controller(component_registry& registry)
{
    // The factory keeps this pointer and reads the definition whenever a controller is made, so
    // the definition must outlive the registration.
    const controller_def* def = find_controller_def("uyir_mei_cmn");
    auto b = registry.add<uyir_mei_cmn>(
        std::string(uyir_mei_cmn::type_name), [def] { return std::make_unique<uyir_mei_cmn>(*def); });
    add_common_controller_ops(b, *def);
    b.op("select_letter", &uyir_mei_cmn::select_letter);
    for (int k = 1; k <= browser_page_count; ++k) {
        // k is captured by value because the operation runs long after the loop variable is gone.
        b.op("page_" + std::to_string(k) + "_select", std::function<void(uyir_mei_cmn&)>([k](uyir_mei_cmn& c) { c.page_select(k); }));
        b.op("show_page_" + std::to_string(k), std::function<void(uyir_mei_cmn&)>([k](uyir_mei_cmn& c) { c.show_page(k); }));
    }
}

void page_visible::start()
{
    int value = w().prefs().get_int("current_page");
    auto& browser = owner().require<uyir_mei_cmn>();
    // All pages are hidden before the stored value is checked, so a bad value leaves none showing
    // rather than whatever the screen was laid out with.
    for (int k = 1; k <= browser_page_count; ++k)
        w().entities().require(browser.page(k), "page_" + std::to_string(k)).set_active(false);
    if (value < 0 || value >= browser_page_count) {
        w().log_line("page_visible: \"current_page\" holds " + std::to_string(value) + ", not 0 to " +
            std::to_string(browser_page_count - 1) + "; no page shown");
        return;
    }
    w().entities().require(browser.page(value + 1), "page_" + std::to_string(value + 1)).set_active(true);
}

void load_uyir_mei::start()
{
    entity& gm = w().entities().require_by_name("Game_Manager");
    m_game_manager = gm.handle();
    int num = w().prefs().get_int("UyirMei");
    auto& letters = gm.require<uyir_mei_cmn>();
    // Zero has to be refused here, since num - 1 would turn into a huge index below. The upper
    // limit is the length of the list on Game_Manager, not a fixed count.
    if (num < 1 || static_cast<std::size_t>(num) > letters.all.size())
        throw handler_stop("\"UyirMei\" holds " + std::to_string(num) + ", not a letter 1 to " + std::to_string(letters.all.size()));
    w().entities().require(letter, "obj").require<sprite_renderer>().picture =
        picture_name::parse(letters.all[static_cast<std::size_t>(num - 1)]);
}

}
