#pragma once
// The engine's own components: the parts that pictures, touches, sound and
// lines are made of. The logic switches and tints them; the backends draw
// and play them.
#include "engine/component.h"
#include "engine/component_kind.h"
#include "engine/geometry.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

class component_registry;

// The closed sets of words that screen files give the engine's components.
// Each is read once, when the field is set, and written back as the same word.

// A touch collider's shape.
enum class collider_shape { circle, box };
inline constexpr std::string_view collider_shape_words[] = {"circle", "box"};
constexpr std::span<const std::string_view> field_words(collider_shape) { return collider_shape_words; }

// The side of the screen an edge_anchor keeps its entity at.
enum class anchor_edge { left, right };
inline constexpr std::string_view anchor_edge_words[] = {"left", "right"};
constexpr std::span<const std::string_view> field_words(anchor_edge) { return anchor_edge_words; }

// A line's material: none, one of the four chalks, or the track under a
// shape's dots.
enum class line_material { none, chalk_white, chalk_yellow, chalk_pink, chalk_blue, track };
inline constexpr std::string_view line_material_words[] = {
    "", "chalk_white", "chalk_yellow", "chalk_pink", "chalk_blue", "track"};
constexpr std::span<const std::string_view> field_words(line_material) { return line_material_words; }

// The ranges of the number fields that screen files give these components
// (engine/fields.h). The screens are laid out for a view 10 world units tall.

// Pictures and colliders: at most ten views across; the backends bound a
// picture's pixels as well, and a collider that large takes every touch.
inline constexpr field_range extent_range{0, 100};
// A caption at most as tall as the view.
inline constexpr field_range text_height_range{0, 10};
// Full volume at most: more would only clip.
inline constexpr field_range volume_range{0, 1};
// A tenth of the laid-out view to ten times it; none would divide by nothing.
inline constexpr field_range camera_height_range{1, 100};
// A line at most as wide as the view is tall.
inline constexpr field_range line_width_range{0, 10};
// A line's points within a hundred views of the middle, and at most 4096 of
// them (ten times the longest line shipped): they bound the work of drawing it.
inline constexpr field_range line_points_range{-1000, 1000, 4096};
// A bounce is a moment's answer to a touch, never a lasting animation.
inline constexpr field_range bounce_range{0, 2};
// A colour's parts and its opacity are fractions.
inline constexpr field_range colour_range{0, 1};
// Within ten views of the window's edge.
inline constexpr field_range inset_range{-100, 100};
// A direction: only its angle counts, so a unit's length either way is plenty.
inline constexpr field_range way_range{-1, 1};

// A picture with a tint. `picture` names an authored picture ("dot",
// "glyph:A", "button:home"); size is in world units.
class sprite_renderer : public component {
public:
    static constexpr component_kind kind = component_kind::sprite;
    static constexpr std::string_view type_name = "sprite_renderer";
    picture_name picture; // read from its name ("dot", "glyph:A", ...) when the screen loads
    rgba tint;
    vec2 size{1, 1};
    bool enabled = true;
    void visit_fields(field_visitor& v) override
    {
        v("picture", picture);
        v("tint", tint);
        v("size", size, extent_range);
        v("enabled", enabled);
    }
};

// A text caption drawn as a mesh.
class mesh_renderer : public component {
public:
    static constexpr component_kind kind = component_kind::mesh;
    static constexpr std::string_view type_name = "mesh_renderer";
    std::string text;
    float height = 1;
    bool enabled = true;
    // The msgid the text was translated from and the text then shown, so a
    // change of language translates again and a text set since is noticed.
    std::string source_text;
    std::string shown_text;
    void visit_fields(field_visitor& v) override
    {
        v("text", text);
        v("height", height, text_height_range);
        v("enabled", enabled);
    }
};

// A touch collider: a circle of `radius` or a box of `size`, centred on the
// entity. Switched-off colliders take no pointer events.
class touch_collider : public component {
public:
    static constexpr component_kind kind = component_kind::collider;
    static constexpr std::string_view type_name = "touch_collider";
    collider_shape shape = collider_shape::circle;
    float radius = 0.5f;
    vec2 size{1, 1};
    bool enabled = true;
    // Whether the world point lies inside, ignoring `enabled`.
    bool contains(vec2 point) const;
    // The entry parameter t in [0, 1] at which the segment a->b enters the
    // collider from outside, or a negative value when it does not.
    float entry_along(vec2 a, vec2 b) const;
    // Bounds as min x, min y, max x, max y in world units.
    void bounds(float out[4]) const;
    void visit_fields(field_visitor& v) override
    {
        v("shape", shape);
        v("radius", radius, extent_range);
        v("size", size, extent_range);
        v("enabled", enabled);
    }
};

