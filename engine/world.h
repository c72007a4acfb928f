#pragma once
// The world: runs the frame over its parts in a fixed order and loads
// screens by name. Its parts are the entity store (entities, lookups,
// deferred destroys), the view (viewport and camera maths), the pointer input
// (presses, paths, clicks, the modal root), the scheduler (delayed calls and
// end-of-frame routines) and the call record (platform calls and sounds).
#include "engine/call_record.h"
#include "engine/component_registry.h"
#include "engine/entity.h"
#include "engine/entity_store.h"
#include "engine/handler_stop.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/pref_store.h"
#include "engine/scheduler.h"
#include "engine/view.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace bram {

class screen_library;

class world {
public:
    world(const component_registry& registry, app_log& log, pref_store& prefs);
    ~world();
    world(const world&) = delete;
    world& operator=(const world&) = delete;

    const component_registry& registry() const { return m_registry; }
    app_log& log() { return m_log; }
    pref_store& prefs() { return m_prefs; }
    const pref_store& const_prefs() const { return m_prefs; }
    const app_log& const_log() const { return m_log; }
    // Writes one line to the log, prefixed with the frame and screen.
    void log_line(std::string_view text);

    // --- entities ---
    // A new active entity at the end of the parent's children (or of the roots).
    entity& create_entity(std::string name, entity* parent = nullptr);
    // Adds a component of the named class; null (and a log line) for an unknown class.
    component* add_component(entity& e, std::string_view class_name);
    template <typename T> T& add_component(entity& e, std::string_view class_name)
    {
        auto* c = add_component(e, class_name);
        auto* t = c ? dynamic_cast<T*>(c) : nullptr;
        if (!t)
            throw handler_stop("component class '" + std::string(class_name) + "' is not a " + typeid(T).name());
        return *t;
    }
    entity* resolve(entity_handle h) const;
    // Resolves the handle, ending the running handler when it names nothing.
    entity& require(entity_handle h, std::string_view field_name) const;
    // Lookups see active entities only, oldest first.
    entity* find_by_name(std::string_view name) const;
    entity& require_by_name(std::string_view name) const;
    entity* first_with_tag(std::string_view tag) const;
    entity& require_first_with_tag(std::string_view tag) const;
    std::vector<entity*> all_with_tag(std::string_view tag) const;
    // Any entity by its path ("Glyph/dot_3", "Line[1]"), active or not.
    entity* find_path(std::string_view path) const;
    // The stable path of an entity: names from the root joined by "/", with
    // "[i]" after a name that repeats among its siblings.
    std::string path_of(const entity& e) const;
    // Entities in draw order: roots in order, each followed by its children.
    const std::vector<entity*>& draw_order() const;
    std::size_t entity_count() const { return m_entities.size(); }

    // Marks the entity, with its children, for destruction at the end of the frame.
    void destroy(entity& e);
    // Keeps the entity (a root) alive across screen loads.
    void keep_alive(entity& e);
    // A copy of the template entity with its components and children, under the parent.
    entity& instantiate(const entity& templ, entity* parent);
    // Moves an entity under a new parent (or to the roots), at the end.
    void set_parent(entity& e, entity* parent);

    // --- screens ---
    void set_screen_library(screen_library* library) { m_library = library; }
    screen_library* library() const { return m_library; }
    // Asks for the screen to replace the current one once the running frame's
    // handlers are done. Names match without regard to case.
    void request_load(std::string_view screen_name);
    const std::string& current_screen() const { return m_screen; }
    // How many screen loads have taken effect so far.
    long loads() const { return m_loads; }
    // Loads a screen now (start-up and tests); false when it cannot be loaded,
    // leaving the world as it was.
    bool load_now(std::string_view screen_name);
    // Names the screen built by hand in tests and wakes and starts its components.
    void begin_screen(std::string name);

    // --- time, input and the frame loop ---
    double time() const { return m_time; }
    long frame() const { return m_frame; }
    double dt() const { return m_dt; }
    void set_dt(double dt) { m_dt = dt; }
    const pointer_state& pointer() const { return m_input.pointer(); }
    bool back_key_down() const { return m_input.back_key_down(); }
    bool multi_touch() const { return m_input.multi_touch(); }
    void set_multi_touch(bool on) { m_input.set_multi_touch(on); }
    // The viewport in pixels, used by cameras to map screen to world.
    void set_viewport(float width, float height);
    vec2 viewport() const { return m_view.viewport(); }
    // The main camera: the first active entity with a camera component.
    entity* main_camera() const;
    vec3 screen_to_world(vec3 screen) const;
    // The same through the given camera entity (its camera component, or the defaults).
    vec3 screen_to_world(const entity& camera_entity, vec3 screen) const;
    vec2 world_to_screen(vec2 world_point) const;
    // The topmost active, switched-on collider under the screen point, as a ray from the main camera would hit it.
    entity* ray_cast(vec2 screen) const;

