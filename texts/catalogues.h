#pragma once
// The interface's catalogues, compiled into the program from po/LANG.po, and
// the choice of a language from a locale name.
#include "texts/po_catalogue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bram::texts {

// The languages the interface is written in; English, the msgids' own, first.
const std::vector<std::string>& interface_languages();

// The catalogue of a language; null for English and for languages not compiled in.
const po_catalogue* catalogue(std::string_view language);

// msgid translated into language; nothing when the catalogue has no translation
// (the caller then shows the English msgid).
std::optional<std::string> translate(std::string_view language, std::string_view msgid);

// The interface language for a locale name as POSIX ("ta_IN.UTF-8") or a
// browser ("ta-IN") gives it; English for every language not compiled in.
std::string language_from_locale(std::string_view locale);

// The language of this process's locale: the first of LANGUAGE's list, LC_ALL,
// LC_MESSAGES and LANG that is set (as gettext looks them up).
std::string system_language();

}
