/*
 * Draws the world onto a surface, frame by frame. draw first asks update_layer for the still lower
 * part of the board, then paints the remaining entities in draw order, putting the cues after the
 * last dot and particles after their emitters. Pictures are painted once, uploaded and kept in
 * m_cache under a text key that names what they look like. m_clock stamps the pictures a frame
 * uses, so trimming spares them. The scene's drawing goes through in_parts, which limits a redraw
 * to m_parts, and end_parts must close each frame. effect_watch stands apart and starts particle
 * effects when their entities become active.
 */
#include "look/scene_renderer.h"

#include "look/background.h"
#include "look/cues.h"
#include "look/damage.h"
#include "look/hash_mix.h"
#include "look/progress_picture.h"

#include "engine/builtins.h"
#include "engine/world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <typeinfo>

namespace bram::look {

namespace {

// The longest side, in pixels, that a picture is painted with: sprites and cues are clamped to it,
// while a larger track is left to draw_line.
constexpr int max_picture_px = 4096;
// How far past its rectangle a drawing may reach once the surface rounds it to whole pixels.
constexpr float edge_margin = 4;
constexpr auto pulse_hz = static_cast<float>(pulse_clock::beats_per_second);

constexpr colour8 untinted{};

colour8 to_bytes(paint p, float alpha)
{
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {byte(p.r), byte(p.g), byte(p.b), byte(p.a * alpha)};
}

// Where a world point lands in the surface's pixels (origin top-left).
point to_pixels(const world& w, float x, float y)
{
    vec2 s = w.view().world_to_screen({x, y});
    // The view counts y from the bottom, the surface from the top: in a viewport 600 high, a y of
    // 100 becomes 500.
    return {s.x, w.view().viewport().y - s.y};
}

// Four corners of a square or rectangle turned by `angle`, as two triangles.
void push_quad(std::vector<vertex>& v, std::vector<int>& idx, point centre, float hw, float hh, float angle,
    colour8 colour, frect uv)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const float uvs[4][2] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    // The indices count from the vertices already there, so many quads can share one list and go
    // out in one draw call.
    int base = static_cast<int>(v.size());
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0] * c - corners[i][1] * s;
        float y = corners[i][0] * s + corners[i][1] * c;
        v.push_back({{centre.x + x, centre.y + y}, colour, {uvs[i][0], uvs[i][1]}});
    }
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int k : {0, 1, 2, 0, 2, 3})
        idx.push_back(base + k);
}

