#pragma once
// The combined-letter browser: its controller uyir_mei_cmn (the common
// controller operations plus browsing the letters page by page) and its
// start-time components (page_visible brings back the page shown last;
// load_uyir_mei shows the chosen letter).
#include "engine/component.h"
#include "engine/component_registry.h"
#include "tracing/trace_controller.h"

#include <array>
#include <string>
#include <vector>

namespace bram {

// The browser's pages: two consonants to a page, each with its twelve
// forms kept together, so that the letters stay large.
inline constexpr int browser_consonants_per_page = 2;
inline constexpr int browser_page_count = 9;

class uyir_mei_cmn : public trace_controller {
public:
    static constexpr std::string_view type_name = "uyir_mei_cmn";
    using trace_controller::trace_controller;

    std::vector<std::string> all; // letter pictures; entry num-1 is combined letter num
    std::array<entity_handle, browser_page_count> pages; // bound as page_1 to page_9

    // Stores the chosen letter under "UyirMei" and opens the letter screen.
    void select_letter(int num);
    // Hides the neighbouring pages now and shows page k 0.2 s later.
    void page_select(int k);
    // The second half of a page switch: shows page k and remembers it.
    void show_page(int k);

    entity_handle page(int k) const;

    void visit_fields(field_visitor& v) override
    {
        trace_controller::visit_fields(v);
        v("all", all);
        static const auto names = [] {
            std::array<std::string, browser_page_count> n;
            for (int k = 0; k < browser_page_count; ++k)
                n[static_cast<std::size_t>(k)] = "page_" + std::to_string(k + 1);
            return n;
        }();
        for (std::size_t k = 0; k < pages.size(); ++k)
            v(names[k], pages[k]);
    }
};

// Registers uyir_mei_cmn with the common controller operations and its
// browsing operations.
void register_browser_controller(component_registry& registry);

class page_visible : public component {
public:
    void start() override;
};

class load_uyir_mei : public component {
public:
    entity_handle letter; // its sprite shows the chosen letter

    void start() override;

    void visit_fields(field_visitor& v) override
    {
        v("obj", letter);
        v.internal("Game_Manager", m_game_manager);
    }

private:
    entity_handle m_game_manager;
};

}
