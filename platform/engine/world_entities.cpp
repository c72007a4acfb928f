// The world's entity store: making, finding, copying, moving and destroying entities.
#include "platform/engine/world.h"

#include "platform/engine/builtins.h"
#include "platform/engine/field_copy.h"
#include "platform/engine/handler_stop.h"

#include <algorithm>

namespace bram {

// --- entities ---

entity& world::create_entity(std::string name, entity* parent)
{
    // Each call takes the next id and does not reuse that of a destroyed entity, so an old handle
    // resolves to null rather than to a newcomer.
    entity_id id = m_next_id++;
    auto owned = std::make_unique<entity>(*this, id, std::move(name));
    entity& e = *owned;
    // m_entities owns the entity, while the parent and root lists hold plain pointers. Moving the
    // unique_ptr leaves the object where it is, so e stays valid.
    m_entities.emplace(id, std::move(owned));
    if (parent) {
        e.m_parent = parent;
        parent->m_children.push_back(&e);
    } else {
        m_roots.push_back(&e);
    }
    m_order_dirty = true;
    m_activated.push_back(id);
    return e;
}

component* world::add_component(entity& e, std::string_view class_name)
{
    auto c = m_registry.create(class_name);
    if (!c) {
        log_line("unknown component class '" + std::string(class_name) + "' on '" + path_of(e) + "'");
        return nullptr;
    }
    // The owner is set before the component is listed anywhere, because destroy_now asks the
    // entries of m_unstarted for their owner.
    c->m_owner = &e;
    component* raw = c.get();
    e.m_components.push_back(std::move(c));
    m_unstarted.push_back(raw);
    return raw;
}

entity* world::resolve(entity_handle h) const
{
    // An unbound handle and one whose entity is gone both give null; require tells them apart in
    // its message.
    if (!h)
        return nullptr;
    // An entity marked for destruction is still found here until destroy_now erases it, so callers
    // that care check the mark themselves.
    auto it = m_entities.find(h.id);
    if (it == m_entities.end())
        return nullptr;
    return it->second.get();
}

entity& world::require(entity_handle h, std::string_view field_name) const
{
    if (auto* e = resolve(h))
        return *e;
    throw handler_stop(std::string(field_name) + (h ? " names a destroyed entity" : " is not bound"));
}

entity* world::find_by_name(std::string_view name) const
{
    // Inactive entities and those marked for destruction are passed over. Among several matches
    // the first in the iteration order of m_entities wins, which need not be draw order.
    for (const auto& [id, e] : m_entities)
        if (e->name() == name && e->active_in_hierarchy() && !e->m_destroy_requested)
            return e.get();
    return nullptr;
}

entity& world::require_by_name(std::string_view name) const
{
    if (auto* e = find_by_name(name))
        return *e;
    throw handler_stop("no entity named '" + std::string(name) + "'");
}

entity* world::first_with_tag(std::string_view tag) const
{
    for (const auto& [id, e] : m_entities)
        if (e->tag() == tag && e->active_in_hierarchy() && !e->m_destroy_requested)
            return e.get();
    return nullptr;
}

entity& world::require_first_with_tag(std::string_view tag) const
{
    if (auto* e = first_with_tag(tag))
        return *e;
    throw handler_stop("no entity tagged '" + std::string(tag) + "'");
}

std::vector<entity*> world::all_with_tag(std::string_view tag) const
{
    std::vector<entity*> out;
    for (const auto& [id, e] : m_entities)
        if (e->tag() == tag && e->active_in_hierarchy() && !e->m_destroy_requested)
            out.push_back(e.get());
    return out;
}

namespace {

// Splits "name[3]" into its name and index; index -1 when there is none.
std::pair<std::string_view, int> split_index(std::string_view piece)
{
    if (piece.size() >= 3 && piece.back() == ']') {
        auto open = piece.rfind('[');
        // Empty brackets are not an index: for "a[]" open is 1, and 2 < 2 fails, so the whole
        // piece is kept as a name.
        if (open != std::string_view::npos && open + 1 < piece.size() - 1) {
            int k = 0;
            for (auto ch : piece.substr(open + 1, piece.size() - open - 2)) {
                // The limit is tested before the multiplication, so k stays at or below 1000009
                // and cannot overflow an int. For "door[12]" k goes 0, 1, 12 and the name is
                // "door".
                if (ch < '0' || ch > '9' || k > 100000)
                    return {piece, -1};
                k = k * 10 + (ch - '0');
            }
            return {piece.substr(0, open), k};
        }
    }
    return {piece, -1};
}

entity* pick(const std::vector<entity*>& siblings, std::string_view piece)
{
    auto [name, index] = split_index(piece);
    int seen = 0;
    for (auto* e : siblings) {
        // The whole piece is compared first, so an entity literally named "door[1]" can match.
        // Otherwise, with siblings door, door, the piece "door[1]" passes the first (seen 0) and
        // returns the second (seen 1).
        if (e->name() == piece)
            return e;
        if (index >= 0 && e->name() == name) {
            if (seen == index)
                return e;
            ++seen;
        }
    }
    return nullptr;
}

}

entity* world::find_path(std::string_view path) const
{
    const std::vector<entity*>* siblings = &m_roots;
    entity* found = nullptr;
    // An empty path gives null, and a trailing slash is harmless: "a/" finds a, leaves an empty
    // rest and returns a. Unlike the lookups by name and tag, inactive entities are found too.
    while (!path.empty()) {
        auto slash = path.find('/');
        auto piece = path.substr(0, slash);
        found = pick(*siblings, piece);
        if (!found)
            return nullptr;
        siblings = &found->children();
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return found;
}

std::string world::path_of(const entity& e) const
{
    const auto& siblings = e.parent() ? e.parent()->children() : m_roots;
    int index = 0;
    int same = 0;
    for (auto* s : siblings) {
        if (s->name() != e.name())
            continue;
        if (s == &e)
            index = same;
        ++same;
    }
    std::string piece = e.name();
    // The index appears when siblings share the name, counted from 0 as pick counts it: the third
    // of three "coin" entities becomes "coin[2]", a lone one stays "coin".
    if (same > 1)
        piece += "[" + std::to_string(index) + "]";
    return e.parent() ? path_of(*e.parent()) + "/" + piece : piece;
}

const std::vector<entity*>& world::draw_order() const
{
    // The order is cached, so whatever changes the hierarchy has to set m_order_dirty. The
    // returned reference is to that cache, and a later rebuild changes its contents.
    if (m_order_dirty) {
        m_order.clear();
        // Pushing in reverse makes the first sibling pop first, giving parents before children:
        // roots A (children B, C) and D come out as A, B, C, D.
        std::vector<entity*> stack(m_roots.rbegin(), m_roots.rend());
        while (!stack.empty()) {
            entity* e = stack.back();
            stack.pop_back();
            m_order.push_back(e);
            for (auto it = e->children().rbegin(); it != e->children().rend(); ++it)
                stack.push_back(*it);
        }
        m_order_dirty = false;
    }
    return m_order;
}

void world::destroy(entity& e)
{
    if (e.m_destroy_requested)
        return;
    std::vector<entity*> stack{&e};
    while (!stack.empty()) {
        entity* x = stack.back();
        stack.pop_back();
        // The whole subtree is marked at once, which hides it from the lookups by name and tag,
        // but the objects live on until flush_destroys.
        x->m_destroy_requested = true;
        stack.insert(stack.end(), x->m_children.begin(), x->m_children.end());
    }
    // Queuing the top id is enough, since destroy_now takes the children with it.
    m_destroy_queue.push_back(e.id());
}

void world::keep_alive(entity& e)
{
    entity* root = &e;
    while (root->parent())
        root = root->parent();
    root->m_keep_alive = true;
}

entity& world::instantiate(const entity& templ, entity* parent)
{
    entity& copy = create_entity(templ.name(), parent);
    copy.set_tag(templ.tag());
    copy.m_active = templ.active_self();
    copy.local_position = templ.local_position;
    for (const auto& c : templ.components()) {
        // A class the registry does not know is logged by add_component and left out; the rest of
        // the copy goes on.
        if (auto* made = add_component(copy, c->class_name()))
            copy_fields(*c, *made);
    }
    for (auto* child : templ.children())
        instantiate(*child, &copy);
    return copy;
}

void world::set_parent(entity& e, entity* parent)
{
    // The old list has to be chosen before m_parent changes. The entity then goes to the end of
    // its new list, so it is drawn after its new siblings; local_position is left as it was.
    auto& from = e.m_parent ? e.m_parent->m_children : m_roots;
    from.erase(std::remove(from.begin(), from.end(), &e), from.end());
    e.m_parent = parent;
    (parent ? parent->m_children : m_roots).push_back(&e);
    m_order_dirty = true;
}

void world::flush_destroys()
{
    // The batch is moved out first, so an id queued while it is being destroyed lands in the fresh
    // queue and is handled by another pass.
    while (!m_destroy_queue.empty()) {
        auto queue = std::move(m_destroy_queue);
        m_destroy_queue.clear();
        // Ids are resolved one by one because an entity may already have gone together with an
        // ancestor earlier in the queue.
        for (auto id : queue)
            if (auto* e = resolve({id}))
                destroy_now(*e);
    }
}

void world::destroy_now(entity& e)
{
    // Each recursive call removes the child from m_children, which is what ends this loop.
    while (!e.m_children.empty())
        destroy_now(*e.m_children.back());
    auto& siblings = e.m_parent ? e.m_parent->m_children : m_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &e), siblings.end());
    // Delayed calls, routines, the start list, pressed buttons and clicks refer to the entity or
    // its components by raw pointer, so they are purged while those objects still exist.
    auto owned_by = [&e](const component* c) { return &c->owner() == &e; };
    std::erase_if(m_calls, [&](const delayed_call& d) { return d.owner == e.id(); });
    std::erase_if(m_routines, [&](const routine& r) { return r.owner == e.id(); });
    std::erase_if(m_unstarted, owned_by);
    std::erase(m_pressed_buttons, &e);
    // Zero means no modal panel, so input reaches the other colliders again.
    if (e.id() == m_modal_root)
        m_modal_root = 0;
    std::erase_if(m_clicks, [&](const auto& click) { return click.first == e.id(); });
    m_order_dirty = true;
    // This frees the entity and its components, so it comes last; e must not be used afterwards.
    m_entities.erase(e.id());
}

}
