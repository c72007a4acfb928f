#include "platform/engine/world.h"

#include "platform/engine/builtins.h"
#include "platform/engine/field_copy.h"
#include "platform/engine/handler_stop.h"
#include "platform/engine/screen_library.h"
#include "platform/engine/screen_loader.h"

#include <algorithm>
#include <cmath>

namespace bram {

namespace {
constexpr double time_epsilon = 1e-9;
}

world::world(const component_registry& registry, app_log& log, pref_store& prefs)
    : m_registry(registry), m_log(log), m_prefs(prefs)
{
}

world::~world() = default;

void world::log_line(std::string_view text)
{
    std::string line = "[frame " + std::to_string(m_frame) + "] ";
    if (!m_screen.empty())
        line += m_screen + ": ";
    line += text;
    m_log.write(std::move(line));
}

// --- entities ---

entity& world::create_entity(std::string name, entity* parent)
{
    entity_id id = m_next_id++;
    auto owned = std::make_unique<entity>(*this, id, std::move(name));
    entity& e = *owned;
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
    c->m_owner = &e;
    component* raw = c.get();
    e.m_components.push_back(std::move(c));
    m_unstarted.push_back(raw);
    return raw;
}

entity* world::resolve(entity_handle h) const
{
    if (!h)
        return nullptr;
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
        if (open != std::string_view::npos && open + 1 < piece.size() - 1) {
            int k = 0;
            for (auto ch : piece.substr(open + 1, piece.size() - open - 2)) {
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
    if (same > 1)
        piece += "[" + std::to_string(index) + "]";
    return e.parent() ? path_of(*e.parent()) + "/" + piece : piece;
}

const std::vector<entity*>& world::draw_order() const
{
    if (m_order_dirty) {
        m_order.clear();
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
        x->m_destroy_requested = true;
        stack.insert(stack.end(), x->m_children.begin(), x->m_children.end());
    }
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
        if (auto* made = add_component(copy, c->class_name()))
            copy_fields(*c, *made);
    }
    for (auto* child : templ.children())
        instantiate(*child, &copy);
    return copy;
}

void world::set_parent(entity& e, entity* parent)
{
    auto& from = e.m_parent ? e.m_parent->m_children : m_roots;
    from.erase(std::remove(from.begin(), from.end(), &e), from.end());
    e.m_parent = parent;
    (parent ? parent->m_children : m_roots).push_back(&e);
    m_order_dirty = true;
}

// --- screens ---

void world::request_load(std::string_view screen_name)
{
    m_pending_load = std::string(screen_name);
    m_load_requested = true;
}

void world::clear_screen_entities()
{
    std::vector<entity*> doomed;
    for (auto* root : m_roots)
        if (!root->m_keep_alive)
            doomed.push_back(root);
    for (auto* e : doomed)
        destroy_now(*e);
}

bool world::load_now(std::string_view screen_name)
{
    if (!m_library) {
        log_line("cannot load screen '" + std::string(screen_name) + "': no screen library");
        return false;
    }
    auto source = m_library->read(screen_name);
    if (!source)
        return false; // the library has logged why
    clear_screen_entities();
    ++m_loads;
    m_screen = source->name;
    // Pointer state does not carry over into the new screen's buttons.
    m_pressed_buttons.clear();
    m_clicks.clear();
    instantiate_screen(*this, source->document, source->label);
    apply_anchors();
    wake_and_start_new();
    return true;
}

void world::begin_screen(std::string name)
{
    m_screen = std::move(name);
    wake_and_start_new();
}

void world::wake_and_start_new()
{
    // Every new component wakes first; destroys asked for while waking take
    // effect; only then do the survivors start.
    std::vector<component*> fresh;
    fresh.swap(m_unstarted);
    std::vector<component*> later;
    for (auto* c : fresh) {
        if (!c->owner().active_in_hierarchy()) {
            later.push_back(c);
            continue;
        }
        if (!c->m_awoken) {
            c->m_awoken = true;
            dispatch(c, "awake", [c] { c->awake(); });
        }
    }
    std::vector<entity_id> owners;
    for (auto* c : fresh)
        owners.push_back(c->owner().id());
    flush_destroys();
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (!m_entities.count(owners[i]))
            continue;
        component* c = fresh[i];
        if (!c->m_awoken || c->m_started)
            continue;
        c->m_started = true;
        dispatch(c, "start", [c] { c->start(); });
    }
    for (auto* c : later)
        if (m_entities.count(c->owner().id()))
            m_unstarted.push_back(c);
    // Components added while starting wait for the next frame.
}

void world::ensure_started(component& c)
{
    if (!c.m_awoken) {
        c.m_awoken = true;
        dispatch(&c, "awake", [&c] { c.awake(); });
    }
    if (!c.m_started) {
        c.m_started = true;
        dispatch(&c, "start", [&c] { c.start(); });
    }
}

void world::apply_pending_load()
{
    if (!m_load_requested)
        return;
    m_load_requested = false;
    std::string name = std::move(m_pending_load);
    m_pending_load.clear();
    if (!load_now(name))
        log_line("screen '" + name + "' was not loaded; staying on '" + m_screen + "'");
}

// --- time, input and frame ---

void world::set_viewport(float width, float height)
{
    if (width > 0 && height > 0 && (width != m_viewport.x || height != m_viewport.y)) {
        m_viewport = {width, height};
        apply_anchors();
    }
}

void world::apply_anchors()
{
    float height = 10;
    float cam_x = 0;
    if (auto* e = main_camera()) {
        height = e->get<camera>()->height;
        cam_x = e->world_position().x;
    }
    float half_width = height * m_viewport.x / m_viewport.y / 2;
    for (auto* e : draw_order()) {
        auto* a = e->get<edge_anchor>();
        if (!a)
            continue;
        float x = a->edge == "right" ? cam_x + half_width - a->inset : cam_x - half_width + a->inset;
        float parent_x = e->parent() ? e->parent()->world_position().x : 0;
        e->local_position.x = x - parent_x;
    }
}

entity* world::main_camera() const
{
    for (auto* e : draw_order())
        if (e->active_in_hierarchy() && e->get<camera>())
            return e;
    return nullptr;
}

vec3 world::screen_to_world(vec3 s) const
{
    if (auto* e = main_camera())
        return screen_to_world(*e, s);
    float height = 10;
    float width = height * m_viewport.x / m_viewport.y;
    return {(s.x / m_viewport.x - 0.5f) * width, (s.y / m_viewport.y - 0.5f) * height, -10 + s.z};
}

vec3 world::screen_to_world(const entity& e, vec3 s) const
{
    vec3 cam = e.world_position();
    float height = 10;
    if (auto* c = e.get<camera>())
        height = c->height;
    float width = height * m_viewport.x / m_viewport.y;
    return {cam.x + (s.x / m_viewport.x - 0.5f) * width, cam.y + (s.y / m_viewport.y - 0.5f) * height, cam.z + s.z};
}

vec2 world::world_to_screen(vec2 p) const
{
    vec3 cam{0, 0, -10};
    float height = 10;
    if (auto* e = main_camera()) {
        cam = e->world_position();
        height = e->get<camera>()->height;
    }
    float width = height * m_viewport.x / m_viewport.y;
    return {((p.x - cam.x) / width + 0.5f) * m_viewport.x, ((p.y - cam.y) / height + 0.5f) * m_viewport.y};
}

namespace {

touch_collider* live_collider(const entity& e)
{
    if (!e.active_in_hierarchy() || e.destroy_requested())
        return nullptr;
    auto* c = e.get<touch_collider>();
    return (c && c->enabled) ? c : nullptr;
}

vec2 to2(vec3 v) { return {v.x, v.y}; }

}

touch_collider* world::reachable_collider(const entity& e) const
{
    auto* c = live_collider(e);
    if (!c || m_modal_root == 0)
        return c;
    // A modal panel that is gone or hidden holds nothing back: input never gets stuck.
    const entity* root = resolve({m_modal_root});
    if (!root || !root->active_in_hierarchy() || root->destroy_requested())
        return c;
    for (const entity* at = &e; at; at = at->parent())
        if (at->id() == m_modal_root)
            return c;
    return nullptr;
}

entity* world::ray_cast(vec2 screen) const
{
    vec2 p = to2(screen_to_world({screen.x, screen.y, 0}));
    const auto& order = draw_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto* c = reachable_collider(**it); c && c->contains(p))
            return *it;
    return nullptr;
}

