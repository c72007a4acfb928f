/*
 * Catalogues screens under lower-cased names and turns one into a parsed document on demand.
 * Adding a folder or a text only stores where the JSON is to be found; read opens a folder
 * screen's file anew at each call, so an edited file shows at the next load. The text then passes
 * through parse_json_text, which measures nesting before the recursive work starts, and bad input
 * comes back as a result with a message that read prefixes with the screen's label.
 */
#include "engine/screen_library.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace bram {

namespace {

std::string lower(std::string_view s)
{
    std::string out(s);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // bytes past 0x7F are where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Deeply nested input would exhaust the parser's stack; no screen needs more.
constexpr int max_depth = 64;

// One pass that counts open brackets outside strings: 64 levels pass, the 65th opening bracket
// returns true. Brackets are not matched by kind, since the parser rejects mismatched ones itself.
bool too_deep(const std::string& text)
{
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (char c : text) {
        if (in_string) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string and an escaped backslash does not hide the quote after it.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
            continue;
        }
        if (c == '"')
            in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > max_depth)
                return true;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return false;
}

}

result<nlohmann::json> parse_json_text(const std::string& text)
{
    if (too_deep(text))
        return fail("nested deeper than " + std::to_string(max_depth) + " levels");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::size_t line = 1;
        std::size_t col = 1;
        std::size_t upto = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
        for (std::size_t i = 0; i < upto; ++i) {
            if (text[i] == '\n') {
                ++line;
                col = 1;
            } else {
                ++col;
            }
        }
        // "[json...] parse error at line L, column C: REASON; last read: '...'":
        // the reason starts after the first ": " past "parse error" (the part
        // read may hold ": " itself).
        const std::string msg = e.what();
        const std::size_t head = msg.find("parse error");
        const std::size_t colon = msg.find(": ", head == std::string::npos ? 0 : head);
        return fail("line " + std::to_string(line) + ", column " + std::to_string(col) + ": "
            + (colon == std::string::npos ? msg : msg.substr(colon + 2)));
    } catch (const nlohmann::json::exception& e) {
        // Numbers too large for a double, and the like.
        return fail(e.what());
    }
}

void screen_library::add_directory(const std::filesystem::path& dir)
{
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the test after the loop logs it.
    std::error_code ec;
    for (const auto& item : std::filesystem::directory_iterator(dir, ec)) {
        if (item.path().extension() != ".json")
            continue;
        std::string name = item.path().stem().string();
        // Assignment replaces an earlier screen whose name differs only in case, so the last one
        // added wins.
        m_entries[lower(name)] = {name, item.path(), {}};
    }
    if (ec)
        m_log.write("screens folder " + dir.string() + " cannot be read: " + ec.message());
}

void screen_library::add_text(std::string name, std::string json_text)
{
    // The empty path marks a text screen; read tests it to choose between the stored text and a
    // file.
    m_entries[lower(name)] = {name, {}, std::move(json_text)};
}

std::optional<std::string> screen_library::canonical_name(std::string_view name) const
{
    auto it = m_entries.find(lower(name));
    if (it == m_entries.end())
        return std::nullopt;
    return it->second.name;
}

std::vector<std::string> screen_library::names() const
{
    std::vector<std::string> out;
    for (const auto& [key, e] : m_entries)
        out.push_back(e.name);
    return out;
}

result<screen_source> screen_library::read(std::string_view name) const
{
    auto it = m_entries.find(lower(name));
    if (it == m_entries.end())
        return fail("unknown screen '" + std::string(name) + "'");
    const entry& e = it->second;
    std::string label = e.file.empty() ? "<text:" + e.name + ">" : e.file.string();
    std::string text = e.text;
    if (!e.file.empty()) {
        std::ifstream in(e.file, std::ios::binary);
        if (!in)
            return fail(label + ": cannot be read");
        std::ostringstream buf;
        buf << in.rdbuf();
        text = buf.str();
    }
    auto doc = parse_json_text(text);
    if (!doc)
        return fail(label + ": " + doc.message());
    // instantiate_screen indexes "entities" without a test of its own, so a document without that
    // list must be turned away here.
    if (!doc->is_object() || !doc->contains("entities") || !(*doc)["entities"].is_array())
        return fail(label + ": a screen is an object with an \"entities\" list");
    return screen_source{e.name, label, doc.take()};
}

}
