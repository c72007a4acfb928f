#pragma once
// The pointer and keys as the world sees them: the state the per-frame steps
// read, the delivery of presses and paths to the colliders they touch, the
// buttons pressed and clicked, and the modal root that keeps input to one panel.
#include "engine/fields.h"
#include "engine/input.h"

#include <functional>
#include <utility>
#include <vector>

namespace bram {

class button;
class entity;
class entity_store;
class touch_collider;
class view;

class pointer_input {
public:
    // Hands one entity a press (true) or the path's entry into it (false).
    using sender = std::function<void(entity& e, bool down)>;
    // A button pressed and released inside it, with its entity.
    using click = std::pair<entity_id, button*>;

    pointer_input(const entity_store& store, const view& v) : m_store(store), m_view(v) {}

    // Takes the frame's samples into the state the per-frame steps read.
    void begin_frame(const frame_input& input);
    // Delivers the frame's samples along the path from where the pointer was
    // before begin_frame; the state read afterwards is begin_frame's.
    void deliver(const std::vector<pointer_sample>& samples, const sender& send);
    // The clicks gathered by deliver since the last take.
    std::vector<click> take_clicks();
    // Forgets presses and clicks: a new screen's buttons start unpressed.
    void clear_presses();
    // Forgets everything that names the entity as it is destroyed.
    void forget(const entity& e);

    // The pointer as of this frame's samples.
    const pointer_state& pointer() const { return m_pointer; }
    // True in the frame the back key went down.
    bool back_key_down() const { return m_back_key; }
    // The multi-touch setting the screens ask for (on by default).
    bool multi_touch() const { return m_multi_touch; }
    void set_multi_touch(bool on) { m_multi_touch = on; }

    // The topmost reachable, switched-on collider under the screen point.
    entity* ray_cast(vec2 screen) const;

    // While set, pointer presses, moves and ray casts reach only this entity
    // and its children: a panel over the screen that nothing under it may
    // answer. A panel opened over another keeps modal_root() and gives it
    // back with set_modal_root.
    void set_modal_root(entity_id root) { m_modal_root = root; }
    // Releases the modal root: input reaches every entity again.
    void clear_modal_root() { m_modal_root = 0; }
    entity_id modal_root() const { return m_modal_root; }
    // True while a modal root is set.
    bool modal() const { return m_modal_root != 0; }

private:
    void deliver_one(const pointer_sample& s, const sender& send);
    // The entity's collider when it is live and the modal root, if any, lets it answer.
    const touch_collider* reachable_collider(const entity& e) const;

    const entity_store& m_store;
    const view& m_view;
    pointer_state m_pointer;
    vec2 m_path_start;
    bool m_back_key = false;
    bool m_multi_touch = true;
    std::vector<entity*> m_pressed_buttons;
    std::vector<click> m_clicks;
    entity_id m_modal_root = 0;
};

}