void world::step(const frame_input& input)
{
    ++m_frame;
    m_time += m_dt;
    m_sounds_started.clear();

    vec2 path_start = m_pointer.screen;
    m_pointer.went_down = false;
    m_pointer.went_up = false;
    for (const auto& s : input.pointer) {
        if (s.kind == pointer_event::down) {
            m_pointer.went_down = true;
            m_pointer.held = true;
        } else if (s.kind == pointer_event::up) {
            m_pointer.went_up = true;
            m_pointer.held = false;
        }
        m_pointer.screen = s.screen;
    }
    m_back_key = input.back_key;

    // Components of entities that became active since the last frame start now.
    if (!m_unstarted.empty()) {
        std::vector<component*> pending;
        pending.swap(m_unstarted);
        for (auto* c : pending) {
            if (c->owner().active_in_hierarchy())
                ensure_started(*c);
            else
                m_unstarted.push_back(c);
        }
    }

    run_update();

    vec2 saved = m_pointer.screen;
    m_pointer.screen = path_start;
    for (const auto& s : input.pointer)
        deliver_pointer(s);
    m_pointer.screen = saved;

    auto clicks = std::move(m_clicks);
    m_clicks.clear();
    for (auto& [id, b] : clicks) {
        if (!resolve({id}))
            continue;
        auto* btn = static_cast<button*>(b);
        if (btn->gate.id != 0) {
            const entity_id held = id;
            dispatch(btn, "click", [this, btn, held] {
                entity& gate = require(btn->gate, "gate");
                for (const auto& c : gate.components())
                    if (auto* guard = dynamic_cast<click_guard*>(c.get())) {
                        guard->hold_click(held);
                        return;
                    }
                throw handler_stop("gate '" + path_of(gate) + "' has no click guard");
            });
            continue;
        }
        run_button(id);
    }

    fire_due_calls();
    run_routines();
    flush_destroys();
    apply_pending_load();
    collect_sounds();
}

