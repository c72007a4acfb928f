#pragma once
// The trail array: the screen's dot entities in dot order. Entry k, counted
// from 0, is the dot numbered k+1. It has no behaviour of its own.
#include "engine/component.h"

#include <vector>

namespace bram {

class entity;

class letters_all : public component {
public:
    static constexpr std::string_view type_name = "letters_All";
    std::vector<entity_handle> all;

    // Whether entry k lies within the trail: a tracer asks before it looks
    // before dot 1 or past the last dot, which are ordinary ends of a trace.
    bool has_entry(int k) const { return k >= 0 && static_cast<std::size_t>(k) < all.size(); }
    // The dot entity of entry k; ends the running handler when there is none
    // (a script naming an entry the trail lacks, or a destroyed dot).
    entity& entry(int k) const;

    void visit_fields(field_visitor& v) override { v("all", all); }
};

}
