// The world's camera and input: the viewport, screen and world points, ray casts and the pointer's delivery.
#include "platform/engine/world.h"

#include "platform/engine/builtins.h"
#include "platform/engine/handler_stop.h"

#include <algorithm>
#include <cmath>

namespace bram {

// --- camera and input ---

void world::set_viewport(float width, float height)
{
    // Zero and negative sizes are ignored, which keeps the later divisions by the viewport
    // meaningful. An unchanged size skips the anchor pass.
    if (width > 0 && height > 0 && (width != m_viewport.x || height != m_viewport.y)) {
        m_viewport = {width, height};
        apply_anchors();
    }
}

void world::apply_anchors()
{
    // These stand in when there is no active camera: a view 10 units high, centred on x 0.
    float height = 10;
    float cam_x = 0;
    if (auto* e = main_camera()) {
        height = e->get<camera>()->height;
        cam_x = e->world_position().x;
    }
    // With height 10 and a viewport of 1600 by 800 the half width is 10.
    float half_width = height * m_viewport.x / m_viewport.y / 2;
    for (auto* e : draw_order()) {
        auto* a = e->get<edge_anchor>();
        if (!a)
            continue;
        // Every edge other than "right" counts as left. With half width 10, camera x 0 and inset
        // 1, right gives 9 and left gives -9.
        float x = a->edge == "right" ? cam_x + half_width - a->inset : cam_x - half_width + a->inset;
        // The target is a world x, so the parent's is subtracted: 9 under a parent at 4 becomes
        // local 5. Draw order visits parents first, so an anchored parent has already been placed.
        float parent_x = e->parent() ? e->parent()->world_position().x : 0;
        e->local_position.x = x - parent_x;
    }
}

entity* world::main_camera() const
{
    // With several active cameras the first in draw order is used.
    for (auto* e : draw_order())
        if (e->active_in_hierarchy() && e->get<camera>())
            return e;
    return nullptr;
}

vec3 world::screen_to_world(vec3 s) const
{
    if (auto* e = main_camera())
        return screen_to_world(*e, s);
    // Without a camera the view is 10 units high, centred on the origin, and seen from z -10;
    // world_to_screen uses the same defaults.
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
    // With an 800 by 400 viewport and a camera of height 10 at (2, 1), width is 20, so screen
    // (600, 100) becomes 2 + 0.25 * 20 = 7 and 1 - 0.25 * 10 = -1.5.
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
    // This is the inverse of screen_to_world: in an 800 by 400 viewport with a camera of height 10
    // at (2, 1), world (7, -1.5) goes back to (600, 100).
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
    // While a modal panel is showing, the walk up the parents lets through the panel itself and
    // its descendants.
    for (const entity* at = &e; at; at = at->parent())
        if (at->id() == m_modal_root)
            return c;
    return nullptr;
}

entity* world::ray_cast(vec2 screen) const
{
    vec2 p = to2(screen_to_world({screen.x, screen.y, 0}));
    const auto& order = draw_order();
    // Going backwards through draw order finds the entity drawn last, the topmost one, first.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (auto* c = reachable_collider(**it); c && c->contains(p))
            return *it;
    return nullptr;
}

void world::deliver_pointer(const pointer_sample& s)
{
    // Both ends are converted before any handler runs, so a handler that moves the camera does not
    // shift the rest of this sample.
    vec2 from = to2(screen_to_world({m_pointer.screen.x, m_pointer.screen.y, 0}));
    vec2 to = to2(screen_to_world({s.screen.x, s.screen.y, 0}));
    auto send = [this](entity& e, bool down) {
        entity_id id = e.id();
        // Copy the list: a handler may add components.
        std::vector<component*> comps;
        for (const auto& c : e.components())
            comps.push_back(c.get());
        for (auto* c : comps) {
            // The entity is looked up again before each component, so the copied pointers are not
            // used once it is gone.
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
        // Ids are gathered before anything is sent, since handlers may change the draw order being
        // walked. Unlike ray_cast, a press goes to every reachable collider under the point, not
        // just the topmost.
        std::vector<entity_id> hits;
        for (auto* e : draw_order())
            if (auto* c = reachable_collider(*e); c && c->contains(to))
                hits.push_back(e->id());
        m_pressed_buttons.clear();
        for (auto id : hits) {
            entity* e = resolve({id});
            // An earlier handler of the same press may have hidden this collider or opened a modal
            // panel, so reachability is asked again.
            if (!e || !reachable_collider(*e))
                continue;
            // The button is remembered before its own handlers run; the release compares against
            // this list.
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
            // A negative t means that the path does not enter the collider.
            if (t >= 0)
                entered.emplace_back(t, e->id());
        }
        // Sorting by t gives path order, 0.2 before 0.7; being stable, it keeps draw order for
        // equal values.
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
            // A click needs press and release on the same button, still reachable: dragging off
            // before letting go gives none. It is queued in m_clicks, not run here.
            auto* c = reachable_collider(*b);
            if (c && c->contains(to))
                if (auto* btn = b->get<button>())
                    m_clicks.emplace_back(b->id(), btn);
        }
        m_pressed_buttons.clear();
    }
}

}
