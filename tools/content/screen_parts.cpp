#include "tools/content/screen_parts.h"

#include "navigation/gate_texts.h"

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
    // array() keeps this a list even with one component; with bare braces, nlohmann reads a list
    // of string-led pairs as an object.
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
    ojson slots = ojson::array();
    for (int k = 1; k <= 2; ++k)
        slots.push_back(panel + "/Pad/Entry/Slot_" + std::to_string(k) + "/Digit");
    ojson dots = ojson::array();
    constexpr int pause_dot_count = 10;
    for (int k = 1; k <= pause_dot_count; ++k)
        dots.push_back(panel + "/Pause/Dot_" + std::to_string(k));
    gate["components"] = ojson::array({{{"class", "parental_gate"}, {"panel", panel}, {"sentence", panel + "/Sentence"},
        {"hold", panel + "/Hand"}, {"progress", panel + "/Progress"}, {"pad", panel + "/Pad"}, {"slots", slots},
        {"pause", panel + "/Pause"}, {"pause_dots", dots}, {"language", language}, {"hold_seconds", 2},
        {"timeout_seconds", 30}, {"progress_width", 3.0}, {"pause_seconds", 10}}});

    // A shade over the whole screen (wide enough for 21:9), a card, the
    // title and the sentence, the hand to hold and its progress bar; once
    // the hand was held, the two slots of the number entered and the pad of
    // ten keys; after a wrong number, the pause's ring; the close button.
    ojson p = entity_json("Panel", 0, 0);
    p["active"] = false;
    ojson shade = entity_json("Shade", 0, 0);
    shade["components"] = ojson::array({sprite("button:gate_shade", 30, 10.4f)});
    ojson card = entity_json("Card", 0, -0.2f);
    card["components"] = ojson::array({sprite("button:gate_card", 11.4f, 8.2f)});
    ojson title = entity_json("Title", 0, 3.2f);
    title["components"] = ojson::array({text(gate_title(language), 0.7f)});
    ojson sentence = entity_json("Sentence", 0, 2.3f);
    // Tamil sentences run longer: a smaller line keeps them on the card at 4:3.
    sentence["components"] = ojson::array({text("", language == "ta" ? 0.36f : 0.5f)});
    ojson hand = entity_json("Hand", 0, -0.7f);
    hand["components"] = ojson::array({sprite("button:gate_hand", 2.6f, 2.6f),
        {{"class", "touch_collider"}, {"shape", "box"}, {"size", {2.6, 2.6}}}});
    ojson progress = entity_json("Progress", 0, -2.7f);
    progress["components"] = ojson::array({{{"class", "sprite_renderer"}, {"picture", "button:gate_bar"}, {"size", {0, 0.3}},
        {"enabled", false}}});

    // What was typed: a slot for each digit, filled as each key is tapped.
    ojson entry = entity_json("Entry", 0, 1.2f);
    entry["children"] = ojson::array();
    for (int k = 1; k <= 2; ++k) {
        ojson slot = entity_json("Slot_" + std::to_string(k), k == 1 ? -0.6f : 0.6f, 0);
        slot["components"] = ojson::array({sprite("button:gate_slot", 1.0f, 1.0f)});
        ojson digit = entity_json("Digit", 0, 0);
        digit["components"] = ojson::array({text("", 0.7f)});
        slot["children"] = ojson::array({digit});
        entry["children"].push_back(slot);
    }
    // Ten large keys in two rows, 1 to 5 and 6 to 0, as on a phone's row of digits.
    ojson pad = entity_json("Pad", 0, 0);
    pad["active"] = false;
    pad["children"] = ojson::array({entry});
    constexpr float key = 1.5f;
    constexpr float key_pitch = 1.8f;
    for (int i = 0; i < 10; ++i) {
        const int digit = (i + 1) % 10;
        button_plan b;
        b.name = "Key_" + std::to_string(digit);
        b.x = key_pitch * static_cast<float>(i % 5 - 2);
        b.y = i < 5 ? -0.55f : -0.55f - key_pitch;
        b.target = root;
        b.component = "parental_gate";
        b.operation = "press_key";
        b.arg = digit;
        b.picture = "button:gate_key";
        b.label = std::to_string(digit);
        b.width = key;
        b.height = key;
        pad["children"].push_back(button_entity(b));
    }
    // The pause: a ring of dots that go out one by one, no words.
    ojson pause = entity_json("Pause", 0, -0.9f);
    pause["active"] = false;
    pause["children"] = ojson::array();
    for (int k = 0; k < pause_dot_count; ++k) {
        // Clockwise from the top, as a clock's hand goes.
        const float a = 1.5707964f - 6.2831855f * static_cast<float>(k) / pause_dot_count;
        ojson dot = entity_json("Dot_" + std::to_string(k + 1), 1.5f * std::cos(a), 1.5f * std::sin(a));
        dot["components"] = ojson::array({sprite("button:gate_pause_dot", 0.55f, 0.55f)});
        pause["children"].push_back(dot);
    }
    p["children"] = ojson::array({shade, card, title, sentence, hand, progress, pad, pause});
    button_plan close;
    close.name = "Close";
    close.x = 4.95f;
    close.y = 3.2f;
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
