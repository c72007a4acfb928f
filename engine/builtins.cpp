/*
 * Answers the geometric questions about touch colliders and registers the engine's components.
 * Each test takes the collider's centre afresh from its entity's world position and works in x and
 * y only, so a moved entity needs no update here and depth plays no part. The shape decides
 * whether size or radius counts.
 */
#include "engine/builtins.h"

#include "engine/component_registry.h"
#include "engine/entity.h"
#include "engine/tile_grid.h"

#include <algorithm>
#include <cmath>

namespace bram {

namespace {

vec2 centre_of(const component& c)
{
    vec3 p = c.owner().world_position();
    return {p.x, p.y};
}

}

bool touch_collider::contains(vec2 point) const
{
    vec2 c = centre_of(*this);
    float dx = point.x - c.x;
    float dy = point.y - c.y;
    if (shape == collider_shape::box)
        return std::fabs(dx) <= size.x / 2 && std::fabs(dy) <= size.y / 2;
    // Compares squares, which spares a square root; as with the box, a point exactly on the edge
    // is inside.
    return dx * dx + dy * dy <= radius * radius;
}

float touch_collider::entry_along(vec2 a, vec2 b) const
{
    // A segment that starts inside has nothing to enter. The circle case below also relies on this
    // when it takes the smaller root.
    if (contains(a))
        return -1;
    vec2 c = centre_of(*this);
    float dx = b.x - a.x;
    float dy = b.y - a.y;
    if (shape == collider_shape::box) {
        // Slab test against the box.
        float t0 = 0;
        // t0 and t1 bound the part of the segment inside the slabs tried so far. For a 2 by 2 box
        // at the origin and a segment from (-3, 0) to (1, 0), x gives 0.5 to 1 and y sets no
        // limit, so the result is 0.5.
        float t1 = 1;
        float lo[2] = {c.x - size.x / 2, c.y - size.y / 2};
        float hi[2] = {c.x + size.x / 2, c.y + size.y / 2};
        float o[2] = {a.x, a.y};
        float d[2] = {dx, dy};
        for (int i = 0; i < 2; ++i) {
            // A segment parallel to this slab would divide by zero: it either misses the box
            // altogether or leaves the interval as it is.
            if (d[i] == 0) {
                if (o[i] < lo[i] || o[i] > hi[i])
                    return -1;
                continue;
            }
            float ta = (lo[i] - o[i]) / d[i];
            float tb = (hi[i] - o[i]) / d[i];
            // Moving towards smaller coordinates meets the high side first, so the two are swapped
            // to keep ta as the entry.
            if (ta > tb)
                std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1)
                return -1;
        }
        return t0;
    }
    // Circle: smallest t in [0, 1] with |a + t d - c| = r.
    float fx = a.x - c.x;
    float fy = a.y - c.y;
    float qa = dx * dx + dy * dy;
    // A segment of no length, such as a pointer at rest, would divide by zero below.
    if (qa == 0)
        return -1;
    float qb = 2 * (fx * dx + fy * dy);
    float qc = fx * fx + fy * fy - radius * radius;
    float disc = qb * qb - 4 * qa * qc;
    if (disc < 0)
        return -1;
    // The smaller root is the entry, the larger the exit. Radius 1 at the origin with the segment
    // from (-3, 0) to (1, 0) gives qa 16, qb -24, qc 8 and disc 64, so t = (24 - 8) / 32 = 0.5.
    float t = (-qb - std::sqrt(disc)) / (2 * qa);
    return (t >= 0 && t <= 1) ? t : -1;
}

void touch_collider::bounds(float out[4]) const
{
    vec2 c = centre_of(*this);
    float hx = shape == collider_shape::box ? size.x / 2 : radius;
    float hy = shape == collider_shape::box ? size.y / 2 : radius;
    out[0] = c.x - hx;
    out[1] = c.y - hy;
    out[2] = c.x + hx;
    out[3] = c.y + hy;
}

void register_builtin_components(component_registry& registry)
{
    registry.add<sprite_renderer>();
    registry.add<mesh_renderer>();
    registry.add<touch_collider>();
    registry.add<audio_source>();
    registry.add<button>();
    // camera, particle_effect, edge_anchor and cue_mark declare no type_name, so their class names
    // are given here.
    registry.add<camera>("camera");
    registry.add<line_renderer>();
    registry.add<particle_effect>("particle_effect");
    registry.add<edge_anchor>("edge_anchor");
    registry.add<tile_grid>("tile_grid");
    registry.add<move_cue>();
    registry.add<pulse>();
    registry.add<cue_mark>("cue_mark");
}

}
