#pragma once
// The world: runs the frame over its parts in a fixed order and loads
// screens by name. It hands out its parts, and callers ask the part they
// mean: entities() (the entity store: entities, lookups, deferred destroys),
// view() (viewport and camera maths), input() (presses, paths, clicks, the
// modal root), scheduler() (delayed calls and end-of-frame routines) and
// calls() (the call record: platform calls and sounds). What stays here adds
// a rule of the world's own: making entities and components, screen loads,
// the frame, handlers, and the platform calls that also reach the host.
#include "engine/call_record.h"
#include "engine/component_registry.h"
#include "engine/entity.h"
#include "engine/entity_store.h"
#include "engine/handler_stop.h"
#include "engine/host.h"
#include "engine/input.h"
#include "engine/interface_texts.h"
#include "engine/log.h"
#include "engine/pointer_input.h"
#include "engine/pref_store.h"
#include "engine/scheduler.h"
#include "engine/view.h"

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

    // --- parts ---
    // The entities, their lookups and the destroys queued for the end of the frame.
    entity_store& entities() { return m_entities; }
    const entity_store& entities() const { return m_entities; }
    // The viewport and the main camera's mapping between screen and world.
    bram::view& view() { return m_view; }
    const bram::view& view() const { return m_view; }
    // The pointer and keys of this frame, ray casts and the modal root.
    pointer_input& input() { return m_input; }
    const pointer_input& input() const { return m_input; }
    // Delayed calls and end-of-frame routines.
    bram::scheduler& scheduler() { return m_scheduler; }
    const bram::scheduler& scheduler() const { return m_scheduler; }
    // The platform calls and the sounds begun each frame.
    call_record& calls() { return m_record; }
    const call_record& calls() const { return m_record; }
    // The interface's language and texts (interface_texts.h).
    interface_texts& texts() { return m_texts; }
    const interface_texts& texts() const { return m_texts; }
    // Changes the interface's language and shows the screen's texts in it.
    void set_language(std::string language);

    // --- entities ---
    // A new active entity at the end of the parent's children (or of the
    // roots); its audio sources start at the end of the frame.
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
    // A copy of the template entity with its components and children, under the parent.
    entity& instantiate(const entity& templ, entity* parent);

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

    // --- time and the frame loop ---
    double time() const { return m_time; }
    long frame() const { return m_frame; }
    double dt() const { return m_dt; }
    void set_dt(double dt) { m_dt = dt; }
    // The viewport in pixels, used by cameras to map screen to world; a new
    // size places the edge-anchored entities again.
    void set_viewport(float width, float height);

    // Runs one frame: per-frame steps, pointer events, button clicks, due
    // delayed calls, end-of-frame routines, destroys, then a requested load.
    void step(const frame_input& input);

    // Runs the button's bound operation now, as a click without a gate does;
    // false when the button is gone.
    bool run_button(entity_id button_entity);

    // Runs the named operation of the component now, as a button would.
    void call_operation(component& c, std::string_view operation, int arg = 0);
    // Runs fn as one handler: a handler_stop ends it with one log line naming `what`.
    void dispatch(const component* c, std::string_view what, const std::function<void()>& fn);

    // --- platform ---
    // The system the app runs on; none (the default) records links only.
    void set_host(host* h) { m_host = h; }
    // Records the link and hands it to the host.
    void open_url(const std::string& url);
    // The host could not open the link, at once or found out later: one log
    // line and a record ("open_url_failed"); a note on screen may show it.
    void link_failed(const std::string& url, const std::string& why);
    // Links the host could not open so far.
    int link_failures() const { return m_link_failures; }
    // Records the quit and raises quit_requested.
    void request_quit();
    bool quit_requested() const { return m_quit; }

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
    bram::view m_view{m_entities};
    pointer_input m_input{m_entities, m_view};
    bram::scheduler m_scheduler;
    call_record m_record;
    interface_texts m_texts;
    std::vector<component*> m_unstarted;

    std::string m_screen;
    std::string m_pending_load;
    bool m_load_requested = false;
    long m_loads = 0;

    double m_time = 0;
    double m_dt = 1.0 / 60.0;
    long m_frame = 0;

    host* m_host = nullptr;
    int m_link_failures = 0;
    bool m_quit = false;
};

}
