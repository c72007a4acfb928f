#pragma once
// Building blocks of authored screens, as JSON entities: buttons, the
// camera, the ad and music entities that every screen carries.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace bram::content {

using ojson = nlohmann::ordered_json;

// Buttons are at least this big, in world units (the camera shows 10 units
// from bottom to top), so that small fingers hit them.
inline constexpr float button_size = 1.3f;

ojson entity_json(const std::string& name, float x, float y);
ojson camera_entity();
ojson ad_manager_entity();
// The music entity: tagged "music", looping background music, kept across loads.
ojson audio_manager_entity();
ojson back_key_entity(const std::string& val);

struct button_spec {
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
};

ojson button_entity(const button_spec& b);

ojson screen_json(const std::string& name, ojson entities);

}