// The rectangle holding corners `v`.
frect bounds_of(std::span<const vertex> v)
{
    // Reads the first corner at once, so `v` must not be empty; callers check that before they
    // come here.
    float x0 = v[0].at.x, y0 = v[0].at.y, x1 = x0, y1 = y0;
    for (const vertex& c : v) {
        x0 = std::min(x0, c.at.x);
        y0 = std::min(y0, c.at.y);
        x1 = std::max(x1, c.at.x);
        y1 = std::max(y1, c.at.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}

// Whether a drawing in `r` can touch `part`, with the margin added on all sides. A rectangle
// ending at x = 97 reaches a part that begins at 100, since 97 + 4 > 100; one ending at 96 does
// not.
bool scene_renderer::reaches(const frect& r, const pixel_rect& part)
{
    return r.x + r.w + edge_margin > static_cast<float>(part.x0) && r.x - edge_margin < static_cast<float>(part.x1) &&
        r.y + r.h + edge_margin > static_cast<float>(part.y0) && r.y - edge_margin < static_cast<float>(part.y1);
}

// Remembers the part clipped to last, so drawing several things in the same part sets the clip
// once. m_clipped is an index into m_parts and means nothing once m_parts changes; end_parts
// resets both together.
void scene_renderer::clip_to(std::size_t part)
{
    if (m_clipped != part)
        m_surface.clip(&m_parts[part]);
    m_clipped = part;
}

paint chalk_colour(line_material material)
{
    switch (material) {
    case line_material::chalk_yellow:
        return rgb(255, 226, 94);
    case line_material::chalk_pink:
        return rgb(248, 143, 190);
    case line_material::chalk_blue:
        return rgb(112, 184, 250);
    case line_material::chalk_white:
        return rgb(244, 244, 238);
    case line_material::track:
        // The track a shape's dots lie on, the colour of a glyph picture's ink.
        return palette::model;
    case line_material::none:
        break;
    }
    // White leaves a line's own colour as it is, because draw_line and draw_track multiply the
    // two.
    return rgb(255, 255, 255);
}

scene_renderer::scene_renderer(drawing_surface& surface, text_source& text, log_fn log)
    : m_surface(surface), m_text(text), m_log(std::move(log))
{
    // The disc's middle column doubles as the cross-section of a stroke.
    canvas disc(64, 64);
    // The edge lies 30.5 pixels from the middle of a 64 pixel picture, not at its border;
    // draw_entity allows for this when it sizes the disc under a previewed dot.
    disc.fill([](point p) { return (sd_circle(p, {32, 32}, 30.5f)) / 2.2f; }, rgb(255, 255, 255));
    m_disc = m_surface.upload(disc);
    canvas star(64, 64);
    auto tips = star_points({32, 32}, 4, 31, 9, 0);
    star.fill([&](point p) { return sd_polygon(p, tips); }, rgb(255, 255, 255));
    star.fill([](point p) { return sd_circle(p, {32, 32}, 12) + 6; }, rgb(255, 255, 255));
    m_star = m_surface.upload(star);
    canvas plain(8, 8);
    // A distance of -1 everywhere counts as inside, so the whole canvas is filled. Confetti is
    // drawn from this picture.
    plain.fill([](point) { return -1.f; }, rgb(255, 255, 255));
    m_plain = m_surface.upload(plain);
}

scene_renderer::~scene_renderer()
{
    forget_pictures();
}

// Empties the cache and drops the board's layer, and sets the byte count to match. The disc, the
// star and the plain square made by the constructor stay, so drawing can go on and the rest is
// painted anew when needed.
void scene_renderer::forget_pictures()
{
    drop_layer();
    m_cache.clear();
    m_cache_bytes = 0;
}

// Drops what the latest frame did not use. Both draw and draw_ad_panel advance m_clock, so after a
// panel the pictures of the scene before it count as unused.
void scene_renderer::forget_unused_pictures()
{
    std::erase_if(m_cache, [&](const auto& entry) {
        if (entry.second.used == m_clock)
            return false;
        m_cache_bytes -= entry.second.bytes();
        return true;
    });
}

// Uploads a painted canvas and keeps it under `key`. Returns null when the upload fails; nothing
// is kept then, so the next request tries again. The pointer returned belongs to the cache and
// holds until its entry is dropped or replaced.
const scene_renderer::cached* scene_renderer::store(std::string key, const canvas& c, float ink_mid_x)
{
    cached entry;
    entry.texture = m_surface.upload(c);
    if (!entry.texture) {
        m_log("cannot make a texture: " + m_surface.last_error());
        return nullptr;
    }
    entry.width = c.width();
    entry.height = c.height();
    entry.ink_mid_x = ink_mid_x;
    // Stamped before trim_cache runs, which keeps the new entry from being dropped before its
    // pointer is returned.
    entry.used = m_clock;
    m_cache_bytes += entry.bytes();
    // A new key gives an empty slot without a texture. An old one still holds its picture, whose
    // bytes must come off the count before it is overwritten.
    auto& slot = m_cache[std::move(key)];
    if (slot.texture) // painted anew under the same key
        m_cache_bytes -= slot.bytes();
    slot = std::move(entry);
    trim_cache();
    return &slot;
}

void scene_renderer::trim_cache()
{
    if (m_cache_bytes <= m_cache_budget)
        return;
    // Drop the pictures used longest ago until a quarter of the budget is
    // free; what this frame uses stays, even past the budget.
    std::vector<std::pair<std::uint64_t, std::string>> by_age;
    // The keys are copied out first, because entries are erased while the sorted list is walked.
    for (const auto& [k, c] : m_cache)
        if (c.used != m_clock)
            by_age.emplace_back(c.used, k);
    std::sort(by_age.begin(), by_age.end());
    for (const auto& [used, key] : by_age) {
        // Trimming goes below the budget, not just down to it, so that the next new picture does
        // not start it again: a budget of 64 MB is trimmed to 48 MB. Dividing before multiplying
        // keeps the product from overflowing.
        if (m_cache_bytes <= m_cache_budget / 4 * 3)
            break;
        auto it = m_cache.find(key);
        m_cache_bytes -= it->second.bytes();
        m_cache.erase(it);
    }
}

// Finds the picture for a request or makes it. `w` may be null; a progress picture then gets no
// language in its key and is painted by paint_picture like the others.
const scene_renderer::cached* scene_renderer::picture(const picture_request& r, const world* w)
{
    std::string key = picture_key(r);
    // The picture of progress is painted in the interface's language.
    if (r.name.kind == picture_kind::progress && w)
        key += "|" + w->texts().language();
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        return &it->second;
    }
    // insert reports true just the first time a name is seen, so a missing picture is logged once
    // and not in each frame.
    if (r.name.kind == picture_kind::unknown && m_unknown_logged.insert(r.name.arg).second)
        m_log("no picture named '" + r.name.arg + "'; drawn as a marked frame");
    // Painted from the world's record and kept in memory, but not handed to the file cache.
    // Neither the record nor the grid is added to the key here, so a kept picture stays as it is
    // until its entry goes.
    if (r.name.kind == picture_kind::progress && w) {
        const auto& record = w->const_prefs().record();
        return store(std::move(key), paint_progress(record.completions(), record.now(), m_progress_grid, r.width, r.height, m_text,
                                                    &w->texts()),
                     0);
    }
    return from_file_or(std::move(key), [&] { return std::optional<kept_picture>({paint_picture(r, m_text), 0}); });
}

// Gets a picture from the file cache while that is noting, and otherwise, or when it is not found
// there, from `paint`. If `paint` has nothing to show, the result is null and nothing is kept
// under the key.
const scene_renderer::cached* scene_renderer::from_file_or(std::string key, const std::function<std::optional<kept_picture>()>& paint)
{
    std::optional<kept_picture> p;
    const bool noting = m_file_cache && m_file_cache->noting();
    if (noting)
        p = m_file_cache->take(key);
    if (!p)
        p = paint();
    if (!p)
        return nullptr;
    if (!noting)
        return store(std::move(key), p->pixels, p->ink_mid_x);
    // Uploaded before it is noted, because note takes over both the key and the pixels. The key is
    // copied here for the same reason.
    const cached* stored = store(key, p->pixels, p->ink_mid_x);
    m_file_cache->note(std::move(key), std::move(*p));
    return stored;
}

// A line of text in the caption colour, kept by its words and its size in pixels. Null when the
// words leave no ink, as with spaces; callers then draw nothing.
const scene_renderer::cached* scene_renderer::text_line(const std::string& text, int em_px)
{
    std::string key = "text|" + text + "|" + std::to_string(em_px);
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        return &it->second;
    }
    return from_file_or(std::move(key), [&]() -> std::optional<kept_picture> {
        alpha_mask m = m_text.render(text, em_px);
        ink_box ink = find_ink(m);
        if (ink.empty())
            return std::nullopt;
        canvas c(m.width, m.height);
        c.fill_mask(m, 0, 0, palette::caption);
        // The middle of the ink, not of the mask, so that empty columns at the sides do not push
        // the words off centre: ink from column 3 that is 20 wide has its middle at 13.
        return kept_picture{std::move(c), static_cast<float>(ink.left) + static_cast<float>(ink.width()) / 2};
    });
}

