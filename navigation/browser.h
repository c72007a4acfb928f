#pragma once
// The combined-letter browser's start-time components: page_visible brings
// back the page shown last; load_uyir_mei shows the chosen letter.
#include "platform/engine/component.h"

namespace bram {

class page_visible : public component {
public:
    void start() override;
};

class load_uyir_mei : public component {
public:
    entity_handle obj; // its sprite shows the chosen letter

    void start() override;

    void visit_fields(field_visitor& v) override
    {
        v("obj", obj);
        v.internal("Game_Manager", Game_Manager);
    }

private:
    entity_handle Game_Manager;
};

}
