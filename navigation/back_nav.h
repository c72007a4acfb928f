#pragma once
// The back key: what it does on a screen is chosen by the screen's `val`.
#include "engine/component.h"

#include <string>

namespace bram {

class back_nav : public component {
public:
    std::string val;

    void update() override;
    // The banner hook alone.
    void remove_ad();

    void visit_fields(field_visitor& v) override { v("val", val); }
};

}
