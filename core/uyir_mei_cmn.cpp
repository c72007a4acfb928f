/*
 * Lets the child browse combined letters over five pages and open one. A page switch has two
 * halves: page_select hides pages at once and schedules show_page by its operation name, so both
 * must be registered under matching names.
 */
#include "core/uyir_mei_cmn.h"

#include "platform/engine/world.h"

namespace bram {

namespace {

constexpr double page_switch_delay = 0.2;

// Which pages each switch hides at once: the page's neighbours, and page 1
// as well for page 3.
const std::vector<int>& pages_hidden_by(int k)
{
    // Indexed directly by page number, with an empty row 0, so k must lie within the table; the
    // registered operations pass 1 to 5.
    static const std::vector<int> rows[6] = {{}, {2}, {1, 3}, {1, 2, 4}, {3, 5}, {4}};
    return rows[k];
}

}

entity_handle uyir_mei_cmn::page(int k) const
{
    switch (k) {
    case 1: return page_1;
    case 2: return page_2;
    case 3: return page_3;
    case 4: return page_4;
    case 5: return page_5;
    default: return {};
    }
}

void uyir_mei_cmn::select_letter(int num)
{
    w().prefs().set_int("UyirMei", num);
    w().request_load("uyir_mei_general");
}

void uyir_mei_cmn::page_select(int k)
{
    for (int hidden : pages_hidden_by(k))
        w().require(page(hidden), "page_" + std::to_string(hidden)).set_active(false);
    invoke("show_page_" + std::to_string(k), page_switch_delay);
}

void uyir_mei_cmn::show_page(int k)
{
    w().require(page(k), "page_" + std::to_string(k)).set_active(true);
    // Stored counting from zero: page 3 is saved as 2.
    w().prefs().set_int("current_page", k - 1);
}

void register_uyir_mei_browsing(class_builder<uyir_mei_cmn>& b)
{
    b.op("select_letter", &uyir_mei_cmn::select_letter);
    for (int k = 1; k <= 5; ++k) {
        // Captures k by value, since the operation runs long after the loop has ended.
        b.op("page_" + std::to_string(k) + "_select", std::function<void(uyir_mei_cmn&)>([k](uyir_mei_cmn& c) { c.page_select(k); }));
        b.op("show_page_" + std::to_string(k), std::function<void(uyir_mei_cmn&)>([k](uyir_mei_cmn& c) { c.show_page(k); }));
    }
}

}
