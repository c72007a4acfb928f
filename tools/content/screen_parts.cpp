#include "tools/content/screen_parts.h"

#include <cmath>

namespace bram::content {

namespace {
// Screens are laid out for a 16:10 window, 16 world units wide; buttons
// beyond this distance from the centre belong to an edge.
constexpr float design_half_width = 8.0f;
constexpr float edge_column = 5.5f;
}

ojson entity_json(const std::string& name, float x, float y)
{
    ojson e;
    e["name"] = name;
    e["position"] = {x, y};
    return e;
}

ojson camera_entity()
{
    ojson e;
    e["name"] = "Main Camera";
    e["position"] = {0, 0, -10};
    e["components"] = ojson::array({{{"class", "camera"}, {"height", 10}}});
    return e;
}

ojson ad_manager_entity()
{
    ojson e;
    e["name"] = "AD_Manager";
    e["components"] = ojson::array({{{"class", "banner_ad_script"}}});
    return e;
}

ojson audio_manager_entity()
{
    ojson e;
    e["name"] = "Audio_Manager";
    e["tag"] = "music";
    e["components"] = ojson::array({
        {{"class", "audio_source"}, {"clip", "music"}, {"loop", true}, {"volume", 0.5}},
        {{"class", "DontDestroy"}},
        {{"class", "new_ad"}, {"ad_bool", true}},
    });
    return e;
}

ojson back_key_entity(const std::string& val)
{
    ojson e;
    e["name"] = "Back_Key";
    e["components"] = ojson::array({{{"class", "back_nav"}, {"val", val}}});
    return e;
}

ojson button_entity(const button_spec& b)
{
    ojson e = entity_json(b.name, b.x, b.y);
    ojson btn = {{"class", "button"}, {"target", b.target}, {"component", b.component}, {"operation", b.operation}};
    if (b.arg) {
        btn["has_arg"] = true;
        btn["arg"] = *b.arg;
    }
    if (!b.label.empty())
        btn["label"] = b.label;
    e["components"] = ojson::array({
        {{"class", "sprite_renderer"}, {"picture", b.picture}, {"size", {b.width, b.height}}},
        {{"class", "touch_collider"}, {"shape", "box"}, {"size", {b.width, b.height}}},
        btn,
    });
    // Buttons of the outer columns keep to their side of the screen on wide windows.
    if (b.x <= -edge_column || b.x >= edge_column)
        e["components"].push_back(
            {{"class", "edge_anchor"}, {"edge", b.x < 0 ? "left" : "right"}, {"inset", design_half_width - std::fabs(b.x)}});
    return e;
}

ojson screen_json(const std::string& name, ojson entities)
{
    ojson s;
    s["screen"] = name;
    s["entities"] = std::move(entities);
    return s;
}

}
