/*
 * Parses the built-in PO texts once, on first use, and answers later calls from that unchanging
 * table. The language list and the catalogue map are filled together, so a language other than
 * English is offered only if its text parsed. Locale names are reduced to a code from that list,
 * which can then be used to look up a catalogue or a translation.
 */
#include "texts/catalogues.h"

#include "texts/po_sources.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace bram::texts {

namespace {

struct loaded {
    std::vector<std::string> languages{"en"};
    // The transparent less<> lets find() take a string_view without building a string.
    std::map<std::string, po_catalogue, std::less<>> catalogues;
};

const loaded& all()
{
    static const loaded l = [] {
        loaded out;
        for (const auto& source : po_sources()) {
            auto cat = po_catalogue::parse(source.text, "po/" + std::string(source.language) + ".po");
            if (!cat) {
                // The build checks every catalogue (texts_tests); a broken one
                // leaves its language in English rather than stopping the app.
                std::fprintf(stderr, "%s\n", cat.message().c_str());
                continue;
            }
            out.languages.emplace_back(source.language);
            out.catalogues.emplace(std::string(source.language), cat.take());
        }
        return out;
    }();
    return l;
}

}

const std::vector<std::string>& interface_languages() { return all().languages; }

const po_catalogue* catalogue(std::string_view language)
{
    const auto& c = all().catalogues;
    auto it = c.find(language);
    return it == c.end() ? nullptr : &it->second;
}

std::optional<std::string> translate(std::string_view language, std::string_view msgid)
{
    if (const po_catalogue* c = catalogue(language))
        if (const std::string* s = c->find(msgid))
            return *s;
    return std::nullopt;
}

std::string language_from_locale(std::string_view locale)
{
    // The language is what comes before the territory, the codeset and the modifier.
    std::size_t end = locale.find_first_of("_-.@:");
    // Without a separator end is npos and the whole name is taken. "ta_IN.UTF-8" gives "ta"; a
    // code that isn't listed falls through to English.
    std::string code(locale.substr(0, end));
    for (char& ch : code)
        if (ch >= 'A' && ch <= 'Z')
            ch = static_cast<char>(ch - 'A' + 'a');
    for (const auto& l : interface_languages())
        if (l == code)
            return l;
    return "en";
}

std::string system_language()
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable set to nothing counts as unset. In a list such as "ta:en" the colon ends the
        // first entry, so "ta" is looked up.
        if (v && *v)
            return language_from_locale(v);
    }
    return "en";
}

}
