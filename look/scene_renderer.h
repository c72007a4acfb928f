#pragma once
// Draws the world onto a drawing surface: the background, then every active
// entity in draw order (sprites as painted pictures, captions as text,
// chalk lines as round-capped strokes), the next-dot cue over the dots, and
// the particles after the last entity that emits them.
#include "engine/fields.h"
#include "look/cues.h"
#include "look/effects.h"
#include "look/pictures.h"
#include "look/pictures_cache.h"
#include "look/pulse.h"
#include "look/progress_picture.h"
#include "look/surface.h"
#include "system/ads/ad_panel.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <unordered_map>

namespace bram {
class world;
class entity;
class line_renderer;
enum class line_material;
struct rgba;
struct vec2;
struct vec3;
}

namespace bram::look {

// The colour of a line's material; white for none.
paint chalk_colour(line_material material);

class scene_renderer {
public:
    using log_fn = std::function<void(const std::string&)>;
    scene_renderer(drawing_surface& surface, text_source& text, log_fn log);
    ~scene_renderer();
    scene_renderer(const scene_renderer&) = delete;
    scene_renderer& operator=(const scene_renderer&) = delete;

    // Draws one frame onto the surface's target, sized as the world's viewport;
    // given `parts` (apart from each other), only inside them: each drawing is
    // handed to the surface once for each part it reaches, clipped to it.
    void draw(const world& w, const particle_system& fx, std::span<const pixel_rect> parts = {});
    // Whether the screen has something that moves by itself (previewed dots pulse).
    bool animating(const world& w) const;
    // The pulse of the previewed dots: awake, slowing or at rest.
    pulse_clock& pulse() { return m_pulse; }
    const pulse_clock& pulse() const { return m_pulse; }
    // An ad's panel over the whole window, with its close button; the
    // layout is in pixels from the top left.
    void draw_ad_panel(const ad_panel_layout& layout, const std::string& ad_unit);
    // Drops every painted picture, as after a change of window size.
    void forget_pictures();
    // Drops the painted pictures the last frame did not draw (after a new screen's first frame).
    void forget_unused_pictures();
    std::size_t cached_pictures() const { return m_cache.size(); }
    // The painted pictures' pixels are kept within this many bytes (what one frame draws may go over).
    void set_cache_budget(std::size_t bytes) { m_cache_budget = bytes; }
    // The glyphs the picture of progress shows; none until given.
    void set_progress_grid(progress_grid grid) { m_progress_grid = std::move(grid); }
    std::size_t cached_bytes() const { return m_cache_bytes; }
    // The first frame's pictures are taken from this file cache when it holds them, and noted for it (null: none).
    void keep_pictures_in(picture_file_cache* file) { m_file_cache = file; }
    // Off: the board's lines are drawn afresh every frame (to compare with the layer).
    void use_layer(bool on) { m_use_layer = on; }

private:
    struct cached {
        std::unique_ptr<surface_picture> texture;
        int width = 0;
        int height = 0;
        float ink_mid_x = 0; // text only: the middle of the ink across
        std::uint64_t used = 0;
        std::size_t bytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4; }
    };
    // A picture painted once and kept; the picture of progress is painted from w's record.
    const cached* picture(const picture_request& r, const world* w = nullptr);
    const cached* text_line(const std::string& text, int em_px);
    const cached* store(std::string key, const canvas& c, float ink_mid_x);
    // The picture from the file cache when it holds it, else as `paint` makes it (none: nothing to draw).
    const cached* from_file_or(std::string key, const std::function<std::optional<kept_picture>()>& paint);
    void trim_cache();
    // The background's bands, those that reach into the parts being drawn.
    void draw_background(const world& w);
    void draw_entity(const world& w, const entity& e, float ppu);
    void draw_particles(const world& w, const particle_system& fx, float ppu,
                        const std::function<bool(const particle&)>& which);
    // A line, or from point `from` on only its new part.
    void draw_line(const world& w, const line_renderer& l, vec3 pos, float ppu, std::size_t from);
    // Brings the board's layer up to date: everything in draw order up to the
    // last line, painted once into a picture of the window's size, so that a
    // frame costs what changed and not what is on the board. Returns how many
    // entities of the draw order the layer holds; 0 when there is no layer,
    // or when it would have to hold more than the first `limit` entities.
    std::size_t update_layer(const world& w, float ppu, std::size_t limit);
    void drop_layer();
    void draw_cues(const world& w, float ppu, const std::vector<next_cue>& cues);
    // Draws a line of the "track" material as one cached picture; false when it is not one.
    bool draw_track(const world& w, const line_renderer& l, vec3 pos, float ppu);
    const cached* cue_picture(cue_part part, int side);
    // Hands a drawing that stays within `bounds` to the surface: once, or
    // without parts once under each part it reaches, clipped to that part. A
    // drawing that reaches none is never made.
    template <typename Draw> void in_parts(const frect& bounds, Draw&& draw)
    {
        if (m_parts.empty()) {
            draw();
            return;
        }
        for (std::size_t i = 0; i < m_parts.size(); ++i)
            if (reaches(bounds, m_parts[i])) {
                clip_to(i);
                draw();
            }
    }
    // Whether a drawing within `r` may touch `part` once the surface rounds
    // it to whole pixels (or turns it within the circle round it).
    static bool reaches(const frect& r, const pixel_rect& part);
    void clip_to(std::size_t part);
    // The frame's parts are drawn: the surface draws everywhere again.
    void end_parts();

