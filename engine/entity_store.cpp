/*
 * Owns the entities by id and keeps the tree of roots and children that links them. Changes to the
 * tree or to component kinds only set dirty flags; the draw order and the per-kind lists are
 * rebuilt from them at the next request. Destruction is in two steps, marking a subtree and later
 * handing the queued ids to the caller. A log of reached lines, stamped with a growing epoch, lets
 * a caller ask what was reached since its last look.
 */
#include "engine/entity_store.h"

#include "engine/handler_stop.h"

#include <algorithm>

namespace bram {

namespace {

// Lookups by name and tag pass over inactive entities and those awaiting destruction; find_path
// does not apply this test.
bool findable(const entity& e) { return e.active_in_hierarchy() && !e.destroy_requested(); }

// Splits "name[3]" into its name and index; index -1 when there is none.
std::pair<std::string_view, int> split_index(std::string_view piece)
{
    // "dot[12]" gives "dot" and 12, while "dot[]" or "dot[x]" stays whole with index -1.
    if (piece.size() >= 3 && piece.back() == ']') {
        auto open = piece.rfind('[');
        if (open != std::string_view::npos && open + 1 < piece.size() - 1) {
            int k = 0;
            for (auto ch : piece.substr(open + 1, piece.size() - open - 2)) {
                // The limit is tested before each multiplication, so k can reach 1000009 at most
                // and the int cannot overflow.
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
        // The whole piece is compared first, so an entity whose own name ends in brackets can
        // still be found, and a bare name picks the first sibling that bears it.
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

entity& entity_store::create(std::string name, entity* parent)
{
    entity_id id = m_next_id++;
    auto owned = std::make_unique<entity>(m_world, id, std::move(name));
    entity& e = *owned;
    m_entities.emplace(id, std::move(owned));
    if (parent) {
        e.m_parent = parent;
        parent->m_children.push_back(&e);
    } else {
        m_roots.push_back(&e);
    }
    m_order_dirty = true;
    ++m_layout_changes;
    return e;
}

void entity_store::erase(entity& e)
{
    auto& siblings = e.m_parent ? e.m_parent->m_children : m_roots;
    // The entity is unlinked while it still exists, since its parent link tells which list holds
    // it; erasing it from m_entities destroys it.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &e), siblings.end());
    m_order_dirty = true;
    ++m_layout_changes;
    m_entities.erase(e.id());
}

void entity_store::set_parent(entity& e, entity* parent)
{
    // The old list must be found before m_parent is overwritten. The entity joins the end of its
    // new siblings, so even setting the same parent again moves it last among them.
    auto& from = e.m_parent ? e.m_parent->m_children : m_roots;
    from.erase(std::remove(from.begin(), from.end(), &e), from.end());
    e.m_parent = parent;
    (parent ? parent->m_children : m_roots).push_back(&e);
    m_order_dirty = true;
    ++m_layout_changes;
}

entity* entity_store::resolve(entity_handle h) const
{
    if (!h)
        return nullptr;
    auto it = m_entities.find(h.id);
    return it == m_entities.end() ? nullptr : it->second.get();
}

entity& entity_store::require(entity_handle h, std::string_view field_name) const
{
    if (auto* e = resolve(h))
        return *e;
    // A zero handle reads as unbound; a nonzero one that no longer resolves reads as destroyed.
    throw handler_stop(std::string(field_name) + (h ? " names a destroyed entity" : " is not bound"));
}

entity* entity_store::find_by_name(std::string_view name) const
{
    for (const auto& [id, e] : m_entities)
        if (e->name() == name && findable(*e))
            return e.get();
    return nullptr;
}

entity& entity_store::require_by_name(std::string_view name) const
{
    if (auto* e = find_by_name(name))
        return *e;
    throw handler_stop("no entity named '" + std::string(name) + "'");
}

entity* entity_store::first_with_tag(std::string_view tag) const
{
    for (const auto& [id, e] : m_entities)
        if (e->tag() == tag && findable(*e))
            return e.get();
    return nullptr;
}

entity& entity_store::require_first_with_tag(std::string_view tag) const
{
    if (auto* e = first_with_tag(tag))
        return *e;
    throw handler_stop("no entity tagged '" + std::string(tag) + "'");
}

std::vector<entity*> entity_store::all_with_tag(std::string_view tag) const
{
    std::vector<entity*> out;
    for (const auto& [id, e] : m_entities)
        if (e->tag() == tag && findable(*e))
            out.push_back(e.get());
    return out;
}

entity* entity_store::find_path(std::string_view path) const
{
    // Descends one name per round, starting among the roots. An empty path gives null, and a
    // trailing slash is harmless: "a/" finds a, because nothing is left after the slash.
    const std::vector<entity*>* siblings = &m_roots;
    entity* found = nullptr;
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

std::string entity_store::path_of(const entity& e) const
{
    const auto& siblings = e.parent() ? e.parent()->children() : m_roots;
    // index counts the same-named siblings before this one, and same counts all of them. The
    // second of two "dot" entities becomes "dot[1]"; a lone one stays "dot".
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
    if (same > 1)
        piece += "[" + std::to_string(index) + "]";
    return e.parent() ? path_of(*e.parent()) + "/" + piece : piece;
}

const std::vector<entity*>& entity_store::draw_order() const
{
    if (m_order_dirty) {
        m_order.clear();
        // Pushing in reverse makes the first sibling pop first. Root A with children B and C,
        // followed by root D, comes out as A, B, C, D, each parent before its children.
        std::vector<entity*> stack(m_roots.rbegin(), m_roots.rend());
        while (!stack.empty()) {
            entity* e = stack.back();
            stack.pop_back();
            e->m_order_index = m_order.size();
            m_order.push_back(e);
            for (auto it = e->children().rbegin(); it != e->children().rend(); ++it)
                stack.push_back(*it);
        }
        m_order_dirty = false;
        // The kind lists are in draw order too, so a new order makes them stale.
        m_kinds_dirty = true;
    }
    return m_order;
}

const std::vector<entity*>& entity_store::with(component_kind k) const
{
    const auto& order = draw_order();
    if (m_kinds_dirty) {
        for (auto& list : m_by_kind)
            list.clear();
        // Only the lists are emptied; the masks asked for earlier stay and are refilled in the
        // same pass.
        for (auto& [kinds, list] : m_by_kinds)
            list.clear();
        for (entity* e : order) {
            if (!e->m_kinds)
                continue;
            for (std::size_t bit = 0; bit < m_by_kind.size(); ++bit)
                if (e->m_kinds & (1u << bit))
                    m_by_kind[bit].push_back(e);
            for (auto& [kinds, list] : m_by_kinds)
                if (e->m_kinds & kinds)
                    list.push_back(e);
        }
        m_kinds_dirty = false;
    }
    return m_by_kind[static_cast<std::size_t>(k)];
}

const std::vector<entity*>& entity_store::with_any(std::uint32_t kinds) const
{
    // Called for its side effect: it brings m_order and the lists up to date before they are read
    // below.
    with(component_kind::sprite);
    for (const auto& [k, list] : m_by_kinds)
        if (k == kinds)
            return list;
    // The first request for a mask scans the whole order once; later requests get the stored list.
    // An entity appears once even if several of its kinds match.
    std::vector<entity*> list;
    for (entity* e : m_order)
        if (e->m_kinds & kinds)
            list.push_back(e);
    m_by_kinds.emplace_back(kinds, std::move(list));
    return m_by_kinds.back().second;
}

void entity_store::note_component(entity& e, const component& c)
{
    ++m_layout_changes;
    // A kind the entity already has leaves the lists valid, so adding a second sprite does not
    // force a rebuild.
    if ((e.m_kinds | c.kinds()) != e.m_kinds) {
        e.m_kinds |= c.kinds();
        m_kinds_dirty = true;
    }
}

void entity_store::mark_for_destroy(entity& e)
{
    if (e.m_destroy_requested)
        return;
    // The whole subtree is flagged, so lookups by name and tag skip it at once, but only the top
    // entity's id is queued. A child marked earlier on its own keeps its own place in the queue.
    std::vector<entity*> stack{&e};
    while (!stack.empty()) {
        entity* x = stack.back();
        stack.pop_back();
        x->m_destroy_requested = true;
        stack.insert(stack.end(), x->m_children.begin(), x->m_children.end());
    }
    m_destroy_queue.push_back(e.id());
}

std::vector<entity_id> entity_store::take_destroy_queue()
{
    // Marks made while the caller works through the returned ids gather in the emptied queue for
    // the next take.
    auto queue = std::move(m_destroy_queue);
    m_destroy_queue.clear();
    return queue;
}

void entity_store::keep_alive(entity& e)
{
    // The flag is set on the root, whichever entity of the tree was passed in.
    entity* root = &e;
    while (root->parent())
        root = root->parent();
    root->m_keep_alive = true;
}

namespace {
// Enough for many frames of a busy screen between two looks.
constexpr std::size_t most_reached = 8192;
}

void entity_store::note_line_reached(entity& e)
{
    // One entry per entity and epoch is enough, however often its components are looked up.
    if (e.m_reached_epoch == m_epoch)
        return;
    e.m_reached_epoch = m_epoch;
    m_reached.emplace_back(m_epoch, e.id());
    if (m_reached.size() > most_reached) {
        // Dropping the older half at once keeps trimming rare: at 8193 entries, 4096 go and 4097
        // stay.
        m_reached.erase(m_reached.begin(), m_reached.begin() + static_cast<std::ptrdiff_t>(most_reached / 2));
        // The first epoch left may have lost some of its entries.
        m_reached_floor = m_reached.front().first + 1;
    }
}

bool entity_store::lines_reached_since(std::uint64_t& mark, std::vector<entity_id>& out) const
{
    // A mark older than the floor asks for entries already dropped. The result is then false and
    // out is left as it was, but the mark still moves on, so the next call can succeed.
    const bool known = mark >= m_reached_floor;
    if (known) {
        // Entries are appended in epoch order, which the binary search relies on. An entity
        // reached in several epochs is listed once for each, and an id may belong to an entity
        // erased since.
        auto from = std::lower_bound(m_reached.begin(), m_reached.end(), mark,
            [](const std::pair<std::uint64_t, entity_id>& r, std::uint64_t m) { return r.first < m; });
        for (auto it = from; it != m_reached.end(); ++it)
            out.push_back(it->second);
    }
    // What is reached from now on belongs to the next epoch.
    mark = ++m_epoch;
    return known;
}

}
