#pragma once
// The view: the viewport in pixels and the main camera's mapping between
// screen pixels and world units. Without a camera the view is 10 units high,
// centred on the origin, seen from z = -10.
#include "engine/geometry.h"

namespace bram {

class entity;
class entity_store;

class view {
public:
    explicit view(const entity_store& store) : m_store(store) {}

    // False (and nothing changes) for a size that is not positive or is the current one.
    bool set_viewport(float width, float height);
    // The viewport in pixels (1600 x 1000 until set).
    vec2 viewport() const { return m_viewport; }

    // The first active entity in draw order with a camera component.
    entity* main_camera() const;
    // The world point of a screen point (its z added to the camera's) through the main camera.
    vec3 screen_to_world(vec3 screen) const;
    // The same through the given camera entity (its camera component, or the defaults).
    vec3 screen_to_world(const entity& camera_entity, vec3 screen) const;
    // The screen point of a world point through the main camera.
    vec2 world_to_screen(vec2 world_point) const;
    // The world point under a screen point, on the camera's plane.
    vec2 world_point(vec2 screen) const;

    // Places every edge-anchored entity its inset from the left or right edge
    // of the main camera's view, then lays out every tile grid for the view.
    void apply_anchors() const;

private:
    const entity_store& m_store;
    vec2 m_viewport{1600, 1000};
};

}
