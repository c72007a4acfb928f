/*
 * Maps viewport pixels to world units and back through the main camera, and places what depends on
 * the view's width. The camera fixes the visible height and the viewport's aspect ratio gives the
 * width, so a wider window shows more at the sides. set_viewport only stores the size; the caller
 * must then run apply_anchors to move anchored entities and grids.
 */
#include "engine/view.h"

#include "engine/builtins.h"
#include "engine/entity_store.h"
#include "engine/tile_grid.h"

namespace bram {

namespace {
constexpr float default_height = 10;
}

bool view::set_viewport(float width, float height)
{
    // Written as a negation so that NaN is refused too. A zero size must not get in, because the
    // mappings divide by both sides.
    if (!(width > 0 && height > 0) || (width == m_viewport.x && height == m_viewport.y))
        return false;
    m_viewport = {width, height};
    return true;
}

entity* view::main_camera() const
{
    for (auto* e : m_store.with(component_kind::camera))
        if (e->active_in_hierarchy())
            return e;
    return nullptr;
}

vec3 view::screen_to_world(vec3 s) const
{
    if (auto* e = main_camera())
        return screen_to_world(*e, s);
    float height = default_height;
    // At 1600 by 1000 a height of 10 gives a width of 16, so pixel (400, 500) maps to (-4, 0).
    float width = height * m_viewport.x / m_viewport.y;
    return {(s.x / m_viewport.x - 0.5f) * width, (s.y / m_viewport.y - 0.5f) * height, -10 + s.z};
}

vec3 view::screen_to_world(const entity& e, vec3 s) const
{
    vec3 cam = e.world_position();
    float height = default_height;
    // The given entity need not have a camera component, hence the test and the default height.
    if (auto* c = e.get<camera>())
        height = c->height;
    float width = height * m_viewport.x / m_viewport.y;
    return {cam.x + (s.x / m_viewport.x - 0.5f) * width, cam.y + (s.y / m_viewport.y - 0.5f) * height, cam.z + s.z};
}

// The inverse of screen_to_world in x and y; both must use the same camera and the same default
// height, or points would not map back to where they came from.
vec2 view::world_to_screen(vec2 p) const
{
    vec3 cam{0, 0, -10};
    float height = default_height;
    if (auto* e = main_camera()) {
        cam = e->world_position();
        height = e->get<camera>()->height;
    }
    float width = height * m_viewport.x / m_viewport.y;
    return {((p.x - cam.x) / width + 0.5f) * m_viewport.x, ((p.y - cam.y) / height + 0.5f) * m_viewport.y};
}

vec2 view::world_point(vec2 screen) const
{
    vec3 p = screen_to_world({screen.x, screen.y, 0});
    return {p.x, p.y};
}

// Changes only x. With a half width of 8, the camera at 0 and an inset of 1, a right anchor lands
// at 7 and a left one at -7.
void view::apply_anchors() const
{
    float height = default_height;
    float cam_x = 0;
    if (auto* e = main_camera()) {
        height = e->get<camera>()->height;
        cam_x = e->world_position().x;
    }
    float half_width = height * m_viewport.x / m_viewport.y / 2;
    for (auto* e : m_store.draw_order()) {
        auto* a = e->get<edge_anchor>();
        if (!a)
            continue;
        float x = a->edge == anchor_edge::right ? cam_x + half_width - a->inset : cam_x - half_width + a->inset;
        // Anchors are worked out in world units, so the parent's position is taken off to get the
        // local one.
        float parent_x = e->parent() ? e->parent()->world_position().x : 0;
        e->local_position.x = x - parent_x;
    }
    // Grids fill what the edge columns leave; a grid's tiles may be anchored ones' neighbours.
    for (auto* e : m_store.draw_order())
        if (auto* g = e->get<tile_grid>())
            g->lay_out(cam_x, half_width);
}

}
