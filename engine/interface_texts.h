#pragma once
// The interface's language and its texts. Every text the app shows that is
// not content (the gate's sentences, the parents' panel, notes) is written in
// the code and the screens in English, its msgid; the app installs a
// translator over the compiled-in catalogues, and the logic asks for a text by
// its msgid. Screen texts are translated when a screen is loaded and again when
// the language changes.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bram {

class entity_store;

// Marks a literal as an interface text for the catalogues' template (and
// returns it unchanged), where the text is translated later than it is written.
constexpr const char* ui_text(const char* msgid) { return msgid; }

class interface_texts {
public:
    // The translation of msgid into language, or nothing when there is none.
    using translator = std::function<std::optional<std::string>(std::string_view language, std::string_view msgid)>;

    void set_translator(translator t) { m_translate = std::move(t); }
    // "en" (the msgids' own language) until set.
    const std::string& language() const { return m_language; }
    void set_language(std::string language) { m_language = std::move(language); }
    // The language of the system's locale or the browser, which the interface
    // follows unless the parents chose one; "en" until the app sets it.
    const std::string& system_language() const { return m_system_language; }
    void set_system_language(std::string language) { m_system_language = std::move(language); }

    // msgid in the current language; msgid itself when it has no translation.
    std::string text(std::string_view msgid) const;

    // Shows every mesh_renderer text of the store that has a translation in the
    // current language; a text the logic has set since is taken as the new msgid.
    void translate_screen(entity_store& entities) const;

private:
    translator m_translate;
    std::string m_language = "en";
    std::string m_system_language = "en";
};

}
