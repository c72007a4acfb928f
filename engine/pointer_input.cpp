/*
 * Turns a frame's pointer samples into presses, path entries and clicks on the store's colliders.
 * begin_frame must come before deliver, which replays the same samples from the position the
 * pointer had earlier; clicks then gather until take_clicks. Targets are noted by id and resolved
 * again before each send, since a callback may change or destroy entities. Pressed buttons are
 * held as raw pointers, so forget must be called for an entity before it is gone.
 */
#include "engine/pointer_input.h"

#include "engine/builtins.h"
#include "engine/entity_store.h"
#include "engine/view.h"

#include <algorithm>

namespace bram {

namespace {

const touch_collider* live_collider(const entity& e)
{
    if (!e.active_in_hierarchy() || e.destroy_requested())
        return nullptr;
    auto* c = e.get<touch_collider>();
    return (c && c->enabled) ? c : nullptr;
}

}

void pointer_input::begin_frame(const frame_input& input)
{
    // Kept before the samples move the pointer, because deliver starts its path here.
    m_path_start = m_pointer.screen;
    m_pointer.went_down = false;
    m_pointer.went_up = false;
    // A down and an up in one frame set both flags, while held follows the later of the two.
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
}

void pointer_input::deliver(const std::vector<pointer_sample>& samples, const sender& send)
{
    // deliver_one moves the position sample by sample, so the frame's final one is saved here and
    // put back at the end.
    vec2 saved = m_pointer.screen;
    m_pointer.screen = m_path_start;
    for (const auto& s : samples)
        deliver_one(s, send);
    m_pointer.screen = saved;
}

std::vector<pointer_input::click> pointer_input::take_clicks()
{
    auto clicks = std::move(m_clicks);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    m_clicks.clear();
    return clicks;
}

void pointer_input::clear_presses()
{
    m_pressed_buttons.clear();
    m_clicks.clear();
}

void pointer_input::forget(const entity& e)
{
    std::erase(m_pressed_buttons, &e);
    if (e.id() == m_modal_root)
        m_modal_root = 0;
    std::erase_if(m_clicks, [&](const click& c) { return c.first == e.id(); });
}

const touch_collider* pointer_input::reachable_collider(const entity& e) const
{
    auto* c = live_collider(e);
    if (!c || m_modal_root == 0)
        return c;
    // A modal panel that is gone or hidden holds nothing back: input never gets stuck.
    const entity* root = m_store.resolve({m_modal_root});
    if (!root || !root->active_in_hierarchy() || root->destroy_requested())
        return c;
    // The entity answers if it is the modal root itself or lies below it at any depth.
    for (const entity* at = &e; at; at = at->parent())
        if (at->id() == m_modal_root)
            return c;
    return nullptr;
}

entity* pointer_input::ray_cast(vec2 screen) const
{
    vec2 p = m_view.world_point(screen);
    const auto& order = m_store.with(component_kind::collider);
    // Walked from the back, so the last collider in the store's order counts as topmost.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto* c = reachable_collider(**it); c && c->contains(p))
            return *it;
    return nullptr;
}

void pointer_input::deliver_one(const pointer_sample& s, const sender& send)
{
    vec2 from = m_view.world_point(m_pointer.screen);
    vec2 to = m_view.world_point(s.screen);

    if (s.kind == pointer_event::down) {
        // A press does not travel: the finger lands where it lands.
        m_pointer.screen = s.screen;
        // A press goes to every reachable collider under the point, not just the topmost. They are
        // gathered first because a send may change the store's list.
        std::vector<entity_id> hits;
        for (auto* e : m_store.with(component_kind::collider))
            if (auto* c = reachable_collider(*e); c && c->contains(to))
                hits.push_back(e->id());
        m_pressed_buttons.clear();
        for (auto id : hits) {
            entity* e = m_store.resolve({id});
            // An earlier send may have destroyed, hidden or blocked this one.
            if (!e || !reachable_collider(*e))
                continue;
            // Noted before the send, so that forget can still remove the button if its own handler
            // destroys it.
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
        for (auto* e : m_store.with(component_kind::collider)) {
            auto* c = e->get<touch_collider>();
            float t = c->entry_along(from, to);
            if (t >= 0)
                entered.emplace_back(t, e->id());
        }
        // Colliders entered at the same point of the path keep the store's order.
        std::stable_sort(entered.begin(), entered.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [t, id] : entered) {
            entity* e = m_store.resolve({id});
            if (e && reachable_collider(*e))
                send(*e, false);
        }
    }
    m_pointer.screen = s.screen;

    if (s.kind == pointer_event::up) {
        // Destroyed buttons have already left m_pressed_buttons.
        for (auto* b : m_pressed_buttons) {
            // A click needs the release inside a button that was pressed and is still reachable;
            // sliding off it and letting go gives none.
            auto* c = reachable_collider(*b);
            if (c && c->contains(to))
                if (auto* btn = b->get<button>())
                    m_clicks.emplace_back(b->id(), btn);
        }
        m_pressed_buttons.clear();
    }
}

}