// A sound source. It plays its clip when its entity becomes active, if it
// is switched on then; switching it off silences it.
class audio_source : public component {
public:
    static constexpr std::string_view type_name = "audio_source";
    std::string clip;
    bool enabled = true;
    bool loop = false;
    float volume = 1;
    void visit_fields(field_visitor& v) override
    {
        v("clip", clip);
        v("enabled", enabled);
        v("loop", loop);
        v("volume", volume, volume_range);
    }
};

// A button: a click (press and release inside its collider) runs one
// operation of one component of the target entity, with an optional int.
// A button with a `gate` hands its click to the gate entity's click_guard,
// which runs the operation later, or never.
class button : public component {
public:
    static constexpr component_kind kind = component_kind::button;
    static constexpr std::string_view type_name = "button";
    entity_handle target;
    entity_handle gate;
    std::string component_class;
    std::string operation;
    bool has_arg = false;
    int arg = 0;
    std::string label; // the picture or text the button shows
    void visit_fields(field_visitor& v) override
    {
        v("target", target);
        v("component", component_class);
        v("operation", operation);
        v("has_arg", has_arg);
        v("arg", arg);
        v("label", label);
        v("gate", gate);
    }
};

// A component that stands before buttons: a click on a button whose `gate`
// names this component's entity comes here instead of running. The guard
// calls world::run_button when (and if) the operation may run.
class click_guard : public component {
public:
    virtual void hold_click(entity_id button_entity) = 0;
};

// A camera looking along +z; it shows `height` world units from bottom to
// top, the width following the screen's aspect.
class camera : public component {
public:
    static constexpr component_kind kind = component_kind::camera;
    float height = 10;
    void visit_fields(field_visitor& v) override { v("height", height, camera_height_range); }
};

// A line through world positions with colours, widths and a material.
class line_renderer : public component {
public:
    static constexpr component_kind kind = component_kind::line;
    static constexpr std::string_view type_name = "line_renderer";
    std::vector<vec3> positions;
    colorf start_color;
    colorf end_color;
    float start_width = 0.1f;
    float end_width = 0.1f;
    bool world_space = true;
    line_material material = line_material::none;
    bool enabled = true;
    // Sets the number of positions, keeping the first ones and filling new ones at zero.
    void set_position_count(int count) { positions.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }
    void visit_fields(field_visitor& v) override
    {
        v("positions", positions, line_points_range);
        v("start_color", start_color, colour_range);
        v("end_color", end_color, colour_range);
        v("start_width", start_width, line_width_range);
        v("end_width", end_width, line_width_range);
        v("world_space", world_space);
        v("material", material);
        v("enabled", enabled);
    }
};

// A particle effect that plays when its entity becomes active.
class particle_effect : public component {
public:
    static constexpr component_kind kind = component_kind::particles;
    std::string effect = "sparkle";
    void visit_fields(field_visitor& v) override { v("effect", effect); }
};

// Keeps its entity at a fixed distance from one side of the screen, so
// buttons stay at the edges of any window from 4:3 to 21:9. `edge` is
// left or right; `inset` is the distance in world units from that edge
// to the entity's centre. The world applies it whenever the viewport changes.
class edge_anchor : public component {
public:
    anchor_edge edge = anchor_edge::left;
    float inset = 1;
    void visit_fields(field_visitor& v) override
    {
        v("edge", edge);
        v("inset", inset, inset_range);
    }
};

// The cue of the next move on a glyph screen, which the tracing sets and the
// look draws: a ring round `dot` with an arrow along `way`, and while
// `bounce` runs that dot bounces and the ring flashes. Drawing only.
class move_cue : public component {
public:
    static constexpr component_kind kind = component_kind::cue;
    static constexpr std::string_view type_name = "move_cue";
    entity_handle dot; // none: no cue
    vec2 way{0, 0};    // a unit vector the finger goes on in; zero: no arrow
    float bounce = 0;  // seconds of the bounce still to run
    void visit_fields(field_visitor& v) override
    {
        v("dot", dot);
        v("way", way);
        v("bounce", bounce, bounce_range);
    }
};

// Draws its entity's pictures swelling and shrinking gently while `on`, to
// draw the eye to a button. Drawing only: the touch area stays as it is.
class pulse : public component {
public:
    static constexpr component_kind kind = component_kind::pulse;
    static constexpr std::string_view type_name = "pulse";
    bool on = false;
    void visit_fields(field_visitor& v) override { v("on", on); }
};

// The cue of where a stroke starts and the way it goes, drawn as the
// next-dot cue's ring and arrow at its entity while the entity is active.
class cue_mark : public component {
public:
    static constexpr component_kind kind = component_kind::cue_mark;
    vec2 way{1, 0};    // the way the stroke goes from its start; need not be of unit length
    float size = 0.5f; // the measure of the ring, world units, as a dot's size
    void visit_fields(field_visitor& v) override
    {
        v("way", way, way_range);
        v("size", size, extent_range);
    }
};

// Registers the engine's own components under their class names.
void register_builtin_components(component_registry& registry);

}
