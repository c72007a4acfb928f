#pragma once
// Building blocks of authored screens, as JSON entities: buttons, the
// camera, the ad and music entities that every screen carries.
#include "engine/builtins.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace bram::content {

using ojson = nlohmann::ordered_json;

// Buttons are at least this big, in world units (the camera shows 10 units
// from bottom to top), so that small fingers hit them.
inline constexpr float button_size = 1.3f;

// The edge columns. A button there keeps its centre `inset` world units from
// the left or right edge of the view at every aspect from 4:3 to 21:9, so
// it never drifts over the middle: at 4:3 (13.33 units across) a button of
// the first column spans 5.17 to 6.47 units from the centre, clear of the
// glyph area (|x| <= 5) and inside the view.
inline constexpr float edge_inset = 0.85f;
inline constexpr float edge_pitch = 1.5f; // the next column inwards, and the rows
// The rows of the edge columns, top to bottom: the top row, then rows at
// edge_pitch below it, and the bottom row.
inline constexpr float top_row = 4.2f;
inline constexpr float bottom_row = -4.2f;
inline constexpr float row(int k) { return top_row - edge_pitch * static_cast<float>(k); }

ojson entity_json(const std::string& name, float x, float y);
ojson camera_entity();
ojson ad_manager_entity();
// The music entity: tagged "music", looping background music, kept across loads.
ojson audio_manager_entity();
ojson back_key_entity(const std::string& val);

struct button_plan {
    std::string name;
    float x = 0;
    float y = 0;
    std::string target;    // entity path
    std::string component; // component class on the target
    std::string operation;
    std::optional<int> arg;
    std::string picture; // "button:home", or "button:label" with a text label
    std::string label;
    float width = button_size;
    float height = button_size;
    std::optional<anchor_edge> edge; // anchored to a side: x follows from inset
    float inset = edge_inset;
    std::string gate; // the parental gate's entity path: the click waits for the gate
};

// Anchors the button to a side of the screen, `inset` from it, at height y.
void place_at_edge(button_plan& b, anchor_edge side, float y, float inset = edge_inset);

// The parental gate's entities, with sentences in "en" or "ta". Buttons
// whose `gate` is gate_path wait for it.
inline constexpr const char* gate_path = "Parental_Gate";
ojson parental_gate_entity(const std::string& language);

ojson button_entity(const button_plan& b);

ojson screen_json(const std::string& name, ojson entities);

}
