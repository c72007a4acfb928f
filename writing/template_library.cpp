/*
 * Turns a parsed screen document into a glyph template and keeps the results by screen name.
 * read_template follows names through the entity tree: from Trace_Path to its glyph_path, from
 * there to the trail, and from the trail's list to each dot, whose summed position becomes a
 * point. The first thing missing or wrong ends the reading with a message that starts with the
 * label. template_library reads on demand, remembers failures as well as successes, and builds
 * families out of what glyph returns.
 */
#include "writing/template_library.h"

#include <sstream>

namespace bram::writing {

namespace {

using json = nlohmann::json;

// The entity at a path of names ("Glyph/Dots/dot_1") and the sum of the
// positions down to it (positions are relative to the parent).
struct located {
    // Points into the document that was searched, so it must not outlive it; null when the path
    // led nowhere.
    const json* entity = nullptr;
    vec2 at;
};

// Takes one name per level, the first sibling of that name winning. With a parent at (100, 50) and
// a child at (5, -3), the child's `at` is (105, 47). An empty path yields no entity.
located find_entity(const json& entities, const std::string& path)
{
    located out;
    const json* level = &entities;
    std::stringstream parts(path);
    std::string name;
    while (std::getline(parts, name, '/')) {
        if (!level->is_array())
            return {};
        const json* found = nullptr;
        for (const auto& e : *level)
            if (e.is_object() && e.value("name", std::string()) == name) {
                found = &e;
                break;
            }
        if (!found)
            return {};
        // An entity without a usable position adds nothing, so it lies where its parent lies.
        const auto position = found->find("position");
        if (position != found->end() && position->is_array() && position->size() >= 2 && (*position)[0].is_number() &&
            (*position)[1].is_number()) {
            out.at.x += (*position)[0].get<float>();
            out.at.y += (*position)[1].get<float>();
        }
        out.entity = found;
        // Static because `level` still points to it in the next round, where a further name finds
        // nothing in it and the search fails.
        static const json no_children = json::array();
        const auto children = found->find("children");
        level = children != found->end() ? &*children : &no_children;
    }
    return out;
}

const json* component_of(const json& entity, std::string_view class_name)
{
    const auto components = entity.find("components");
    if (components == entity.end() || !components->is_array())
        return nullptr;
    for (const auto& c : *components)
        if (c.is_object() && c.value("class", std::string()) == class_name)
            return &c;
    return nullptr;
}

// The glyph_path's strokes as the dots' counts: whole numbers of at most a
// screen's dots.
result<std::vector<int>> dot_counts(const json& path)
{
    const auto strokes = path.find("strokes");
    if (strokes == path.end() || !strokes->is_array())
        return fail("glyph_path has no list 'strokes'");
    std::vector<int> out;
    for (const auto& n : *strokes) {
        // The range is tested as long long before the narrowing to int, so a huge number is
        // refused rather than wrapped. Zero passes.
        if (!n.is_number_integer() || n.get<long long>() < 0 || n.get<long long>() > 1024)
            return fail("glyph_path 'strokes' holds " + n.dump() + ", not a count of dots 0..1024");
        out.push_back(n.get<int>());
    }
    return out;
}

}

result<glyph_template> read_template(const json& screen, const std::string& label)
{
    const auto entities = screen.find("entities");
    if (!screen.is_object() || entities == screen.end() || !entities->is_array())
        return fail(label + ": no list 'entities'");
    const located holder = find_entity(*entities, "Trace_Path");
    if (!holder.entity)
        return fail(label + ": no entity 'Trace_Path'");
    const json* path = component_of(*holder.entity, "glyph_path");
    if (!path)
        return fail(label + ": entity 'Trace_Path' has no component 'glyph_path'");
    auto counts = dot_counts(*path);
    if (!counts)
        return fail(label + ": entity 'Trace_Path': " + counts.message());
    const std::string trail_name = path->value("trail", std::string());
    const located trail = find_entity(*entities, trail_name);
    const json* letters = trail.entity ? component_of(*trail.entity, "letters_All") : nullptr;
    const json* all = letters && letters->contains("all") ? &(*letters)["all"] : nullptr;
    if (!all || !all->is_array())
        return fail(label + ": the trail '" + trail_name + "' has no letters_All list 'all'");
    std::vector<float> half_widths;
    if (const auto h = path->find("half_widths"); h != path->end() && h->is_array())
        for (const auto& w : *h)
            half_widths.push_back(w.is_number() ? w.get<float>() : 0.0f);

    glyph_template out;
    out.screen = screen.value("screen", std::string());
    // Runs on across the strokes: counts of 3 and 2 take dots 0 to 2, then 3 and 4. With only four
    // dots in the trail, the second stroke fails asking for dot 5.
    std::size_t next = 0;
    for (std::size_t s = 0; s < counts->size(); ++s) {
        template_stroke stroke;
        for (int k = 0; k < (*counts)[s]; ++k, ++next) {
            if (next >= all->size())
                return fail(label + ": stroke " + std::to_string(s + 1) + " needs dot " + std::to_string(next + 1) +
                    " but the trail has " + std::to_string(all->size()));
            const json& name = (*all)[next];
            const located dot = name.is_string() ? find_entity(*entities, name.get<std::string>()) : located{};
            if (!dot.entity)
                return fail(label + ": trail entry " + std::to_string(next + 1) + " " + name.dump() +
                    " names no entity");
            // A list of widths shorter than the dots leaves the rest at 0.
            const float half = next < half_widths.size() ? half_widths[next] : 0.0f;
            stroke.points.push_back({dot.at, half});
        }
        // A count of 0 leaves no stroke behind, so template strokes may be numbered differently
        // from the screen's counts.
        if (!stroke.points.empty())
            out.strokes.push_back(std::move(stroke));
    }
    if (out.strokes.empty())
        return fail(label + ": the glyph path has no dots");
    return out;
}

template_library::template_library(const std::filesystem::path& screens, app_log& log) : m_log(log), m_screens(log)
{
    m_screens.add_directory(screens);
}

const glyph_template* template_library::glyph(const std::string& screen)
{
    // The key is the name exactly as given, so two spellings of one screen have separate entries.
    if (auto it = m_loaded.find(screen); it != m_loaded.end())
        return it->second ? &*it->second : nullptr;
    std::optional<glyph_template> loaded;
    auto source = m_screens.read(screen);
    if (!source) {
        m_log.write("glyph template of '" + screen + "' not read: " + source.message());
    } else if (auto t = read_template(source->document, source->label); !t) {
        m_log.write("glyph template of '" + screen + "' not read: " + t.message());
    } else {
        loaded = t.take();
        if (loaded->screen.empty())
            loaded->screen = source->name;
    }
    // Stored even when empty: the next call then returns nullptr above without reading or logging
    // again. The pointer handed out stays good as entries are added, since std::map does not move
    // its elements.
    auto [it, added] = m_loaded.emplace(screen, std::move(loaded));
    return it->second ? &*it->second : nullptr;
}

const family_templates& template_library::family(const std::vector<std::string>& screens)
{
    // The order of the screens is part of the key: the same names in another order make another
    // family.
    if (auto it = m_families.find(screens); it != m_families.end())
        return it->second;
    family_templates out;
    // Unreadable screens leave no gap, so a place in the family need not be the same place in
    // `screens`.
    for (const auto& s : screens)
        if (const glyph_template* t = glyph(s))
            out.push_back(*t);
    return m_families.emplace(screens, std::move(out)).first->second;
}

}