    // Runs one frame: per-frame steps, pointer events, button clicks, due
    // delayed calls, end-of-frame routines, destroys, then a requested load.
    void step(const frame_input& input);

    // --- delayed calls and routines ---
    void invoke(component& c, std::string_view operation, double delay_seconds);
    // Runs fn at the end of this frame (after delayed calls); dies with c's entity.
    void at_end_of_frame(component& c, std::function<void()> fn);
    std::size_t pending_calls() const { return m_scheduler.pending_calls(); }

    // Runs the button's bound operation now, as a click without a gate does;
    // false when the button is gone.
    bool run_button(entity_id button_entity);
    // While set, pointer presses, moves and ray casts reach only this entity
    // and its children: a panel over the screen that nothing under it may
    // answer. clear_modal_root releases it; a panel opened over another
    // keeps modal_root() and gives it back with restore_modal_root.
    void set_modal_root(const entity& root) { m_input.set_modal_root(root.id()); }
    void clear_modal_root() { m_input.set_modal_root(0); }
    entity_id modal_root() const { return m_input.modal_root(); }
    void restore_modal_root(entity_id root) { m_input.set_modal_root(root); }
    bool modal() const { return m_input.modal_root() != 0; }

    // Runs the named operation of the component now, as a button would.
    void call_operation(component& c, std::string_view operation, int arg = 0);
    // Runs fn as one handler: a handler_stop ends it with one log line naming `what`.
    void dispatch(const component* c, std::string_view what, const std::function<void()>& fn);

    // --- platform ---
    // Keeps the latest kept_calls calls; older ones are dropped and counted.
    void record_call(std::string kind, std::string detail);
    const std::deque<platform_call>& calls() const { return m_record.calls(); }
    std::size_t calls_dropped() const { return m_record.dropped(); }
    // Every call recorded so far, kept or dropped.
    std::size_t calls_recorded() const { return m_record.recorded(); }
    static constexpr std::size_t kept_calls = call_record::kept_calls;
    // The system the app runs on; none (the default) records links only.
    void set_host(host* h) { m_host = h; }
    void open_url(const std::string& url);
    void request_quit();
    bool quit_requested() const { return m_quit; }
    // Sounds that began this frame (clip names), for backends and dumps.
    const std::vector<std::string>& sounds_started() const { return m_record.sounds_started(); }
    std::size_t sounds_started_total() const { return m_record.sounds_started_total(); }

    // Called by entity::set_active.
    void note_activated(entity& e);
    void note_structure_changed() { m_entities.note_structure_changed(); }

private:
    // Wakes every new component, applies the destroys that asks for, then starts the survivors.
    void wake_and_start_new();
    void ensure_started(component& c);
    void run_update();
    // Hands a press or a path's entry to each of the entity's components.
    void send_pointer(entity& e, bool down);
    // Runs the frame's clicks, or hands a gated one to its gate's click guard.
    void run_clicks();
    // True while the entity exists and is not marked for destruction.
    bool live(entity_id id) const;
    void fire_due_calls();
    void run_routines();
    void flush_destroys();
    void apply_pending_load();
    void clear_screen_entities();
    // Destroys the entity and its children now, with every call, routine, press and start that names them.
    void destroy_now(entity& e);

    const component_registry& m_registry;
    app_log& m_log;
    pref_store& m_prefs;
    screen_library* m_library = nullptr;

    entity_store m_entities{*this};
    view m_view{m_entities};
    pointer_input m_input{m_entities, m_view};
    scheduler m_scheduler;
    call_record m_record;
    std::vector<component*> m_unstarted;

    std::string m_screen;
    std::string m_pending_load;
    bool m_load_requested = false;
    long m_loads = 0;

    double m_time = 0;
    double m_dt = 1.0 / 60.0;
    long m_frame = 0;

    host* m_host = nullptr;
    bool m_quit = false;
};

}
