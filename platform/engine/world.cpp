// The world: its screens, the frame it runs, the platform calls and sounds it records.
// Its entity store, camera and input, and scheduler are in world_*.cpp.
#include "platform/engine/world.h"

#include "platform/engine/builtins.h"
#include "platform/engine/field_copy.h"
#include "platform/engine/handler_stop.h"
#include "platform/engine/screen_library.h"
#include "platform/engine/screen_loader.h"

#include <algorithm>
#include <cmath>

namespace bram {

world::world(const component_registry& registry, app_log& log, pref_store& prefs)
    : m_registry(registry), m_log(log), m_prefs(prefs)
{
}

world::~world() = default;

void world::log_line(std::string_view text)
{
    // Gives, say, "[frame 12] menu: text"; while no screen has a name, the middle part is left
    // out.
    std::string line = "[frame " + std::to_string(m_frame) + "] ";
    if (!m_screen.empty())
        line += m_screen + ": ";
    line += text;
    m_log.write(std::move(line));
}


// --- screens ---

void world::request_load(std::string_view screen_name)
{
    // Only notes the name, so the caller's screen stays until apply_pending_load runs late in
    // step. A second request before then replaces the first.
    m_pending_load = std::string(screen_name);
    m_load_requested = true;
}

void world::clear_screen_entities()
{
    // Gathers the roots first so that nothing is destroyed while m_roots is being walked. The
    // keep-alive mark is looked at on roots only.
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
    // Read before clearing, so a failed read leaves the current screen as it was.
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

// Names the screen and starts what is already waiting in the world; unlike load_now it clears
// nothing and counts no load.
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
    // Taking the list leaves m_unstarted empty to collect what the handlers add meanwhile.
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
    // The ids are kept because the flush may free components: the loop below asks by id whether
    // the owner still exists before it touches the pointer.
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

// Runs awake and start back to back for one component. Each flag is set before its handler, so a
// nested call cannot run the same handler twice.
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
    // The request is taken before loading, so one made by the new screen's awake or start handlers
    // is kept for the next frame.
    m_load_requested = false;
    std::string name = std::move(m_pending_load);
    m_pending_load.clear();
    if (!load_now(name))
        log_line("screen '" + name + "' was not loaded; staying on '" + m_screen + "'");
}

// Runs one frame in a fixed order: updates see the polled pointer first, then the pointer events
// and clicks are handled, then due calls and routines. Destroys and a screen change come after all
// of these, so handlers do not lose their screen midway.
void world::step(const frame_input& input)
{
    ++m_frame;
    m_time += m_dt;
    m_sounds_started.clear();

    // The polled state sums up the whole frame. A down at (10, 10) and an up at (40, 10) in one
    // frame give went_down and went_up both true, held false and the position (40, 10).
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

    // The events are replayed one by one from where the pointer stood when the frame began;
    // afterwards the final position is put back for the code that follows.
    vec2 saved = m_pointer.screen;
    m_pointer.screen = path_start;
    for (const auto& s : input.pointer)
        deliver_pointer(s);
    m_pointer.screen = saved;

    // Works on a list of its own, so clicks queued by these handlers wait for the next frame.
    auto clicks = std::move(m_clicks);
    m_clicks.clear();
    for (auto& [id, b] : clicks) {
        if (!resolve({id}))
            continue;
        auto* btn = static_cast<button*>(b);
        // A button with a gate does not run here: its id goes to the first click guard on the gate
        // entity, which holds the click.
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
    // An update may remove or deactivate an entity later in the list, so each owner is checked
    // again by id before its component is used.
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

// --- platform ---

void world::record_call(std::string kind, std::string detail)
{
    // At the limit the oldest call makes room for the new one and is counted as dropped.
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
    // Sorting allows the binary search below, and an entity activated twice in a frame is counted
    // once.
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
        // If a parent and its child were both activated, only the parent is walked, and the
        // child's clip is counted once on the way. The child is active in the hierarchy, so
        // everything between them is active and the walk does reach it.
        for (entity* p = e->parent(); p && !covered; p = p->parent())
            covered = listed(p->id());
        if (covered)
            continue;
        stack.push_back(e);
        while (!stack.empty()) {
            entity* x = stack.back();
            stack.pop_back();
            // An inactive entity ends the walk on its branch, so nothing below it sounds.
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