void world::run_update()
{
    // A snapshot: entities made during updates join next frame.
    std::vector<component*> list;
    for (auto* e : draw_order()) {
        if (!e->active_in_hierarchy() || e->m_destroy_requested)
            continue;
        for (const auto& c : e->components())
            if (c->m_started)
                list.push_back(c.get());
    }
    std::vector<entity_id> owners;
    owners.reserve(list.size());
    for (auto* c : list)
        owners.push_back(c->owner().id());
    for (std::size_t i = 0; i < list.size(); ++i) {
        component* c = list[i];
        if (!m_entities.count(owners[i]) || !c->owner().active_in_hierarchy())
            continue;
        dispatch(c, "update", [c] { c->update(); });
    }
}

void world::deliver_pointer(const pointer_sample& s)
{
    vec2 from = to2(screen_to_world({m_pointer.screen.x, m_pointer.screen.y, 0}));
    vec2 to = to2(screen_to_world({s.screen.x, s.screen.y, 0}));
    auto send = [this](entity& e, bool down) {
        entity_id id = e.id();
        // Copy the list: a handler may add components.
        std::vector<component*> comps;
        for (const auto& c : e.components())
            comps.push_back(c.get());
        for (auto* c : comps) {
            if (!resolve({id}))
                return;
            ensure_started(*c);
            if (down)
                dispatch(c, "pointer_down", [c] { c->pointer_down(); });
            else
                dispatch(c, "pointer_enter", [c] { c->pointer_enter(); });
        }
    };

    if (s.kind == pointer_event::down) {
        // A press does not travel: the finger lands where it lands.
        m_pointer.screen = s.screen;
        std::vector<entity_id> hits;
        for (auto* e : draw_order())
            if (auto* c = reachable_collider(*e); c && c->contains(to))
                hits.push_back(e->id());
        m_pressed_buttons.clear();
        for (auto id : hits) {
            entity* e = resolve({id});
            if (!e || !reachable_collider(*e))
                continue;
            if (e->get<button>())
                m_pressed_buttons.push_back(e);
            send(*e, true);
        }
        return;
    }

    // Moves, and the last stretch before a release, report every collider the
    // path enters, in path order. Colliders switched on or shown by an earlier
    // enter on the same path still count.
    if (from.x != to.x || from.y != to.y) {
        std::vector<std::pair<float, entity_id>> entered;
        const auto& order = draw_order();
        for (auto* e : order) {
            auto* c = e->get<touch_collider>();
            if (!c)
                continue;
            float t = c->entry_along(from, to);
            if (t >= 0)
                entered.emplace_back(t, e->id());
        }
        std::stable_sort(entered.begin(), entered.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [t, id] : entered) {
            entity* e = resolve({id});
            if (e && reachable_collider(*e))
                send(*e, false);
        }
    }
    m_pointer.screen = s.screen;

    if (s.kind == pointer_event::up) {
        // Destroyed buttons have already left m_pressed_buttons.
        for (auto* b : m_pressed_buttons) {
            auto* c = reachable_collider(*b);
            if (c && c->contains(to))
                if (auto* btn = b->get<button>())
                    m_clicks.emplace_back(b->id(), btn);
        }
        m_pressed_buttons.clear();
    }
}

void world::invoke(component& c, std::string_view operation, double delay_seconds)
{
    m_calls.push_back({&c, c.owner().id(), std::string(operation), m_time + delay_seconds, m_call_seq++});
}

void world::at_end_of_frame(component& c, std::function<void()> fn)
{
    m_routines.push_back({&c, c.owner().id(), std::move(fn)});
}