// Whether something in the world moves by itself: a previewed dot, a pulse that is on, or a cue
// still bouncing. Inactive entities do not count. Live particles are not looked at here, nor
// whether m_pulse has come to rest.
bool scene_renderer::animating(const world& w) const
{
    const entity_store& store = w.entities();
    for (const entity* e : store.with(component_kind::sprite))
        if (auto* s = e->get<sprite_renderer>(); s->enabled && s->picture.kind == picture_kind::dot
            && dot_look_for(s->tint.a) == dot_look::previewed && e->active_in_hierarchy())
            return true;
    for (const entity* e : store.with(component_kind::pulse))
        if (e->get<bram::pulse>()->on && e->active_in_hierarchy())
            return true;
    for (const entity* e : store.with(component_kind::cue))
        if (e->get<move_cue>()->bounce > 0 && e->active_in_hierarchy())
            return true;
    return false;
}

void scene_renderer::draw_background(const world& w)
{
    // A soft sky at the top fading to warm paper at the bottom: bands of rows
    // of one colour, filled without blending. No picture of the window's size
    // is kept, and a clipped redraw fills only its own part.
    vec2 vp = w.view().viewport();
    const int width = std::max(1, static_cast<int>(vp.x));
    const int height = std::max(1, static_cast<int>(vp.y));
    // The bands depend on the size alone, so they are worked out again just when it changes.
    if (m_background_w != width || m_background_h != height) {
        m_background_w = width;
        m_background_h = height;
        m_bands.clear();
        for (int y = 0; y < height; ++y) {
            // A height of one row would divide by zero, so it takes the colour of the top.
            float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.f;
            const std::array<int, 3> at = background_at(t);
            std::array<std::uint8_t, 3> c;
            for (std::size_t k = 0; k < 3; ++k)
                c[k] = static_cast<std::uint8_t>(at[k]);
            // Neighbouring rows of the same colour grow one band: if rows 0 to 4 agree, a single
            // fill five rows high covers them.
            if (!m_bands.empty() && m_bands.back().colour == c)
                ++m_bands.back().rows;
            else
                m_bands.push_back({y, 1, c});
        }
    }
    for (const band& b : m_bands) {
        const frect r{0, static_cast<float>(b.y), static_cast<float>(width), static_cast<float>(b.rows)};
        in_parts(r, [&] { m_surface.fill(r, {b.colour[0], b.colour[1], b.colour[2], 255}, false); });
    }
}

