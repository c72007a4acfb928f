#pragma once
// The controller of the combined-letter screens: the common controller
// operations plus browsing the letters page by page.
#include "core/trace_controller.h"
#include "platform/engine/component_registry.h"

#include <string>
#include <vector>

namespace bram {

class uyir_mei_cmn : public trace_controller {
public:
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

void register_uyir_mei_browsing(class_builder<uyir_mei_cmn>& b);

}
