// The world: its screens, the lifecycle of components, and the frame it runs over its parts.
// Handlers (operations, buttons, delayed calls) are in world_handlers.cpp.
#include "engine/world.h"

#include "engine/builtins.h"
#include "engine/field_copy.h"
#include "engine/handler_stop.h"
#include "engine/screen_library.h"
#include "engine/screen_loader.h"

#include <algorithm>

namespace bram {

world::world(const component_registry& registry, app_log& log, pref_store& prefs)
    : m_registry(registry), m_log(log), m_prefs(prefs)
{
}

world::~world() = default;

void world::log_line(std::string_view text)
{
    // The screen's name is left out while none is set, so early lines carry the frame number only.
    std::string line = "[frame " + std::to_string(m_frame) + "] ";
    if (!m_screen.empty())
        line += m_screen + ": ";
    line += text;
    m_log.write(std::move(line));
}

// --- entities ---

entity& world::create_entity(std::string name, entity* parent)
{
    entity& e = m_entities.create(std::move(name), parent);
    m_record.note_activated(e.id());
    return e;
}

component* world::add_component(entity& e, std::string_view class_name)
{
    // An unknown class is logged and gives null, which callers must allow for. The component joins
    // the entity here but does not wake.
    auto c = m_registry.create(class_name);
    if (!c) {
        log_line("unknown component class '" + std::string(class_name) + "' on '" + m_entities.path_of(e) + "'");
        return nullptr;
    }
    c->m_owner = &e;
    component* raw = c.get();
    e.m_components.push_back(std::move(c));
    m_entities.note_component(e, *raw);
    // The entity holds the component; this list keeps a plain pointer, so destroy_now must take it
    // out before the entity is erased.
    m_unstarted.push_back(raw);
    return raw;
}

// Copies the name, tag, active flag, position, component fields and, by recursion, the children.
// Whether a component has woken or started is not carried over: the copies are queued and wake as
// new ones.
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

void world::flush_destroys()
{
    // Repeats because destroying can queue more. The queue holds ids, so an entity already gone
    // with its parent resolves to nothing and is skipped.
    while (m_entities.destroys_pending())
        for (auto id : m_entities.take_destroy_queue())
            if (auto* e = m_entities.resolve({id}))
                destroy_now(*e);
}

void world::destroy_now(entity& e)
{
    // Children go first, from the last; each call erases its entity, which shortens this list
    // until it is empty.
    while (!e.children().empty())
        destroy_now(*e.children().back());
    // Nothing that names the entity outlives it.
    m_scheduler.forget(e.id());
    std::erase_if(m_unstarted, [&e](const component* c) { return &c->owner() == &e; });
    m_input.forget(e);
    m_entities.erase(e);
}

bool world::live(entity_id id) const
{
    // An entity marked for destruction still exists until flush_destroys but already counts as not
    // live, so its delayed calls and routines are dropped.
    entity* e = m_entities.resolve({id});
    return e && !e->destroy_requested();
}

// --- screens ---

void world::request_load(std::string_view screen_name)
{
    // Only noted here and carried out at the end of step, so the handler that asks finishes on the
    // old screen. A second request in the same frame replaces the first.
    m_pending_load = std::string(screen_name);
    m_load_requested = true;
}

void world::clear_screen_entities()
{
    // The roots are collected first because destroy_now changes the list being walked. Whether an
    // entity survives is decided at its root.
    std::vector<entity*> doomed;
    for (auto* root : m_entities.roots())
        if (!root->kept_alive())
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
    // Read before anything is cleared, so a screen that cannot be read leaves the current one
    // standing.
    auto source = m_library->read(screen_name);
    if (!source) {
        m_log.write(source.message());
        return false;
    }
    clear_screen_entities();
    ++m_loads;
    m_screen = source->name;
    // Pointer state does not carry over into the new screen's buttons.
    m_input.clear_presses();
    instantiate_screen(*this, source->document, source->label);
    // Anchors and translations are applied before waking, so awake and start see the final
    // positions and texts.
    m_view.apply_anchors();
    m_texts.translate_screen(m_entities);
    wake_and_start_new();
    return true;
}

void world::set_language(std::string language)
{
    m_texts.set_language(std::move(language));
    m_texts.translate_screen(m_entities);
}

// Names the screen and wakes the components already queued, without reading a file or clearing any
// entities.
void world::begin_screen(std::string name)
{
    m_screen = std::move(name);
    m_texts.translate_screen(m_entities);
    wake_and_start_new();
}

void world::apply_pending_load()
{
    if (!m_load_requested)
        return;
    // The request is cleared before loading, so one made by an awake or start of the new screen
    // survives and is served at the end of the next frame.
    m_load_requested = false;
    std::string name = std::move(m_pending_load);
    m_pending_load.clear();
    if (!load_now(name))
        log_line("screen '" + name + "' was not loaded; staying on '" + m_screen + "'");
}

// --- components ---

void world::wake_and_start_new()
{
    // Every new component wakes first; destroys asked for while waking take
    // effect; only then do the survivors start.
    std::vector<component*> fresh;
    // Swapping leaves m_unstarted empty, so components added by the handlers below collect there
    // and do not change the list being walked.
    fresh.swap(m_unstarted);
    std::vector<component*> later;
    for (auto* c : fresh) {
        if (!c->owner().active_in_hierarchy()) {
            later.push_back(c);
            continue;
        }
        if (!c->m_awoken) {
            // Set before the call, so a handler that leads back to this component does not wake it
            // a second time.
            c->m_awoken = true;
            dispatch(c, "awake", [c] { c->awake(); });
        }
    }
    // Ids are taken before the destroys because a component of a destroyed entity can no longer be
    // asked for its owner.
    std::vector<entity_id> owners;
    for (auto* c : fresh)
        owners.push_back(c->owner().id());
    flush_destroys();
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (!m_entities.contains(owners[i]))
            continue;
        component* c = fresh[i];
        // Skips components left asleep by an inactive owner and those ensure_started has already
        // started during another's awake.
        if (!c->m_awoken || c->m_started)
            continue;
        c->m_started = true;
        dispatch(c, "start", [c] { c->start(); });
    }
    for (auto* c : later)
        if (m_entities.contains(c->owner().id()))
            m_unstarted.push_back(c);
    // Components added while starting wait for the next frame.
}