void scene_renderer::draw(const world& w, const particle_system& fx, std::span<const pixel_rect> parts)
{
    ++m_clock;
    // update_layer below draws into the layer through the same methods, and those drawings must
    // not be cut to the parts of the window; `parts` is set after it.
    m_parts = {};
    // Pixels per world unit, measured along x: if x = 0 lands at 400 and x = 1 at 480, it is 80.
    const float ppu = w.view().world_to_screen({1, 0}).x - w.view().world_to_screen({0, 0}).x;
    // Without a positive scale nothing can be placed or sized, so just the background is drawn.
    if (ppu <= 0) {
        m_parts = parts;
        draw_background(w);
        end_parts();
        return;
    }
    const auto& order = w.entities().draw_order();
    const std::vector<next_cue> cues = next_cues(w);
    // Set before anything is painted, because draw_entity reads them, also when update_layer calls
    // it. With a lift of 0 nothing moves, whichever id is compared.
    m_bouncing = 0;
    m_lift = 0;
    for (const next_cue& c : cues)
        if (c.bounce > 0) {
            m_bouncing = c.dot;
            m_lift = bounce_lift(c.bounce, c.dot_size);
        }
    // Particles belong to the layer of what emits them: each drawn right
    // after its emitter, so what is drawn later (the board, the buttons)
    // covers them, and an effect set off over the board lies on it. Those of
    // an emitter no longer there come last.
    std::set<entity_id> emitting;
    for (const particle& p : fx.particles())
        emitting.insert(p.emitter);
    // Here order.size() stands for none found. As a limit it holds nothing back, and as a place
    // for the cues it is not reached by the loop below.
    std::size_t first_emitter = order.size();
    std::size_t last_dot = order.size();
    std::set<entity_id> drawn_emitters;
    const entity_store& store = w.entities();
    for (const entity* e : store.with(component_kind::particles))
        if (emitting.count(e->id())) {
            first_emitter = std::min(first_emitter, store.order_index(*e));
            drawn_emitters.insert(e->id());
        }
    // The last active dot or cue mark in draw order: the lists are in draw order.
    for (component_kind k : {component_kind::sprite, component_kind::cue_mark}) {
        // Each list is walked from its end, so the first match is that kind's last in draw order.
        const auto& list = store.with(k);
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            const entity& e = **it;
            const std::size_t i = store.order_index(e);
            // What comes earlier in this list cannot beat the place already found: with a dot at
            // 12, a cue mark at 9 ends the search.
            if (last_dot != order.size() && i <= last_dot)
                break;
            // Sprites must be enabled dots to count; for a cue mark `s` is null and being active
            // is enough.
            const auto* s = k == component_kind::sprite ? e.get<sprite_renderer>() : nullptr;
            if ((!s || (s->enabled && s->picture.kind == picture_kind::dot)) && e.active_in_hierarchy()) {
                last_dot = i;
                break;
            }
        }
    }
    // The board's still picture may not reach the cues or live particles,
    // which are drawn among the entities: then the frame is drawn whole.
    std::size_t layer_limit = last_dot;
    if (fx.alive())
        layer_limit = std::min(layer_limit, first_emitter);
    // How many entities from the start of the draw order the layer already shows; 0 means there is
    // no layer to use. It does not go past the limit, so an emitter with live particles and the
    // last dot are still met by the loop below.
    const std::size_t layered = update_layer(w, ppu, layer_limit);
    // The layer is painted whole; what follows only where the frame is drawn.
    m_parts = parts;
    // The layer has the background painted in, so the background is drawn separately just when
    // there is no layer.
    if (layered > 0)
        in_parts({0, 0, static_cast<float>(m_layer_w), static_cast<float>(m_layer_h)},
            [&] { m_surface.draw(*m_layer, nullptr, untinted); });
    else
        draw_background(w);
    // Starts after the entities in the layer: if it covers the first 8, drawing goes on with index
    // 8.
    for (std::size_t i = layered; i < order.size(); ++i) {
        if (order[i]->active_in_hierarchy())
            draw_entity(w, *order[i], ppu);
        if (i == last_dot)
            draw_cues(w, ppu, cues);
        // Asked even when the emitter is inactive, so particles already in the air are still
        // drawn.
        if (drawn_emitters.count(order[i]->id()))
            draw_particles(w, fx, ppu, [id = order[i]->id()](const particle& p) { return p.emitter == id; });
    }
    if (drawn_emitters.size() < emitting.size())
        draw_particles(w, fx, ppu, [&](const particle& p) { return !drawn_emitters.count(p.emitter); });
    end_parts();
}

// Lifts the clip, if one was set, and forgets the parts. m_parts refers to the caller's memory and
// must not outlive the draw call, and drawings made outside a frame must find the surface
// unclipped.
void scene_renderer::end_parts()
{
    if (m_clipped != no_part)
        m_surface.clip(nullptr);
    m_clipped = no_part;
    m_parts = {};
}

// Draws a track as one kept picture and returns true, or returns false and has drawn nothing;
// draw_entity then falls back to draw_line. This is for lines of the track material with at least
// two points and one colour and width all along.
bool scene_renderer::draw_track(const world& w, const line_renderer& l, vec3 pos, float ppu)
{
    // A shape's track never moves: painted once as one picture it has none
    // of the faint seams that the pieces of a live chalk line leave.
    if (l.material != line_material::track || l.positions.size() < 2 || !one_look(l))
        return false;
    std::vector<point> px;
    px.reserve(l.positions.size());
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (vec3 p : l.positions) {
        if (!l.world_space) {
            p.x += pos.x;
            p.y += pos.y;
        }
        point q = to_pixels(w, p.x, p.y);
        px.push_back({q.x, q.y});
        left = std::min(left, q.x);
        top = std::min(top, q.y);
        right = std::max(right, q.x);
        bottom = std::max(bottom, q.y);
    }
    const vec2 vp = w.view().viewport();
    // Half the width in pixels, at least 0.5 so that a thin track stays visible, and held to the
    // widest half allowed for this window: a width of 0.1 at 80 pixels a unit gives 4.
    const float half = std::min(widest_line_half(vp.x, vp.y, px.size()), std::max(0.5f, l.start_width * ppu / 2));
    // The corner is a whole pixel, with room for half the stroke and 2 pixels more: left 100.3 and
    // half 4 give floor(94.3) = 94. The picture then lands on the pixel grid and is not blurred.
    const float x0 = std::floor(left - half - 2);
    const float y0 = std::floor(top - half - 2);
    const int width = static_cast<int>(std::ceil(right + half + 2 - x0));
    const int height = static_cast<int>(std::ceil(bottom + half + 2 - y0));
    if (width > max_picture_px || height > max_picture_px)
        return false;
    // Points now count from the picture's own corner, so the hash below does not hold where on the
    // screen the track lies.
    for (point& q : px)
        q = q - point{x0, y0};
    const paint chalk = chalk_colour(l.material);
    // The colour is painted into the picture, so it goes into the key and the picture is drawn
    // untinted.
    const paint colour{chalk.r * l.start_color.r, chalk.g * l.start_color.g, chalk.b * l.start_color.b, l.start_color.a};
    std::uint64_t h = mix(mix(mix(mix_start, px.data(), px.size() * sizeof(point)), half), colour);
    std::string key = "track|" + std::to_string(h) + "|" + std::to_string(width) + "x" + std::to_string(height);
    const cached* pic = nullptr;
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        pic = &it->second;
    } else {
        pic = store(std::move(key), paint_polyline(width, height, px, half, colour), 0);
    }
    // The upload failed; the line can still be drawn live.
    if (!pic)
        return false;
    const frect dst{x0, y0, static_cast<float>(width), static_cast<float>(height)};
    in_parts(dst, [&] { m_surface.draw(*pic->texture, &dst, untinted); });
    return true;
}

