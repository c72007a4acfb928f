#pragma once
// The combined-letter browser: its controller uyir_mei_cmn (the common
// controller operations plus browsing the letters page by page) and its
// start-time components (page_visible brings back the page shown last;
// load_uyir_mei shows the chosen letter).
#include "engine/component.h"
#include "engine/component_registry.h"
#include "tracing/trace_controller.h"

#include <string>
#include <vector>

namespace bram {

class uyir_mei_cmn : public trace_controller {
public:
    static constexpr std::string_view type_name = "uyir_mei_cmn";
    using trace_controller::trace_controller;

    std::vector<std::string> all; // letter pictures; entry num-1 is combined letter num
    entity_handle page_1, page_2, page_3, page_4, page_5;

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
        v("page_1", page_1);
        v("page_2", page_2);
        v("page_3", page_3);
        v("page_4", page_4);
        v("page_5", page_5);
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
