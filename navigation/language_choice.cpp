/*
 * Turns the number under "ui_language" into the world's language and shows on the buttons which
 * one is in force. choose_language stores the number before applying it, because
 * apply_language_choice reads it back from the preferences. show_choice remembers the language it
 * has drawn, and update redraws only when the world's differs from that.
 */
#include "navigation/language_choice.h"

#include "engine/builtins.h"
#include "engine/component_registry.h"
#include "engine/world.h"

namespace bram {

namespace {

// Null for 0 as well as for an unknown number, so callers test for 0 themselves to tell the two
// apart.
const char* language_of(int value)
{
    for (const auto& s : language_settings)
        if (s.value == value)
            return s.language;
    return nullptr;
}

}

void apply_language_choice(world& w)
{
    const int value = w.const_prefs().get_int(ui_language_key);
    const char* chosen = language_of(value);
    if (value != 0 && !chosen)
        w.log_line("prefs: ui_language " + std::to_string(value) + " names no language; following the system's");
    w.set_language(chosen ? chosen : w.texts().system_language());
}

void language_choice::start()
{
    setting = w().const_prefs().get_int(ui_language_key);
    show_choice();
}

void language_choice::update()
{
    // A language that changed elsewhere (a preference read late) shows here too.
    if (language != w().texts().language())
        show_choice();
}

void language_choice::show_choice()
{
    language = w().texts().language();
    for (const auto& h : buttons) {
        entity* e = w().entities().resolve(h);
        auto* b = e ? e->get<button>() : nullptr;
        auto* s = e ? e->get<sprite_renderer>() : nullptr;
        if (!b || !s)
            continue;
        // The frame follows the language, not the setting: with 0 stored and a system in "ta", the
        // button for 2 is framed. A button for 0 has no language and is never framed.
        const char* l = language_of(b->arg);
        s->picture = picture_name::parse(l && language == l ? "button:label_chosen" : "button:label");
    }
}

void language_choice::choose_language(int value)
{
    // Refused before anything is stored, so a wrong argument leaves the preference and the
    // language as they were.
    if (value != 0 && !language_of(value)) {
        w().log_line("language_choice: no language " + std::to_string(value));
        return;
    }
    w().prefs().set_int(ui_language_key, value);
    apply_language_choice(w());
    setting = value;
    show_choice();
}

void register_language_choice(component_registry& registry)
{
    registry.add<language_choice>("language_choice").op("choose_language", &language_choice::choose_language);
}

}