// Wakes and starts a component at once, for one that is reached before its turn in the queue. Its
// entry may remain in m_unstarted; the flags make the later pass do nothing.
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

// --- the frame ---

void world::step(const frame_input& input)
{
    // The clock moves by a fixed step and reaches the scheduler before any handler runs, so
    // call_later counts from this frame's time.
    ++m_frame;
    m_time += m_dt;
    m_scheduler.set_time(m_time);
    m_record.new_frame();
    m_input.begin_frame(input);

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

    // The order is part of the behaviour: updates see this frame's input before it is delivered,
    // routines follow due calls, and destroys and the screen change come after all handlers, so
    // none of these loops loses its screen halfway.
    run_update();
    m_input.deliver(input.pointer, [this](entity& e, bool down) { send_pointer(e, down); });
    run_clicks();
    fire_due_calls();
    run_routines();
    flush_destroys();
    apply_pending_load();
    m_record.collect_sounds(m_entities);
}

void world::run_update()
{
    // A snapshot: entities made during updates join next frame. Only the
    // classes with a step of their own are visited: a board's drawn lines
    // have none, so their number costs the frame nothing here.
    std::vector<component*> list;
    for (auto* e : m_entities.with(component_kind::steps)) {
        if (e->destroy_requested() || !e->active_in_hierarchy())
            continue;
        // The entity list only says that some component has a step; each one is tested again, and
        // those not yet started are left out.
        for (const auto& c : e->components())
            if (c->m_started && (c->kinds() & kind_bit(component_kind::steps)))
                list.push_back(c.get());
    }
    std::vector<entity_id> owners;
    owners.reserve(list.size());
    for (auto* c : list)
        owners.push_back(c->owner().id());
    for (std::size_t i = 0; i < list.size(); ++i) {
        component* c = list[i];
        // An earlier update may have removed or deactivated this entity. The id is tested first,
        // because the component may be read only while its owner exists.
        if (!m_entities.contains(owners[i]) || !c->owner().active_in_hierarchy())
            continue;
        dispatch(c, "update", [c] { c->update(); });
    }
}

void world::send_pointer(entity& e, bool down)
{
    entity_id id = e.id();
    // Copy the list: a handler may add components.
    std::vector<component*> comps;
    for (const auto& c : e.components())
        comps.push_back(c.get());
    for (auto* c : comps) {
        // A handler may remove the entity along with the components still in the copy, so the id
        // is resolved again before each one.
        if (!m_entities.resolve({id}))
            return;
        // The pointer can reach a component added this frame; it must have started before its
        // handler runs.
        ensure_started(*c);
        if (down)
            dispatch(c, "pointer_down", [c] { c->pointer_down(); });
        else
            dispatch(c, "pointer_enter", [c] { c->pointer_enter(); });
    }
}

// --- camera ---

void world::set_viewport(float width, float height)
{
    // A refused or unchanged size skips the layout, so repeated calls with the same size cost
    // nothing.
    if (m_view.set_viewport(width, height))
        m_view.apply_anchors();
}

// --- platform ---

void world::open_url(const std::string& url)
{
    // Recorded whether or not a host is attached; without one the record is the only effect.
    m_record.record("open_url", url);
    if (m_host)
        m_host->open_url(url);
}

void world::link_failed(const std::string& url, const std::string& why)
{
    ++m_link_failures;
    m_record.record("open_url_failed", url);
    log_line("could not open '" + url + "': " + why);
}

void world::request_quit()
{
    m_record.record("quit", "");
    // Only sets a flag, so a frame under way runs to its end.
    m_quit = true;
}

}