// Draws the ring round the next dot and, where there is a way to go, the arrow. The ring takes the
// same lift as the dot in draw_entity, so the two hop together; the arrow stays where it is.
void scene_renderer::draw_cues(const world& w, float ppu, const std::vector<next_cue>& cues)
{
    for (const next_cue& cue : cues) {
        const float lift = cue.dot == m_bouncing ? m_lift : 0;
        const point at = to_pixels(w, cue.at.x, cue.at.y + lift);
        const float ring_px = cue.ring * ppu;
        // After a press that missed, the ring flashes: larger and brighter while the dot hops.
        const float flash = cue.bounce > 0 ? lift / std::max(1e-3f, bounce_lift_most(cue.dot_size)) : 0;
        // At rest a ring_px of 50 gives a picture 80 pixels wide, at the top of the hop 104. Each
        // size is a picture of its own in the cache.
        const int ring_side = std::clamp(static_cast<int>(std::lround(ring_px * 1.6f * (1 + 0.3f * flash))), 2, max_picture_px);
        if (const cached* ring = cue_picture(cue_part::ring, ring_side)) {
            const float side = static_cast<float>(ring->width);
            const frect dst{at.x - side / 2, at.y - side / 2, side, side};
            in_parts(dst, [&] { m_surface.draw(*ring->texture, &dst, untinted); });
            if (flash > 0 && m_disc) {
                // The ring is drawn a second time over itself, more opaque the higher the dot is:
                // half way up with an alpha of 80.
                const std::uint8_t glow = static_cast<std::uint8_t>(std::lround(160 * flash));
                in_parts(dst, [&] { m_surface.draw(*ring->texture, &dst, {255, 255, 255, glow}); });
            }
        }
        if (!cue.has_way)
            continue;
        const int arrow_side = std::clamp(static_cast<int>(std::lround(cue.arrow_side * ppu)), 2, max_picture_px);
        if (const cached* arrow = cue_picture(cue_part::arrow, arrow_side)) {
            const float side = static_cast<float>(arrow->width);
            const point centre = to_pixels(w, cue.arrow_at.x, cue.arrow_at.y);
            const frect dst{centre.x - side / 2, centre.y - side / 2, side, side};
            // World y points up, the screen's down.
            const double degrees = -std::atan2(cue.way.y, cue.way.x) * 180.0 / std::numbers::pi;
            // Turned, the picture stays within the circle round its rectangle.
            const float reach = std::hypot(dst.w, dst.h) / 2;
            const frect turned{centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
            // The clip test uses the circle's square and not dst, or a part touched just by a
            // turned corner would miss it.
            in_parts(turned, [&] { m_surface.draw_turned(*arrow->texture, dst, degrees); });
        }
    }
}

const scene_renderer::cached* scene_renderer::cue_picture(cue_part part, int side)
{
    std::string key = "cue|" + std::to_string(static_cast<int>(part)) + "|" + std::to_string(side);
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        return &it->second;
    }
    return store(std::move(key), paint_cue(part, side), 0);
}

