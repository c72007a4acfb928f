#include "tools/content/screen_parts.h"

#include "engine/interface_texts.h"

#include <cmath>

namespace bram::content {

namespace {
// Screen files hold the positions for a 16:10 view, 16 world units wide;
// the edge anchors move them for any other shape when the screen loads.
constexpr float design_half_width = 8.0f;
}

void place_at_edge(button_plan& b, anchor_edge side, float y, float inset)
{
    b.edge = side;
    b.inset = inset;
    b.x = side == anchor_edge::left ? -(design_half_width - inset) : design_half_width - inset;
    b.y = y;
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

ojson button_entity(const button_plan& b)
{
    ojson e = entity_json(b.name, b.x, b.y);
    ojson btn = {{"class", "button"}, {"target", b.target}, {"component", b.component}, {"operation", b.operation}};
    if (b.arg) {
        btn["has_arg"] = true;
        btn["arg"] = *b.arg;
    }
    if (!b.label.empty())
        btn["label"] = b.label;
    if (!b.gate.empty())
        btn["gate"] = b.gate;
    e["components"] = ojson::array({
        {{"class", "sprite_renderer"}, {"picture", b.picture}, {"size", {b.width, b.height}}},
        {{"class", "touch_collider"}, {"shape", "box"}, {"size", {b.width, b.height}}},
        btn,
    });
    if (b.edge)
        e["components"].push_back({{"class", "edge_anchor"}, {"edge", std::string(field_word(*b.edge))}, {"inset", b.inset}});
    return e;
}

ojson parental_gate_entity(const std::string& language)
{
    const std::string root = gate_path;
    const std::string panel = root + "/Panel";
    auto sprite = [](const std::string& picture, float w, float h) {
        return ojson{{"class", "sprite_renderer"}, {"picture", picture}, {"size", {w, h}}};
    };
    auto text = [](const std::string& s, float height) {
        return ojson{{"class", "mesh_renderer"}, {"text", s}, {"height", height}};
    };
    ojson gate = entity_json(root, 0, 0);
    ojson numbers = ojson::array();
    for (int k = 1; k <= 3; ++k)
        numbers.push_back(panel + "/Number_" + std::to_string(k));
    gate["components"] = ojson::array({{{"class", "parental_gate"}, {"panel", panel}, {"sentence", panel + "/Sentence"},
        {"hold", panel + "/Hand"}, {"progress", panel + "/Progress"}, {"numbers", numbers}, {"language", language},
        {"hold_seconds", 2}, {"timeout_seconds", 30}, {"progress_width", 3.0}}});

    // A shade over the whole screen (wide enough for 21:9), a card, the
    // title and the sentence, the hand to hold, its progress bar, the three
    // numbers (shown once the hand was held) and the close button.
    ojson p = entity_json("Panel", 0, 0);
    p["active"] = false;
    ojson shade = entity_json("Shade", 0, 0);
    shade["components"] = ojson::array({sprite("button:gate_shade", 30, 10.4f)});
    ojson card = entity_json("Card", 0, -0.2f);
    card["components"] = ojson::array({sprite("button:gate_card", 11.4f, 8.2f)});
    ojson title = entity_json("Title", 0, 2.9f);
    title["components"] = ojson::array({text(ui_text("For grown-ups"), 0.7f)});
    ojson sentence = entity_json("Sentence", 0, 1.8f);
    // Tamil sentences run longer: a smaller line keeps them on the card at 4:3.
    sentence["components"] = ojson::array({text("", language == "ta" ? 0.4f : 0.5f)});
    ojson hand = entity_json("Hand", 0, -0.7f);
    hand["components"] = ojson::array({sprite("button:gate_hand", 2.6f, 2.6f),
        {{"class", "touch_collider"}, {"shape", "box"}, {"size", {2.6, 2.6}}}});
    ojson progress = entity_json("Progress", 0, -2.7f);
    progress["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:gate_bar"}, {"size", {0, 0.3}},
        {"enabled", false}}});
    p["children"] = ojson::array({shade, card, title, sentence, hand, progress});
    for (int k = 1; k <= 3; ++k) {
        button_plan n;
        n.name = "Number_" + std::to_string(k);
        n.x = 3.2f * static_cast<float>(k - 2);
        n.y = -0.9f;
        n.target = root;
        n.component = "parental_gate";
        n.operation = "answer";
        n.arg = k;
        n.picture = "button:label";
        n.label = "?";
        n.width = 2.2f;
        n.height = 2.2f;
        ojson e = button_entity(n);
        e["active"] = false;
        p["children"].push_back(e);
    }
    button_plan close;
    close.name = "Close";
    close.x = 4.65f;
    close.y = 2.85f;
    close.target = root;
    close.component = "parental_gate";
    close.operation = "cancel";
    close.picture = "button:close";
    p["children"].push_back(button_entity(close));
    gate["children"] = ojson::array({p});
    return gate;
}

ojson screen_json(const std::string& name, ojson entities)
{
    ojson s;
    s["screen"] = name;
    s["entities"] = std::move(entities);
    return s;
}

}
