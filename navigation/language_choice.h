#pragma once
// The interface's language: the one the parents chose on their panel, kept in
// the preferences under "ui_language", else the system's. Texts in the chosen
// language come from the world's interface_texts.
#include "engine/component.h"

#include <string>
#include <string_view>

namespace bram {

class world;
class component_registry;

inline constexpr std::string_view ui_language_key = "ui_language";

// What "ui_language" holds: 0 (or nothing) follows the system, else one of these.
struct language_setting {
    int value;
    const char* language;
};
inline constexpr language_setting language_settings[] = {{1, "en"}, {2, "ta"}};

// Sets the world's language from the preference, or from the system's language
// when none is chosen. A value the app never writes is logged once and the
// system's language is used; the value is left in the file.
void apply_language_choice(world& w);

// The buttons of the parents' panel: choose_language(value) keeps the choice
// (0 for the system's) and shows the interface in it at once.
// Its buttons (choose_language with the setting as their argument) show
// which language is in force: that one's tile is framed.
class language_choice : public component {
public:
    std::vector<entity_handle> buttons;
    std::string language; // the language in force, for the dump
    int setting = 0;      // what "ui_language" holds
    void start() override;
    void update() override;
    void choose_language(int value);
    void visit_fields(field_visitor& v) override
    {
        v("buttons", buttons);
        v("language", language);
        v("setting", setting);
    }

private:
    // Frames the button of the language in force.
    void show_choice();
};

void register_language_choice(component_registry& registry);

}