// Draws the components of one entity in their own order, all at the same place. It is called for
// the frame and for the layer alike.
void scene_renderer::draw_entity(const world& w, const entity& e, float ppu)
{
    const vec3 pos = e.world_position();
    // The next dot hops after a press that missed it.
    const float lift = e.id() == m_bouncing ? m_lift : 0;
    const point at = to_pixels(w, pos.x, pos.y + lift);
    const auto* beat = e.get<bram::pulse>();
    // Swells by up to a tenth. It follows phase_time and not the world's time, so it slows down
    // and stands still together with the previewed dots.
    const float swell = beat && beat->on
        ? 0.1f * (0.5f + 0.5f * std::sin(2 * std::numbers::pi_v<float> * pulse_hz * static_cast<float>(m_pulse.phase_time(w.time()))))
        : 0;
    for (const auto& comp : e.components()) {
        // The engine's drawing components are leaf classes: comparing types is cheaper than casting.
        const component& held = *comp;
        const std::type_info& type = typeid(held);
        if (type == typeid(sprite_renderer)) {
            const auto* s = static_cast<const sprite_renderer*>(comp.get());
            if (!s->enabled || s->picture.empty())
                continue;
            picture_request r;
            r.name = s->picture;
            const bool is_dot = r.name.kind == picture_kind::dot;
            if (s->tint.a == 0)
                continue; // a hidden dot, or any picture faded out
            // For a dot the alpha is also a signal: it chooses which look is painted.
            if (is_dot)
                r.look = dot_look_for(s->tint.a);
            if (r.name.kind == picture_kind::button)
                if (auto* b = e.get<button>())
                    r.label = b->label;
            // A negative size is taken as its positive one, and the picture has at least one
            // pixel: 0.5 units at 80 pixels a unit are 40.
            r.width = std::clamp(static_cast<int>(std::lround(std::fabs(s->size.x) * ppu)), 1, max_picture_px);
            r.height = std::clamp(static_cast<int>(std::lround(std::fabs(s->size.y) * ppu)), 1, max_picture_px);
            const cached* pic = picture(r, &w);
            if (!pic)
                continue;
            float scale = 1 + swell;
            std::uint8_t alpha = s->tint.a;
            if (is_dot && r.look == dot_look::previewed) {
                // The way ahead breathes gently, the nearest dot most.
                const auto t = static_cast<float>(m_pulse.phase_time(w.time()));
                float phase = 0.5f + 0.5f * std::sin(2 * std::numbers::pi_v<float> * pulse_hz * t);
                // Takes the place of the swell above and does not add to it. The strength follows
                // the alpha: at the widest, an alpha of 100 gives 1.12 and one of 50 gives 1.06.
                scale = 1 + 0.12f * (static_cast<float>(s->tint.a) / 100.f) * phase;
                // An opaque white base, so that the faint orange reads the same on the model and off it.
                if (m_disc) {
                    // Half the side of the square for the disc. The disc fills just 30.5 of the 32
                    // pixels from its middle, so the square is made larger to match: for a picture
                    // of 100 pixels at scale 1 it is 48.3, and the disc seen has a radius of 46.
                    float base = static_cast<float>(std::min(pic->width, pic->height)) * scale * 0.46f / (30.5f / 32.f);
                    const frect under{at.x - base, at.y - base, 2 * base, 2 * base};
                    in_parts(under, [&] { m_surface.draw(*m_disc, &under, untinted); });
                }
            }
            // The kept picture is stretched while it breathes, so one picture serves all steps of
            // the swell.
            float dw = static_cast<float>(pic->width) * scale;
            float dh = static_cast<float>(pic->height) * scale;
            const frect dst{at.x - dw / 2, at.y - dh / 2, dw, dh};
            in_parts(dst, [&] { m_surface.draw(*pic->texture, &dst, {s->tint.r, s->tint.g, s->tint.b, alpha}); });
        } else if (type == typeid(mesh_renderer)) {
            const auto* m = static_cast<const mesh_renderer*>(comp.get());
            if (!m->enabled || m->text.empty() || m->height <= 0)
                continue;
            int em = std::clamp(static_cast<int>(std::lround(m->height * ppu)), 4, 1024);
            const cached* t = text_line(m->text, em);
            if (!t)
                continue;
            // Across, the middle of the ink lies on the entity; up and down, the middle of the
            // picture does.
            const frect dst{at.x - t->ink_mid_x, at.y - static_cast<float>(t->height) / 2, static_cast<float>(t->width),
                static_cast<float>(t->height)};
            in_parts(dst, [&] { m_surface.draw(*t->texture, &dst, untinted); });
        } else if (type == typeid(line_renderer)) {
            const auto* l = static_cast<const line_renderer*>(comp.get());
            if (!l->enabled || l->positions.empty() || !m_disc)
                continue;
            // The track picture is tried first; a line it refuses is drawn from dabs and bands.
            if (draw_track(w, *l, pos, ppu))
                continue;
            draw_line(w, *l, pos, ppu, 0);
        }
    }
}

