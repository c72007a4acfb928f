/*
 * Reads letter forms from JSON text into checked values, writes them back, and looks them up by
 * name or set. load takes the bytes of a file and hands them to parse, which checks the outer
 * object and sends each entry through parse_letter; the first fault ends the whole parse. write
 * makes no such checks, so its input must already keep parse's limits if the text is to be read
 * back.
 */
#include "writing/letter_forms.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace bram::writing {

namespace {

using json = nlohmann::json;

// Points are stored in thousandths of the unit box.
constexpr float per_unit = 1000;

result<letter_form> parse_letter(const json& j, std::size_t index)
{
    const std::string where = "letter " + std::to_string(index + 1);
    // Each contains test has to stand before the [] beside it: j is const, and [] on a const json
    // object requires the key to exist.
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("set") || !j["set"].is_string())
        return fail(where + ": needs a \"name\" and a \"set\"");
    letter_form f;
    f.name = j["name"].get<std::string>();
    f.set = j["set"].get<std::string>();
    if (!j.contains("chains") || !j["chains"].is_array() || j["chains"].empty())
        return fail("letter '" + f.name + "': needs a list of \"chains\"");
    for (const auto& chain : j["chains"]) {
        // Refusing empty chains keeps chain_ends strictly rising, and the even count makes k + 1
        // below a valid index.
        if (!chain.is_array() || chain.empty() || chain.size() % 2 != 0)
            return fail("letter '" + f.name + "': a chain is a list of x, y pairs");
        for (std::size_t k = 0; k < chain.size(); k += 2) {
            if (!chain[k].is_number() || !chain[k + 1].is_number())
                return fail("letter '" + f.name + "': a chain holds something other than numbers");
            const float x = chain[k].get<float>() / per_unit;
            const float y = chain[k + 1].get<float>() / per_unit;
            // Both edges belong to the box: 0 and 1000 pass as 0 and 1, while 1001 gives 1.001 and
            // is refused.
            if (!(x >= 0 && x <= 1 && y >= 0 && y <= 1))
                return fail("letter '" + f.name + "': a point lies outside the unit box");
            f.points.push_back({x, y});
        }
        // Chains of 3 and 2 points give ends 3 and 5, so the second chain is points 3 and 4.
        f.chain_ends.push_back(static_cast<int>(f.points.size()));
    }
    return f;
}

}

result<letter_forms> letter_forms::parse(std::string_view text, const std::string& file)
{
    // The final false turns exceptions off, so bad syntax comes back as a discarded value for the
    // next line to catch.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return fail(file + ": not a JSON object");
    if (!doc.contains("spacing") || !doc["spacing"].is_number() || !doc.contains("letters") || !doc["letters"].is_array())
        return fail(file + ": needs \"spacing\" and \"letters\"");
    letter_forms out;
    out.m_spacing = doc["spacing"].get<float>();
    // Spacing is a fraction of the box, not thousandths like the coordinates; 0 and 1 themselves
    // are refused.
    if (!(out.m_spacing > 0 && out.m_spacing < 1))
        return fail(file + ": \"spacing\" is not between 0 and 1");
    const auto& letters = doc["letters"];
    for (std::size_t i = 0; i < letters.size(); ++i) {
        auto f = parse_letter(letters[i], i);
        if (!f)
            return fail(file + ": " + f.message());
        // Names must be unique across all sets, since find looks by name alone.
        if (out.find(f->name))
            return fail(file + ": letter '" + f->name + "' is given twice");
        out.m_forms.push_back(f.take());
    }
    return out;
}

result<letter_forms> letter_forms::load(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail(path + ": cannot be read");
    std::ostringstream s;
    // An empty file leaves s empty, and parse then reports it as not a JSON object.
    s << in.rdbuf();
    return parse(s.str(), path);
}

std::string letter_forms::write(const std::vector<letter_form>& forms, float spacing)
{
    // One letter a line keeps the file readable and its diffs small.
    std::string out = "{\"spacing\": " + json(spacing).dump() + ", \"letters\": [\n";
    for (std::size_t i = 0; i < forms.size(); ++i) {
        const auto& f = forms[i];
        json chains = json::array();
        int begin = 0;
        for (int end : f.chain_ends) {
            json chain = json::array();
            for (int k = begin; k < end; ++k) {
                // Rounds to the nearest thousandth: 0.3336 is written as 334, where a plain cast
                // would give 333.
                chain.push_back(static_cast<int>(std::lround(f.points[static_cast<std::size_t>(k)].x * per_unit)));
                chain.push_back(static_cast<int>(std::lround(f.points[static_cast<std::size_t>(k)].y * per_unit)));
            }
            chains.push_back(std::move(chain));
            begin = end;
        }
        json letter = {{"name", f.name}, {"set", f.set}, {"chains", std::move(chains)}};
        out += letter.dump() + (i + 1 < forms.size() ? ",\n" : "\n");
    }
    out += "]}\n";
    return out;
}

// The pointer leads into m_forms, so it must not outlive that list.
const letter_form* letter_forms::find(std::string_view name) const
{
    for (const auto& f : m_forms)
        if (f.name == name)
            return &f;
    return nullptr;
}

std::vector<const letter_form*> letter_forms::set_of(std::string_view set) const
{
    std::vector<const letter_form*> out;
    for (const auto& f : m_forms)
        if (f.set == set)
            out.push_back(&f);
    return out;
}

}
