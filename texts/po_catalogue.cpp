/*
 * Splits the text into lines and gathers them into one entry at a time, then files each finished
 * entry as translated or untranslated. The loop in parse adds strings to the current entry; its
 * finish step checks, stores and clears that entry at a blank line, at a msgid that follows a
 * msgstr, and at the end of the text. The first error ends the read, and no partial catalogue is
 * returned.
 */
#include "texts/po_catalogue.h"

#include <algorithm>
#include <optional>

namespace bram::texts {

namespace {

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// One quoted string of a line ("..."), its escapes undone; nothing when the
// quoting is broken.
std::optional<std::string> unquote(std::string_view s)
{
    if (s.size() < 2 || s.front() != '"' || s.back() != '"')
        return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"')
            return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i == s.size())
            return std::nullopt;
        switch (s[i]) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

struct entry {
    std::string msgid, msgstr;
    bool has_id = false, has_str = false, fuzzy = false;
    // Points into the entry itself, so a copied entry would still add to the original; assigning a
    // fresh entry{} clears it.
    std::string* open = nullptr; // the string continuation lines add to
};

}

result<po_catalogue> po_catalogue::parse(std::string_view text, const std::string& name)
{
    po_catalogue cat;
    entry e;
    int line_no = 0;
    auto where = [&](const char* what) { return fail(name + ":" + std::to_string(line_no) + ": " + what); };
    auto finish = [&]() -> std::optional<failure> {
        if (!e.has_id && !e.has_str) {
            e = entry{};
            return std::nullopt;
        }
        if (!e.has_id || !e.has_str)
            return where("an entry needs both msgid and msgstr");
        // An empty msgid goes into neither list, so find("") gives null and the duplicate test
        // below does not apply to it.
        if (e.msgid.empty()) {
            // The header: only its Language field is used.
            auto at = e.msgstr.find("Language:");
            if (at != std::string::npos) {
                auto end = e.msgstr.find('\n', at);
                // For "Language: ta\n" at is 0 and end is 12, so 3 characters follow the key and
                // trim leaves "ta". Without a newline end is npos, and substr cuts the huge count
                // at the end of the string.
                cat.m_language = std::string(trim(std::string_view(e.msgstr).substr(at + 9, end - at - 9)));
            }
        } else if (cat.m_texts.count(e.msgid) ||
                   std::find(cat.m_untranslated.begin(), cat.m_untranslated.end(), e.msgid) !=
                       cat.m_untranslated.end()) {
            return where("the msgid is given twice");
        } else if (e.msgstr.empty() || e.fuzzy) {
            cat.m_untranslated.push_back(e.msgid);
        } else {
            cat.m_texts.emplace(e.msgid, e.msgstr);
        }
        e = entry{};
        return std::nullopt;
    };

    std::size_t pos = 0;
    // With <=, text that ends in a newline yields one last empty line, which finishes the open
    // entry.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++line_no;
        if (line.empty()) {
            if (auto f = finish())
                return *f;
            continue;
        }
        if (line.front() == '#') {
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos)
                e.fuzzy = true;
            continue;
        }
        std::string* target = nullptr;
        if (line.starts_with("msgid ")) {
            if (e.has_str) { // a new entry without a blank line between
                if (auto f = finish())
                    return *f;
            }
            // After a msgstr, finish has just cleared has_id, so this catches a msgid that follows
            // another msgid directly.
            if (e.has_id)
                return where("a second msgid in one entry");
            e.has_id = true;
            target = &e.msgid;
            line.remove_prefix(6);
        } else if (line.starts_with("msgstr ")) {
            if (!e.has_id || e.has_str)
                return where("msgstr without its msgid");
            e.has_str = true;
            target = &e.msgstr;
            line.remove_prefix(7);
        } else if (line.front() == '"') {
            if (!e.open)
                return where("a string outside an entry");
            target = e.open;
        } else {
            return where("not a line of a catalogue (plural forms and contexts are not used here)");
        }
        auto s = unquote(trim(line));
        if (!s)
            return where("a broken quoted string");
        *target += *s;
        e.open = target;
    }
    // Needed for text whose last line has no newline; otherwise the entry is already cleared and
    // this does nothing.
    if (auto f = finish())
        return *f;
    return cat;
}

const std::string* po_catalogue::find(std::string_view msgid) const
{
    // std::less<> lets the map compare the string_view directly, without building a string. The
    // result points into the map.
    auto it = m_texts.find(msgid);
    return it == m_texts.end() ? nullptr : &it->second;
}

std::vector<std::string> po_catalogue::translated() const
{
    std::vector<std::string> out;
    for (const auto& [id, str] : m_texts)
        out.push_back(id);
    return out;
}

}