// `l` must have at least one point. With `from` above 0 the line has to be drawn already up to the
// point before it; update_layer uses this to add the new end of a growing line.
void scene_renderer::draw_line(const world& w, const line_renderer& l, vec3 pos, float ppu, std::size_t from)
{
    // Each point a round dab, each stretch between points a band cut from the
    // dab's middle column: a stroke with round caps and joints. From a later
    // point on, only that point's dabs and bands are drawn (the part before
    // is drawn already; the line has one colour and width then).
    const paint chalk = chalk_colour(l.material);
    const std::size_t n = l.positions.size();
    // The point before the first new one is worked out too, because the band to the new point
    // starts there: from = 5 reads points 4 and up but draws from 5.
    const std::size_t first = from > 0 ? from - 1 : 0;
    // The distance run so far along the line, which blends colour and width by length and not by
    // number of points. It stays 0 for a later start, so the start colour and width are used.
    std::vector<float> along(n, 0.f);
    if (from == 0)
        for (std::size_t i = 1; i < n; ++i) {
            float dx = l.positions[i].x - l.positions[i - 1].x;
            float dy = l.positions[i].y - l.positions[i - 1].y;
            along[i] = along[i - 1] + std::sqrt(dx * dx + dy * dy);
        }
    const float total = along.back();
    std::vector<vertex> verts;
    std::vector<int> idx;
    // At most a dab and a band for each point: 8 corners and 12 indices.
    verts.reserve((n - first) * 8);
    idx.reserve((n - first) * 12);
    std::vector<point> px(n);
    std::vector<float> half(n);
    std::vector<colour8> colour(n);
    const vec2 vp = w.view().viewport();
    const float widest = widest_line_half(vp.x, vp.y, n);
    for (std::size_t i = first; i < n; ++i) {
        float t = total > 0 ? along[i] / total : 0.f;
        vec3 p = l.positions[i];
        if (!l.world_space) {
            p.x += pos.x;
            p.y += pos.y;
        }
        px[i] = to_pixels(w, p.x, p.y);
        // With widths from 0.2 to 0.1, half way along at 80 pixels a unit, this is 0.15 * 80 / 2 =
        // 6.
        half[i] = std::min(widest, std::max(0.5f, (l.start_width + (l.end_width - l.start_width) * t) * ppu / 2));
        paint c{chalk.r * (l.start_color.r + (l.end_color.r - l.start_color.r) * t),
            chalk.g * (l.start_color.g + (l.end_color.g - l.start_color.g) * t),
            chalk.b * (l.start_color.b + (l.end_color.b - l.start_color.b) * t),
            l.start_color.a + (l.end_color.a - l.start_color.a) * t};
        colour[i] = to_bytes(c, 1.f);
    }
    for (std::size_t i = first; i < n; ++i) {
        // A point less than half a pixel from the one before, both across and down, adds nothing
        // to see. Skipping it also keeps `len` below at 0.5 or more, so the division is sound.
        bool repeat = i > 0 && std::fabs(px[i].x - px[i - 1].x) < 0.5f && std::fabs(px[i].y - px[i - 1].y) < 0.5f;
        // This point was needed for its place in pixels; its dab is drawn already.
        if (i < from)
            continue;
        if (!repeat)
            push_quad(verts, idx, px[i], half[i], half[i], 0, colour[i], {0, 0, 1, 1});
        if (i == 0 || repeat)
            continue;
        float dx = px[i].x - px[i - 1].x;
        float dy = px[i].y - px[i - 1].y;
        float len = std::sqrt(dx * dx + dy * dy);
        // A vector of length 1 at right angles to the stretch: for dx = 3 and dy = 4 it is (-0.8,
        // 0.6). Half a width to each side along it gives the corners of the band.
        float nx = -dy / len;
        float ny = dx / len;
        int base = static_cast<int>(verts.size());
        // Both ends read the texture's middle column from top to bottom across the stroke, so the
        // band has the same soft edges as the dabs it joins.
        verts.push_back({{px[i - 1].x + nx * half[i - 1], px[i - 1].y + ny * half[i - 1]}, colour[i - 1], {0.5f, 0}});
        verts.push_back({{px[i - 1].x - nx * half[i - 1], px[i - 1].y - ny * half[i - 1]}, colour[i - 1], {0.5f, 1}});
        verts.push_back({{px[i].x - nx * half[i], px[i].y - ny * half[i]}, colour[i], {0.5f, 1}});
        verts.push_back({{px[i].x + nx * half[i], px[i].y + ny * half[i]}, colour[i], {0.5f, 0}});
        for (int k : {0, 1, 2, 0, 2, 3})
            idx.push_back(base + k);
    }
    // Happens when the added points all repeat the one before; bounds_of needs at least one
    // corner.
    if (verts.empty())
        return;
    in_parts(bounds_of(verts), [&] { m_surface.draw_triangles(*m_disc, verts, idx); });
}

void scene_renderer::draw_particles(const world& w, const particle_system& fx, float ppu,
                                    const std::function<bool(const particle&)>& which)
{
    if (!fx.alive())
        return;
    // Two lists because the two shapes use different textures, and a draw call takes one.
    std::vector<vertex> stars, confetti;
    std::vector<int> star_idx, confetti_idx;
    for (const particle& p : fx.particles()) {
        if (!which(p))
            continue;
        float fade = p.fade();
        if (fade <= 0)
            continue;
        point at = to_pixels(w, p.position.x, p.position.y);
        float half = p.size * ppu / 2;
        if (p.shape == particle_shape::star) {
            // Stars shrink as they fade: at a fade of 0.5 they have 0.8 of their size.
            float grow = 0.6f + 0.4f * fade;
            push_quad(stars, star_idx, at, half * grow, half * grow, p.angle, to_bytes(p.colour, fade), {0, 0, 1, 1});
        } else {
            // A paper strip turning over as it falls.
            float flip = 0.25f + 0.75f * std::fabs(std::cos(p.angle * 1.7f));
            push_quad(confetti, confetti_idx, at, half, half * 0.5f * flip, p.angle, to_bytes(p.colour, fade),
                {0.25f, 0.25f, 0.5f, 0.5f});
        }
    }
    // Confetti goes first, so the stars of the same call lie over it.
    if (!confetti.empty())
        in_parts(bounds_of(confetti), [&] { m_surface.draw_triangles(*m_plain, confetti, confetti_idx); });
    if (!stars.empty())
        in_parts(bounds_of(stars), [&] { m_surface.draw_triangles(*m_star, stars, star_idx); });
}

