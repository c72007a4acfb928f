/*
 * Turns a parsed screen document into entities in two passes. The first walks the entity tree,
 * creating entities and components and noting each entity's path; the second sets the component
 * fields, so a field can refer to an entity that comes later in the file. Between the passes the
 * loader holds pointers into the document, which must therefore stay alive and unchanged until
 * both are done. Components are only queued in the world here; waking them is left to the caller.
 */
#include "engine/screen_loader.h"

#include "engine/builtins.h"
#include "engine/field_json.h"
#include "engine/world.h"

#include <cmath>
#include <map>

namespace bram {

namespace {

using json = nlohmann::json;

// A component created by build whose fields wait for bind_fields. The description points into the
// screen document and is not a copy.
struct pending_fields {
    component* target;
    std::string place;
    const json* description; // the component as the screen file describes it
};

// Serves one screen: build must have finished the whole tree before bind_fields runs, or paths to
// entities not yet made would resolve to nothing. The world and the label are held by reference
// and must outlive it.
class loader {
public:
    loader(world& w, const std::string& label) : m_world(w), m_label(label) {}

    void build(const json& list, entity* parent, const std::string& parent_path)
    {
        // Counts equal names among the siblings of this list. Two "tile" entries under "menu" get
        // the paths "menu/tile[0]" and "menu/tile[1]", and plain "menu/tile" means the first.
        std::map<std::string, int> seen;
        for (const auto& entity_desc : list) {
            if (!entity_desc.is_object() || !entity_desc.contains("name") || !entity_desc["name"].is_string()) {
                complain(parent_path.empty() ? "top level" : "entity '" + parent_path + "'",
                    "an entity needs a \"name\" string; skipped");
                continue;
            }
            std::string name = entity_desc["name"].get<std::string>();
            int index = seen[name]++;
            std::string path = (parent_path.empty() ? "" : parent_path + "/") + name;
            std::string indexed = path + "[" + std::to_string(index) + "]";
            entity& e = m_world.create_entity(name, parent);
            // emplace leaves an existing entry alone, so the first entity registered under a path
            // keeps it.
            m_paths.emplace(indexed, e.id());
            if (index == 0)
                m_paths.emplace(path, e.id());
            std::string place = "entity '" + path + "'";
            for (auto it = entity_desc.begin(); it != entity_desc.end(); ++it) {
                const std::string& key = it.key();
                const json& v = it.value();
                if (key == "name")
                    continue;
                if (key == "tag" && v.is_string())
                    e.set_tag(v.get<std::string>());
                else if (key == "active" && v.is_boolean())
                    e.set_active(v.get<bool>());
                else if (key == "position" && read_position(v, e.local_position))
                    continue;
                else if (key == "components" && v.is_array())
                    add_components(e, v, place);
                else if (key == "children" && v.is_array())
                    continue;
                else
                    complain(place, "unknown or malformed key '" + key + "'; ignored");
            }
            // Children wait until the loop over the keys is done, so the parent's components are
            // queued, and later woken, before those of its children, whatever the order of the
            // keys.
            if (entity_desc.contains("children") && entity_desc["children"].is_array())
                build(entity_desc["children"], &e, path);
        }
    }

    void bind_fields()
    {
        // An unknown path gives an empty handle, not an error; set_field_from_json receives this
        // lookup and its result decides what is logged.
        path_resolver resolve = [this](const std::string& p) -> entity_handle {
            auto it = m_paths.find(p);
            return it == m_paths.end() ? entity_handle{} : entity_handle{it->second};
        };
        for (auto& p : m_pending) {
            for (auto it = p.description->begin(); it != p.description->end(); ++it) {
                if (it.key() == "class")
                    continue;
                // There are three outcomes: a failure drops the field with its message, a
                // non-empty string is logged as a remark, and an empty string is silent.
                auto set = set_field_from_json(*p.target, it.key(), it.value(), resolve);
                if (!set)
                    complain(p.place, "field '" + it.key() + "' " + set.message() + "; dropped");
                else if (!set->empty())
                    complain(p.place, "field '" + it.key() + "' " + *set);
            }
            // Checked only once the button's own fields are set. The target's components all exist
            // by now because build has finished.
            if (auto* b = dynamic_cast<button*>(p.target))
                check_button(*b, p.place);
        }
    }

private:
    // Accepts two or three finite numbers within a million of zero; a missing z is 0, so [3, 4]
    // gives (3, 4, 0). The values are collected in c first, so a bad one leaves out untouched.
    static bool read_position(const json& v, vec3& out)
    {
        if (!v.is_array() || v.size() < 2 || v.size() > 3)
            return false;
        float c[3] = {0, 0, 0};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number() || !std::isfinite(v[i].get<double>()) || std::fabs(v[i].get<double>()) > 1e6)
                return false;
            c[i] = static_cast<float>(v[i].get<double>());
        }
        out = {c[0], c[1], c[2]};
        return true;
    }

    void add_components(entity& e, const json& list, const std::string& place)
    {
        for (const auto& component_desc : list) {
            if (!component_desc.is_object() || !component_desc.contains("class") || !component_desc["class"].is_string()) {
                complain(place, "a component needs a \"class\" string; skipped");
                continue;
            }
            std::string cls = component_desc["class"].get<std::string>();
            // add_component returns null for a class it cannot create, and bind_fields
            // dereferences the target, so an unknown class must be stopped before it is queued.
            if (!m_world.registry().find(cls)) {
                complain(place, "unknown component '" + cls + "'; dropped");
                continue;
            }
            component* c = m_world.add_component(e, cls);
            m_pending.push_back({c, place + ": component '" + cls + "'", &component_desc});
        }
    }

    // Checks that the button's binding can be carried out and clears the operation if not, which
    // leaves the button in place with no binding. A button with no operation is left as it is.
    void check_button(button& b, const std::string& place)
    {
        if (b.operation.empty())
            return;
        std::string why;
        const auto* cls = m_world.registry().find(b.component_class);
        entity* target = m_world.entities().resolve(b.target);
        const operation* op = cls ? cls->find_operation(b.operation) : nullptr;
        // The order matters: each test relies on the ones before it, as op and target are
        // dereferenced only after being found. The first reason that applies is the one logged.
        if (!target)
            why = "has no target entity";
        else if (!cls)
            why = "names unknown component '" + b.component_class + "'";
        else if (!op)
            why = "names unknown operation " + b.component_class + "." + b.operation;
        else if (!target->find_component(b.component_class))
            why = "targets '" + m_world.entities().path_of(*target) + "', which has no " + b.component_class;
        else if (op->takes_int != b.has_arg)
            why = std::string("operation ") + b.operation + (op->takes_int ? " needs" : " takes no") + " argument";
        if (!why.empty()) {
            complain(place, "button " + why + "; binding dropped");
            b.operation.clear();
        }
    }

    void complain(const std::string& place, const std::string& what) { m_world.log().write(m_label + ": " + place + ": " + what); }

    world& m_world;
    const std::string& m_label;
    std::map<std::string, entity_id> m_paths;
    std::vector<pending_fields> m_pending;
};

}

void instantiate_screen(world& w, const json& document, const std::string& label)
{
    loader l(w, label);
    // Indexing a const json object with a missing key is undefined, so the document must already
    // be known to hold "entities"; screen_library::read checks that.
    l.build(document["entities"], nullptr, "");
    l.bind_fields();
}

}
