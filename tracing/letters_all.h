#pragma once
// The trail array: the screen's dot entities in dot order. Entry k, counted
// from 0, is the dot numbered k+1. It has no behaviour of its own.
#include "engine/component.h"

#include <vector>

namespace bram {

class entity;

class letters_all : public component {
public:
    std::vector<entity_handle> all;

    // The dot entity of entry k; ends the running handler when there is none.
    entity& entry(int k) const;

    void visit_fields(field_visitor& v) override { v("all", all); }
};

}