// Paints the panel, its card and its close button straight onto the surface, without in_parts, so
// no clip may be left over from a frame. Card and button are kept by size like other pictures; one
// that cannot be uploaded is left out and the rest is still drawn.
void scene_renderer::draw_ad_panel(const ad_panel_layout& l, const std::string& ad_unit)
{
    ++m_clock;
    const panel_rect& p = l.panel;
    m_surface.fill({p.x, p.y, p.width, p.height}, {34, 40, 62, 245}, true);

    // A card in the middle says what this is; the ad unit in small type under it.
    const int card_w = std::max(2, static_cast<int>(p.width * 0.56f));
    const int card_h = std::max(2, static_cast<int>(p.height * 0.46f));
    const std::string key = "adcard|" + std::to_string(card_w) + "x" + std::to_string(card_h) + "|" + ad_unit;
    const cached* card = nullptr;
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        card = &it->second;
    } else {
        canvas c(card_w, card_h);
        const float w = static_cast<float>(card_w);
        const float h = static_cast<float>(card_h);
        c.fill([&](point q) { return sd_round_box(q, {w / 2, h / 2}, {w / 2, h / 2}, std::min(w, h) * 0.08f); },
            rgb(255, 255, 255));
        paint_text_fitted(c, m_text, "Advertisement", {w / 2, h * 0.42f}, w * 0.8f, h * 0.26f, rgb(62, 72, 98),
            text_fit::line);
        paint_text_fitted(c, m_text, ad_unit, {w / 2, h * 0.72f}, w * 0.85f, h * 0.09f, rgb(120, 130, 150),
            text_fit::line);
        card = store(key, c, 0);
    }
    if (card) {
        const frect dst{p.x + (p.width - static_cast<float>(card->width)) / 2,
            p.y + (p.height - static_cast<float>(card->height)) / 2, static_cast<float>(card->width),
            static_cast<float>(card->height)};
        m_surface.draw(*card->texture, &dst, untinted);
    }

    // The close button: a white disc with a cross, large enough for a small finger.
    const panel_rect& b = l.close_button;
    // The shorter side of the button's rectangle, so the disc stays round: 60 by 48 gives a
    // picture of 48 pixels, centred in the rectangle.
    const int side = std::max(2, static_cast<int>(std::lround(std::min(b.width, b.height))));
    const std::string close_key = "adclose|" + std::to_string(side);
    const cached* close = nullptr;
    if (auto it = m_cache.find(close_key); it != m_cache.end()) {
        it->second.used = m_clock;
        close = &it->second;
    } else {
        canvas c(side, side);
        const float s = static_cast<float>(side);
        const point mid{s / 2, s / 2};
        c.fill([&](point q) { return sd_circle(q, mid, s * 0.48f); }, rgb(255, 255, 255));
        const float arm = s * 0.2f;
        c.fill(
            [&](point q) {
                // The smaller of two distances joins the two strokes into one cross.
                return std::min(sd_segment(q, mid + point{-arm, -arm}, mid + point{arm, arm}, s * 0.055f),
                    sd_segment(q, mid + point{-arm, arm}, mid + point{arm, -arm}, s * 0.055f));
            },
            rgb(62, 72, 98));
        close = store(close_key, c, 0);
    }
    if (close) {
        const frect dst{b.x + (b.width - static_cast<float>(side)) / 2, b.y + (b.height - static_cast<float>(side)) / 2,
            static_cast<float>(side), static_cast<float>(side)};
        m_surface.draw(*close->texture, &dst, untinted);
    }
}

// Starts an effect once when its entity becomes active, by comparing the active ids with those of
// the last call. An entity found inactive in one update and active again later starts its effect
// anew.
void effect_watch::update(const world& w, particle_system& fx)
{
    // Runs every frame: no allocation once the lists have grown.
    m_now.clear();
    for (const entity* e : w.entities().with(component_kind::particles)) {
        if (!e->active_in_hierarchy())
            continue;
        const auto* effect = e->get<particle_effect>();
        if (!effect)
            continue;
        m_now.push_back(e->id());
        // binary_search needs m_active in order, which the sort at the end of the last call
        // provides.
        if (!std::binary_search(m_active.begin(), m_active.end(), e->id())) {
            vec3 p = e->world_position();
            // The number made from id and frame differs between entities set off in the same
            // frame: id 3 in frame 100 gives 23857.
            fx.spawn(effect->effect, {p.x, p.y}, e->id() * 7919u + static_cast<std::uint32_t>(w.frame()), e->id());
        }
    }
    std::sort(m_now.begin(), m_now.end());
    // Today's list becomes the one to compare with next time, and the old one keeps its memory to
    // be filled again.
    std::swap(m_active, m_now);
}

}
