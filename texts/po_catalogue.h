#pragma once
// A message catalogue read from the text of a gettext `.po` file: each
// entry's msgid with its msgstr. Entries marked fuzzy and entries with an
// empty msgstr are untranslated and are kept apart, so that a lookup falls
// back on the msgid and a test can list them.
#include "engine/result.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace bram::texts {

class po_catalogue {
public:
    // Reads `text` (the whole file); `name` names it in messages. A malformed
    // entry fails the whole read with the file and line, because catalogues are
    // compiled in and a broken one is a fault of the build, not of a user.
    static result<po_catalogue> parse(std::string_view text, const std::string& name);

    // The translation of msgid, or null when there is none.
    const std::string* find(std::string_view msgid) const;
    // The msgids that have an entry but no translation (empty or fuzzy).
    const std::vector<std::string>& untranslated() const { return m_untranslated; }
    // Every msgid with a translation, in msgid order.
    std::vector<std::string> translated() const;
    // The header's Language field ("ta"); empty when it names none.
    const std::string& language() const { return m_language; }

private:
    std::map<std::string, std::string, std::less<>> m_texts;
    std::vector<std::string> m_untranslated;
    std::string m_language;
};

}