void world::fire_due_calls()
{
    std::vector<delayed_call> due;
    auto keep = std::partition(m_calls.begin(), m_calls.end(),
        [this](const delayed_call& d) { return d.due > m_time + time_epsilon; });
    due.assign(std::make_move_iterator(keep), std::make_move_iterator(m_calls.end()));
    m_calls.erase(keep, m_calls.end());
    std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    for (auto& d : due) {
        // An entity on its way out runs nothing more.
        entity* owner = resolve({d.owner});
        if (!owner || owner->m_destroy_requested)
            continue;
        component* c = d.target;
        dispatch(c, d.operation, [this, c, &d] { call_operation(*c, d.operation); });
    }
}

void world::run_routines()
{
    auto list = std::move(m_routines);
    m_routines.clear();
    for (auto& r : list) {
        entity* owner = resolve({r.owner});
        if (!owner || owner->m_destroy_requested)
            continue;
        dispatch(r.target, "routine", r.fn);
    }
}

bool world::run_button(entity_id button_entity)
{
    entity* e = resolve({button_entity});
    auto* btn = e ? e->get<button>() : nullptr;
    if (!btn || e->destroy_requested())
        return false;
    dispatch(btn, "click", [this, btn] {
        if (btn->operation.empty())
            throw handler_stop("button has no operation bound");
        entity& target = require(btn->target, "target");
        component& c = target.require_component(btn->component_class);
        call_operation(c, btn->operation, btn->arg);
    });
    return true;
}

void world::call_operation(component& c, std::string_view operation, int arg)
{
    const auto* cls = m_registry.find(c.class_name());
    const auto* op = cls ? cls->find_operation(operation) : nullptr;
    if (!op)
        throw handler_stop("'" + c.class_name() + "' has no operation '" + std::string(operation) + "'");
    ensure_started(c);
    op->run(c, arg);
}

void world::dispatch(const component* c, std::string_view what, const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const handler_stop& e) {
        std::string where = c ? c->class_name() + "." + std::string(what) + " on '" + path_of(c->owner()) + "'"
                              : std::string(what);
        log_line(where + " ended: " + e.what());
    } catch (const std::exception& e) {
        std::string where = c ? c->class_name() + "." + std::string(what) : std::string(what);
        log_line(where + " failed: " + e.what());
    }
}

void world::flush_destroys()
{
    while (!m_destroy_queue.empty()) {
        auto queue = std::move(m_destroy_queue);
        m_destroy_queue.clear();
        for (auto id : queue)
            if (auto* e = resolve({id}))
                destroy_now(*e);
    }
}

void world::destroy_now(entity& e)
{
    while (!e.m_children.empty())
        destroy_now(*e.m_children.back());
    auto& siblings = e.m_parent ? e.m_parent->m_children : m_roots;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &e), siblings.end());
    auto owned_by = [&e](const component* c) { return &c->owner() == &e; };
    std::erase_if(m_calls, [&](const delayed_call& d) { return d.owner == e.id(); });
    std::erase_if(m_routines, [&](const routine& r) { return r.owner == e.id(); });
    std::erase_if(m_unstarted, owned_by);
    std::erase(m_pressed_buttons, &e);
    if (e.id() == m_modal_root)
        m_modal_root = 0;
    std::erase_if(m_clicks, [&](const auto& click) { return click.first == e.id(); });
    m_order_dirty = true;
    m_entities.erase(e.id());
}

// --- platform ---

void world::record_call(std::string kind, std::string detail)
{
    if (m_platform_calls.size() >= kept_calls) {
        m_platform_calls.pop_front();
        ++m_calls_dropped;
    }
    m_platform_calls.push_back({std::move(kind), std::move(detail)});
}

void world::open_url(const std::string& url)
{
    record_call("open_url", url);
    if (m_host)
        m_host->open_url(url);
}

void world::request_quit()
{
    record_call("quit", "");
    m_quit = true;
}

void world::note_activated(entity& e) { m_activated.push_back(e.id()); }

void world::collect_sounds()
{
    if (m_activated.empty())
        return;
    auto list = std::move(m_activated);
    m_activated.clear();
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    auto listed = [&list](entity_id id) { return std::binary_search(list.begin(), list.end(), id); };
    std::vector<entity*> stack;
    for (auto id : list) {
        entity* e = resolve({id});
        if (!e || !e->active_in_hierarchy())
            continue;
        // A parent activated in the same frame already covers this subtree.
        bool covered = false;
        for (entity* p = e->parent(); p && !covered; p = p->parent())
            covered = listed(p->id());
        if (covered)
            continue;
        stack.push_back(e);
        while (!stack.empty()) {
            entity* x = stack.back();
            stack.pop_back();
            if (!x->active_self())
                continue;
            for (const auto& c : x->components())
                if (auto* a = dynamic_cast<audio_source*>(c.get()); a && a->enabled && !a->clip.empty()) {
                    m_sounds_started.push_back(a->clip);
                    ++m_sounds_total;
                }
            for (auto* child : x->children())
                stack.push_back(child);
        }
    }
}

}