    drawing_surface& m_surface;
    text_source& m_text;
    log_fn m_log;
    std::unordered_map<std::string, cached> m_cache;
    picture_file_cache* m_file_cache = nullptr;
    std::size_t m_cache_bytes = 0;
    std::size_t m_cache_budget = std::size_t{16} << 20;
    std::set<std::string> m_unknown_logged;
    progress_grid m_progress_grid;
    std::uint64_t m_clock = 0;
    pulse_clock m_pulse;
    static constexpr std::size_t no_part = static_cast<std::size_t>(-1);
    std::span<const pixel_rect> m_parts; // of the frame being drawn; none: all of it
    std::size_t m_clipped = no_part;     // the part the surface is clipped to
    entity_id m_bouncing = 0; // the cued dot that hops this frame
    float m_lift = 0;         // and how high, world units
    std::unique_ptr<surface_picture> m_disc;  // strokes and caps
    std::unique_ptr<surface_picture> m_star;  // sparkles
    std::unique_ptr<surface_picture> m_plain; // confetti
    struct band {
        int y = 0;
        int rows = 0;
        std::array<std::uint8_t, 3> colour{};
    };
    std::vector<band> m_bands; // the background's rows of one colour
    struct layer_line {
        entity_id id = 0;
        std::uint64_t look = 0; // colour, width, material, place
        std::size_t points = 0;
        vec3 last;
        bool operator==(const layer_line&) const = default;
    };
    bool m_use_layer = true;
    std::unique_ptr<surface_picture> m_layer;
    int m_layer_w = 0;
    int m_layer_h = 0;
    std::uint64_t m_layer_base = 0; // what is under and between the lines
    std::vector<layer_line> m_layer_lines;
    // How the layer stood when its lines were last compared one by one.
    std::uint64_t m_layer_layout = 0;  // the entity store's layout_changes()
    std::uint64_t m_layer_mark = 0;    // its lines_reached_since mark
    std::size_t m_layer_end = 0;       // the draw order's entities the layer holds
    bool m_layer_local = false;        // a line drawn relative to its entity, whose place is not tracked
    std::vector<entity_id> m_reached;
    static layer_line layer_line_of(const entity& e, const line_renderer& l);
    int m_background_w = 0;
    int m_background_h = 0;
};

// Starts the effect of every particle_effect entity that became active
// since the last look.
class effect_watch {
public:
    void update(const world& w, particle_system& fx);

private:
    std::vector<entity_id> m_active; // sorted
    std::vector<entity_id> m_now;
};

}
