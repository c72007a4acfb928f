/*
 * Draws a world through an SDL renderer. draw() goes through the entities in draw order, starting
 * from a still picture of the first ones when update_layer() gives one, and puts the cues after
 * the last dot and the particles after the last emitter. Pictures, text lines, tracks and cue
 * parts are painted on a canvas, uploaded as textures and kept in m_cache under a key made from
 * what they show. m_clock steps with each draw and marks which entries are in use. effect_watch
 * turns particle effects that become active into bursts.
 */
#include "backends/sdl/renderer.h"

#include "backends/sdl/damage.h"
#include "backends/sdl/hash_mix.h"
#include "look/cues.h"
#include "look/progress_picture.h"

#include "engine/builtins.h"
#include "engine/world.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace bram::sdl {

namespace {

// The largest side of a sprite, cue or track picture. At four bytes a pixel a full square of this
// side takes 64 MiB.
constexpr int max_picture_px = 4096;
constexpr float pulse_hz = 1.4f;

// RGBA32 means the byte order R, G, B, A on any machine, matching the canvas's four bytes a pixel.
// The caller owns the texture and has to check for null.
SDL_Texture* make_texture(SDL_Renderer* r, const look::canvas& c)
{
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, c.width(), c.height());
    if (!t)
        return nullptr;
    SDL_UpdateTexture(t, nullptr, c.pixels().data(), c.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Color to_sdl(look::paint p, float alpha)
{
    // Clamped before scaling, so 1.2 gives 255 instead of wrapping round in the byte; 0.5 gives
    // 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return {byte(p.r), byte(p.g), byte(p.b), byte(p.a * alpha)};
}

// Where a world point lands in the renderer's pixels (origin top-left).
SDL_FPoint to_pixels(const world& w, float x, float y)
{
    // The view counts y from the bottom and the renderer from the top: in a viewport 600 high, a
    // screen y of 500 lands at 100.
    vec2 s = w.view().world_to_screen({x, y});
    return {s.x, w.view().viewport().y - s.y};
}

// Four corners of a square or rectangle turned by `angle`, as two triangles.
void push_quad(std::vector<SDL_Vertex>& v, std::vector<int>& idx, SDL_FPoint centre, float hw, float hh, float angle,
    SDL_Color colour, SDL_FRect uv)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    const float uvs[4][2] = {{uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
    // Indices are offset by the vertices already there, so many quads share one list and go out in
    // one call: the second quad's corners are 4 to 7.
    int base = static_cast<int>(v.size());
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0] * c - corners[i][1] * s;
        float y = corners[i][0] * s + corners[i][1] * c;
        v.push_back({{centre.x + x, centre.y + y}, colour, {uvs[i][0], uvs[i][1]}});
    }
    for (int k : {0, 1, 2, 0, 2, 3})
        idx.push_back(base + k);
}

}

// Lines multiply this colour by their own, so the white given for no material leaves the line's
// colours as they are.
look::paint chalk_colour(line_material material)
{
    switch (material) {
    case line_material::chalk_yellow:
        return look::rgb(255, 226, 94);
    case line_material::chalk_pink:
        return look::rgb(248, 143, 190);
    case line_material::chalk_blue:
        return look::rgb(112, 184, 250);
    case line_material::chalk_white:
        return look::rgb(244, 244, 238);
    case line_material::track:
        // The track a shape's dots lie on, the colour of a glyph picture's ink.
        return look::palette::model;
    case line_material::none:
        break;
    }
    return look::rgb(255, 255, 255);
}

scene_renderer::scene_renderer(SDL_Renderer* renderer, look::text_source& text, log_fn log)
    : m_renderer(renderer), m_text(text), m_log(std::move(log))
{
    // The disc's middle column doubles as the cross-section of a stroke.
    look::canvas disc(64, 64);
    // White, so that vertex colours can give it any tint. A radius of 30.5 in a half width of 32
    // leaves a margin, which code that needs an exact visible radius has to divide out, as
    // draw_entity() does.
    disc.fill([](look::point p) { return (look::sd_circle(p, {32, 32}, 30.5f)) / 2.2f; }, look::rgb(255, 255, 255));
    m_disc = make_texture(m_renderer, disc);
    look::canvas star(64, 64);
    auto tips = look::star_points({32, 32}, 4, 31, 9, 0);
    star.fill([&](look::point p) { return look::sd_polygon(p, tips); }, look::rgb(255, 255, 255));
    star.fill([](look::point p) { return look::sd_circle(p, {32, 32}, 12) + 6; }, look::rgb(255, 255, 255));
    m_star = make_texture(m_renderer, star);
    look::canvas plain(8, 8);
    // A constant distance of -1 counts as inside everywhere, so the square is filled from edge to
    // edge.
    plain.fill([](look::point) { return -1.f; }, look::rgb(255, 255, 255));
    m_plain = make_texture(m_renderer, plain);
}

scene_renderer::~scene_renderer()
{
    forget_pictures();
    drop_layer();
    for (SDL_Texture* t : {m_disc, m_star, m_plain})
        if (t)
            SDL_DestroyTexture(t);
}

void scene_renderer::forget_pictures()
{
    // The layer holds a composed picture of entities, so it goes along with the pictures it was
    // made from. Pointers got earlier from store() or the lookups must not be used after this.
    drop_layer();
    for (auto& [key, c] : m_cache)
        if (c.texture)
            SDL_DestroyTexture(c.texture);
    m_cache.clear();
    m_cache_bytes = 0;
}

// Uploads the canvas and files it under the key; the cache then owns the texture. On failure it
// logs, returns null and leaves the cache unchanged, so an older entry under the same key stays.
const scene_renderer::cached* scene_renderer::store(std::string key, const look::canvas& c, float ink_mid_x)
{
    cached entry;
    entry.texture = make_texture(m_renderer, c);
    if (!entry.texture) {
        m_log(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    entry.width = c.width();
    entry.height = c.height();
    entry.ink_mid_x = ink_mid_x;
    // Marked as used now, before trim_cache() runs below; otherwise the picture about to be
    // returned could itself be dropped.
    entry.used = m_clock;
    m_cache_bytes += entry.bytes();
    auto& slot = m_cache[std::move(key)];
    // A slot just created has no texture. For a replaced one the old bytes leave the count before
    // the old texture goes, which keeps m_cache_bytes equal to the sum over the entries.
    if (slot.texture) { // painted anew under the same key
        m_cache_bytes -= slot.bytes();
        SDL_DestroyTexture(slot.texture);
    }
    slot = entry;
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
    // Keys are copied into the list because the map loses entries while the list is walked.
    // Sorting pairs puts the smallest clock value, the longest unused, first.
    for (const auto& [k, c] : m_cache)
        if (c.used != m_clock)
            by_age.emplace_back(c.used, k);
    std::sort(by_age.begin(), by_age.end());
    for (const auto& [used, key] : by_age) {
        // Stopping below the budget keeps the next new picture from starting another sort at once:
        // with a budget of 64 MB, trimming goes on down to 48 MB, or until nothing but this
        // frame's pictures is left.
        if (m_cache_bytes <= m_cache_budget / 4 * 3)
            break;
        // Each key came from the map just above and is erased once at most, so the search always
        // succeeds.
        auto it = m_cache.find(key);
        m_cache_bytes -= it->second.bytes();
        SDL_DestroyTexture(it->second.texture);
        m_cache.erase(it);
    }
}

// Looks the picture up by its key and paints it on a miss, marking it as used either way. For a
// progress picture a hit does not consult the record again; it is painted anew only once its entry
// is gone.
const scene_renderer::cached* scene_renderer::picture(const look::picture_request& r, const world* w)
{
    std::string key = look::picture_key(r);
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        return &it->second;
    }
    // The insertion succeeds only for a name not met before, so an unknown name is logged once,
    // however many sizes it is asked for.
    if (r.name.kind == look::picture_kind::unknown && m_unknown_logged.insert(r.name.arg).second)
        m_log("no picture named '" + r.name.arg + "'; drawn as a marked frame");
    if (r.name.kind == look::picture_kind::progress && w) {
        const auto& record = w->const_prefs().record();
        return store(std::move(key), look::paint_progress(record.completions(), record.now(), m_progress_grid, r.width, r.height, m_text), 0);
    }
    return store(std::move(key), look::paint_picture(r, m_text), 0);
}

// Text and em size make up the key, so the same caption at another zoom is a separate entry,
// rendered at its own size rather than scaled.
const scene_renderer::cached* scene_renderer::text_line(const std::string& text, int em_px)
{
    std::string key = "text|" + text + "|" + std::to_string(em_px);
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        return &it->second;
    }
    look::alpha_mask m = m_text.render(text, em_px);
    look::ink_box ink = look::find_ink(m);
    // Text without ink, such as spaces, gives null and is not cached; callers skip it.
    if (ink.empty())
        return nullptr;
    look::canvas c(m.width, m.height);
    c.fill_mask(m, 0, 0, look::palette::caption);
    // The middle of the ink is kept, not that of the mask: ink starting at column 10 and 40 wide
    // gives 30, the column that draw_entity() puts on the entity's x.
    return store(std::move(key), c, static_cast<float>(ink.left) + static_cast<float>(ink.width()) / 2);
}

// True while an active, enabled dot has the previewed look, whose size in draw_entity() follows
// the world's time. Particles are not considered here.
bool scene_renderer::animating(const world& w) const
{
    for (const entity* e : w.entities().draw_order()) {
        if (!e->active_in_hierarchy())
            continue;
        if (auto* s = e->get<sprite_renderer>();
            s && s->enabled && s->picture.kind == picture_kind::dot
            && look::dot_look_for(s->tint.a) == look::dot_look::previewed)
            return true;
    }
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
    // The bands depend on the size alone, so they are worked out again only after a resize.
    if (m_background_w != width || m_background_h != height) {
        m_background_w = width;
        m_background_h = height;
        m_bands.clear();
        const int top[3] = {226, 240, 252};
        const int bottom[3] = {255, 247, 232};
        for (int y = 0; y < height; ++y) {
            // Runs from 0 in the top row to 1 in the bottom row; a single row takes the top
            // colour, which also avoids dividing by zero.
            float t = height > 1 ? static_cast<float>(y) / static_cast<float>(height - 1) : 0.f;
            std::array<Uint8, 3> c;
            for (int k = 0; k < 3; ++k)
                c[k] = static_cast<Uint8>(std::lround(static_cast<float>(top[k]) + static_cast<float>(bottom[k] - top[k]) * t));
            // Rows that round to the same colour join one band. The channels change by 29, 7 and
            // 20 steps, so even a very tall window needs at most 57 bands.
            if (!m_bands.empty() && m_bands.back().colour == c)
                ++m_bands.back().rows;
            else
                m_bands.push_back({y, 1, c});
        }
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    for (const band& b : m_bands) {
        SDL_SetRenderDrawColor(m_renderer, b.colour[0], b.colour[1], b.colour[2], 255);
        SDL_Rect r{0, b.y, width, b.rows};
        SDL_RenderFillRect(m_renderer, &r);
    }
}

void scene_renderer::draw(const world& w, const look::particle_system& fx)
{
    // Has to step before the first lookup of the frame: trim_cache() spares entries carrying the
    // current value, and those of earlier frames become free to go.
    ++m_clock;
    // Pixels per world unit, measured between the screen positions of x = 0 and x = 1. Without a
    // positive scale no entity can be sized, so just the background is drawn.
    const float ppu = w.view().world_to_screen({1, 0}).x - w.view().world_to_screen({0, 0}).x;
    if (ppu <= 0) {
        draw_background(w);
        return;
    }
    const auto& order = w.entities().draw_order();
    // Particles belong to the layer of what emits them: drawn right after the
    // last emitter, so the board and the buttons drawn later cover them.
    std::size_t particles_after = order.size();
    // order.size() stands for none here and for particles_after: no index in the loop below
    // reaches it, so without a dot there are no cues.
    std::size_t last_dot = order.size();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // An emitter counts even when inactive, so particles still alive after it was switched off
        // keep their place in the order. A dot, by contrast, has to be active and enabled.
        if (order[i]->get<particle_effect>())
            particles_after = i;
        if (order[i]->active_in_hierarchy())
            if (auto* s = order[i]->get<sprite_renderer>(); s && s->enabled && s->picture.kind == picture_kind::dot)
                last_dot = i;
    }
    // The board's still picture may not reach the cues or live particles,
    // which are drawn among the entities: then the frame is drawn whole.
    std::size_t layer_limit = last_dot;
    // With the last dot at 9 and the last emitter at 5, the limit is 5 while particles live and 9
    // once they are gone.
    if (fx.alive())
        layer_limit = std::min(layer_limit, particles_after);
    const std::size_t layered = update_layer(w, ppu, layer_limit);
    // The layer stands in for the background as well as for the first `layered` entities, so the
    // loop goes on right after them.
    if (layered > 0)
        SDL_RenderCopy(m_renderer, m_layer, nullptr, nullptr);
    else
        draw_background(w);
    for (std::size_t i = layered; i < order.size(); ++i) {
        if (order[i]->active_in_hierarchy())
            draw_entity(w, *order[i], ppu);
        // Cues are tied to this index, so the layer must not reach past the last dot, or they
        // would be left out. Entities later in the order cover them.
        if (i == last_dot)
            draw_cues(w, ppu);
        if (i == particles_after)
            draw_particles(w, fx, ppu);
    }
    // Without an emitter the loop never met the particles' place, so they go on top.
    if (particles_after == order.size())
        draw_particles(w, fx, ppu);
}

// Returns false, having drawn nothing, when the line must be drawn piece by piece instead: another
// material, fewer than two points, a look that varies, a picture that would be too large, or no
// texture.
bool scene_renderer::draw_track(const world& w, const line_renderer& l, vec3 pos, float ppu)
{
    // A shape's track never moves: painted once as one picture it has none
    // of the faint seams that the pieces of a live chalk line leave.
    if (l.material != line_material::track || l.positions.size() < 2 || !one_look(l))
        return false;
    std::vector<look::point> px;
    px.reserve(l.positions.size());
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (vec3 p : l.positions) {
        if (!l.world_space) {
            p.x += pos.x;
            p.y += pos.y;
        }
        SDL_FPoint q = to_pixels(w, p.x, p.y);
        px.push_back({q.x, q.y});
        left = std::min(left, q.x);
        top = std::min(top, q.y);
        right = std::max(right, q.x);
        bottom = std::max(bottom, q.y);
    }
    const vec2 vp = w.view().viewport();
    // At least half a pixel, so that a thin track stays visible when zoomed out, and at most the
    // limit that draw_line() uses too.
    const float half = std::min(look::widest_line_half(vp.x, vp.y, px.size()), std::max(0.5f, l.start_width * ppu / 2));
    // A whole-pixel corner with two pixels to spare round the stroke, so the texture lands on the
    // screen pixel for pixel. With left 10.3, right 50.6 and half 3, x0 is 5 and the width 51.
    const float x0 = std::floor(left - half - 2);
    const float y0 = std::floor(top - half - 2);
    const int width = static_cast<int>(std::ceil(right + half + 2 - x0));
    const int height = static_cast<int>(std::ceil(bottom + half + 2 - y0));
    if (width > max_picture_px || height > max_picture_px)
        return false;
    // Points become relative to the picture's corner, which both the painting and the key need: a
    // track moved by whole pixels can then find its picture again.
    for (look::point& q : px)
        q = q - look::point{x0, y0};
    const look::paint chalk = chalk_colour(l.material);
    const look::paint colour{chalk.r * l.start_color.r, chalk.g * l.start_color.g, chalk.b * l.start_color.b, l.start_color.a};
    // Point positions, half width and colour go into the hash, so a change of zoom or tint leads
    // to a new picture rather than to a stale one.
    std::uint64_t h = mix(mix(mix(mix_start, px.data(), px.size() * sizeof(look::point)), half), colour);
    std::string key = "track|" + std::to_string(h) + "|" + std::to_string(width) + "x" + std::to_string(height);
    const cached* pic = nullptr;
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        pic = &it->second;
    } else {
        pic = store(std::move(key), look::paint_polyline(width, height, px, half, colour), 0);
    }
    if (!pic)
        return false;
    SDL_SetTextureColorMod(pic->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(pic->texture, 255);
    SDL_FRect dst{x0, y0, static_cast<float>(width), static_cast<float>(height)};
    SDL_RenderCopyF(m_renderer, pic->texture, nullptr, &dst);
    return true;
}

void scene_renderer::draw_cues(const world& w, float ppu)
{
    for (const look::next_cue& cue : look::next_cues(w)) {
        const SDL_FPoint at = to_pixels(w, cue.at.x, cue.at.y);
        const float dot_px = look::cue_units(cue.dot_size) * ppu;
        // Sizes follow the dot: at 20 pixels the ring is 32 wide, the arrow 22, and the arrow's
        // middle sits 25 from the dot's. The clamp keeps a far zoom from asking for an empty
        // picture.
        const int ring_side = std::clamp(static_cast<int>(std::lround(dot_px * 1.6f)), 2, max_picture_px);
        if (const cached* ring = cue_picture(look::cue_part::ring, ring_side)) {
            const float side = static_cast<float>(ring->width);
            SDL_FRect dst{at.x - side / 2, at.y - side / 2, side, side};
            SDL_RenderCopyF(m_renderer, ring->texture, nullptr, &dst);
        }
        // Without a direction the cue is the ring alone.
        if (!cue.has_way)
            continue;
        const int arrow_side = std::clamp(static_cast<int>(std::lround(dot_px * 1.1f)), 2, max_picture_px);
        if (const cached* arrow = cue_picture(look::cue_part::arrow, arrow_side)) {
            const float side = static_cast<float>(arrow->width);
            const float reach = dot_px * 1.25f;
            // World y points up, the screen's down.
            SDL_FRect dst{at.x + cue.way.x * reach - side / 2, at.y - cue.way.y * reach - side / 2, side, side};
            // SDL turns clockwise for positive degrees, while atan2 counts anticlockwise with y
            // up, hence the minus: a way of (0, 1) gives -90 and turns a right-pointing arrow
            // upwards.
            const double degrees = -std::atan2(cue.way.y, cue.way.x) * 180.0 / std::numbers::pi;
            SDL_RenderCopyExF(m_renderer, arrow->texture, nullptr, &dst, degrees, nullptr, SDL_FLIP_NONE);
        }
    }
}

const scene_renderer::cached* scene_renderer::cue_picture(look::cue_part part, int side)
{
    // The part's number is in the key because a ring and an arrow may have the same side.
    std::string key = "cue|" + std::to_string(static_cast<int>(part)) + "|" + std::to_string(side);
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        return &it->second;
    }
    return store(std::move(key), look::paint_cue(part, side), 0);
}

// Components are drawn in the order the entity holds them, all at its world position; kinds other
// than sprite, text and line are passed over. A `continue` skips one component, not the entity.
void scene_renderer::draw_entity(const world& w, const entity& e, float ppu)
{
    const vec3 pos = e.world_position();
    const SDL_FPoint at = to_pixels(w, pos.x, pos.y);
    for (const auto& comp : e.components()) {
        if (auto* s = dynamic_cast<const sprite_renderer*>(comp.get())) {
            if (!s->enabled || s->picture.empty())
                continue;
            look::picture_request r;
            r.name = s->picture;
            const bool is_dot = r.name.kind == look::picture_kind::dot;
            if (s->tint.a == 0)
                continue; // a hidden dot, or any picture faded out
            if (is_dot)
                r.look = look::dot_look_for(s->tint.a);
            // The label travels in the request because it is painted into the picture; it is not
            // drawn as separate text.
            if (r.name.kind == look::picture_kind::button)
                if (auto* b = e.get<button>())
                    r.label = b->label;
            // A negative size gives the same picture as a positive one, not a mirrored one, and a
            // size that rounds to zero still gets one pixel.
            r.width = std::clamp(static_cast<int>(std::lround(std::fabs(s->size.x) * ppu)), 1, max_picture_px);
            r.height = std::clamp(static_cast<int>(std::lround(std::fabs(s->size.y) * ppu)), 1, max_picture_px);
            const cached* pic = picture(r, &w);
            if (!pic)
                continue;
            float scale = 1;
            Uint8 alpha = s->tint.a;
            if (is_dot && r.look == look::dot_look::previewed) {
                // The way ahead breathes gently, the nearest dot most.
                float phase = 0.5f + 0.5f * std::sin(2 * std::numbers::pi_v<float> * pulse_hz * static_cast<float>(w.time()));
                // phase swings between 0 and 1, 1.4 times a second. At an alpha of 50 the dot
                // grows by up to 0.12 * 0.5, to 1.06 of its size; a fainter dot moves less.
                scale = 1 + 0.12f * (static_cast<float>(s->tint.a) / 100.f) * phase;
                // An opaque white base, so that the faint orange reads the same on the model and off it.
                if (m_disc) {
                    // Divides out the margin of the disc texture, so that the visible radius is
                    // 0.46 of the picture's side: for 64 pixels the square's half side is about
                    // 30.9 and the visible radius 29.4.
                    float base = static_cast<float>(std::min(pic->width, pic->height)) * scale * 0.46f / (30.5f / 32.f);
                    SDL_FRect under{at.x - base, at.y - base, 2 * base, 2 * base};
                    SDL_SetTextureColorMod(m_disc, 255, 255, 255);
                    SDL_SetTextureAlphaMod(m_disc, 255);
                    SDL_RenderCopyF(m_renderer, m_disc, nullptr, &under);
                }
            }
            // Sprites with different tints can share one cached texture, and SDL keeps these
            // settings on the texture, so they are set before each copy.
            SDL_SetTextureColorMod(pic->texture, s->tint.r, s->tint.g, s->tint.b);
            SDL_SetTextureAlphaMod(pic->texture, alpha);
            float dw = static_cast<float>(pic->width) * scale;
            float dh = static_cast<float>(pic->height) * scale;
            SDL_FRect dst{at.x - dw / 2, at.y - dh / 2, dw, dh};
            SDL_RenderCopyF(m_renderer, pic->texture, nullptr, &dst);
        } else if (auto* m = dynamic_cast<const mesh_renderer*>(comp.get())) {
            if (!m->enabled || m->text.empty() || m->height <= 0)
                continue;
            int em = std::clamp(static_cast<int>(std::lround(m->height * ppu)), 4, 1024);
            const cached* t = text_line(m->text, em);
            if (!t)
                continue;
            // Centred across by the ink but down by the mask's full height, so the line's vertical
            // place does not depend on which letters it holds.
            SDL_FRect dst{at.x - t->ink_mid_x, at.y - static_cast<float>(t->height) / 2, static_cast<float>(t->width),
                static_cast<float>(t->height)};
            SDL_RenderCopyF(m_renderer, t->texture, nullptr, &dst);
        } else if (auto* l = dynamic_cast<const line_renderer*>(comp.get())) {
            // draw_line() textures its strokes with the disc and reads the last point's distance,
            // so it needs both the disc and at least one point.
            if (!l->enabled || l->positions.empty() || !m_disc)
                continue;
            if (draw_track(w, *l, pos, ppu))
                continue;
            draw_line(w, *l, pos, ppu, 0);
        }
    }
}

// `from` is the first point to draw; 0 draws the whole line. The points must not be empty.
void scene_renderer::draw_line(const world& w, const line_renderer& l, vec3 pos, float ppu, std::size_t from)
{
    // Each point a round dab, each stretch between points a band cut from the
    // dab's middle column: a stroke with round caps and joints. From a later
    // point on, only that point's dabs and bands are drawn (the part before
    // is drawn already; the line has one colour and width then).
    const look::paint chalk = chalk_colour(l.material);
    const std::size_t n = l.positions.size();
    // The band leading to point `from` starts at the point before it, so that one is worked out
    // too, though not drawn.
    const std::size_t first = from > 0 ? from - 1 : 0;
    std::vector<float> along(n, 0.f);
    // Distances are summed only for a whole line. From a later point on they stay 0, so the
    // start's colour and width apply throughout, which is why such a line must have a single look.
    if (from == 0)
        for (std::size_t i = 1; i < n; ++i) {
            float dx = l.positions[i].x - l.positions[i - 1].x;
            float dy = l.positions[i].y - l.positions[i - 1].y;
            along[i] = along[i - 1] + std::sqrt(dx * dx + dy * dy);
        }
    const float total = along.back();
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    // A point adds at most a dab and a band, each with four vertices and six indices.
    verts.reserve((n - first) * 8);
    idx.reserve((n - first) * 12);
    std::vector<SDL_FPoint> px(n);
    std::vector<float> half(n);
    std::vector<SDL_Color> colour(n);
    const vec2 vp = w.view().viewport();
    const float widest = look::widest_line_half(vp.x, vp.y, n);
    for (std::size_t i = first; i < n; ++i) {
        // The share of the length covered so far. Stretches of 3 and 1 give 0, 0.75 and 1, so a
        // width going from 4 to 8 is 7 at the middle point. A line of no length stays at its start
        // values.
        float t = total > 0 ? along[i] / total : 0.f;
        vec3 p = l.positions[i];
        if (!l.world_space) {
            p.x += pos.x;
            p.y += pos.y;
        }
        px[i] = to_pixels(w, p.x, p.y);
        half[i] = std::min(widest, std::max(0.5f, (l.start_width + (l.end_width - l.start_width) * t) * ppu / 2));
        look::paint c{chalk.r * (l.start_color.r + (l.end_color.r - l.start_color.r) * t),
            chalk.g * (l.start_color.g + (l.end_color.g - l.start_color.g) * t),
            chalk.b * (l.start_color.b + (l.end_color.b - l.start_color.b) * t),
            l.start_color.a + (l.end_color.a - l.start_color.a) * t};
        colour[i] = to_sdl(c, 1.f);
    }
    for (std::size_t i = first; i < n; ++i) {
        // A point less than half a pixel from the one before on both axes gets neither dab nor
        // band. This also keeps len at half a pixel or more, so the division below cannot be by
        // zero.
        bool repeat = i > 0 && std::fabs(px[i].x - px[i - 1].x) < 0.5f && std::fabs(px[i].y - px[i - 1].y) < 0.5f;
        if (i < from)
            continue;
        if (!repeat)
            push_quad(verts, idx, px[i], half[i], half[i], 0, colour[i], {0, 0, 1, 1});
        if (i == 0 || repeat)
            continue;
        float dx = px[i].x - px[i - 1].x;
        float dy = px[i].y - px[i - 1].y;
        float len = std::sqrt(dx * dx + dy * dy);
        // The unit normal of the stretch, along which the band is widened: (3, 4) gives (-0.8,
        // 0.6).
        float nx = -dy / len;
        float ny = dx / len;
        int base = static_cast<int>(verts.size());
        // u stays at the disc's middle column while v runs across the stroke, so the band has the
        // same soft edges as the dabs. Each end takes its own point's width and colour, blended in
        // between.
        verts.push_back({{px[i - 1].x + nx * half[i - 1], px[i - 1].y + ny * half[i - 1]}, colour[i - 1], {0.5f, 0}});
        verts.push_back({{px[i - 1].x - nx * half[i - 1], px[i - 1].y - ny * half[i - 1]}, colour[i - 1], {0.5f, 1}});
        verts.push_back({{px[i].x - nx * half[i], px[i].y - ny * half[i]}, colour[i], {0.5f, 1}});
        verts.push_back({{px[i].x + nx * half[i], px[i].y + ny * half[i]}, colour[i], {0.5f, 0}});
        for (int k : {0, 1, 2, 0, 2, 3})
            idx.push_back(base + k);
    }
    // Happens when drawing from a later point on and the new points all repeat the one before; the
    // very first point is never a repeat.
    if (verts.empty())
        return;
    SDL_SetTextureColorMod(m_disc, 255, 255, 255);
    SDL_SetTextureAlphaMod(m_disc, 255);
    SDL_RenderGeometry(m_renderer, m_disc, verts.data(), static_cast<int>(verts.size()), idx.data(),
        static_cast<int>(idx.size()));
}

void scene_renderer::draw_particles(const world& w, const look::particle_system& fx, float ppu)
{
    if (!fx.alive())
        return;
    // Gathered by texture, so that each kind takes one call however many there are. Confetti goes
    // out first, so stars lie over it.
    std::vector<SDL_Vertex> stars, confetti;
    std::vector<int> star_idx, confetti_idx;
    for (const look::particle& p : fx.particles()) {
        float fade = p.fade();
        if (fade <= 0)
            continue;
        SDL_FPoint at = to_pixels(w, p.position.x, p.position.y);
        float half = p.size * ppu / 2;
        if (p.shape == look::particle_shape::star) {
            // A star shrinks as it fades: full size at a fade of 1, 0.8 at one half, nearing 0.6
            // at the end.
            float grow = 0.6f + 0.4f * fade;
            push_quad(stars, star_idx, at, half * grow, half * grow, p.angle, to_sdl(p.colour, fade), {0, 0, 1, 1});
        } else {
            // A paper strip turning over as it falls.
            float flip = 0.25f + 0.75f * std::fabs(std::cos(p.angle * 1.7f));
            // flip runs from 0.25 to 1, so a strip with half 8 has a half height between 1 and 4.
            // The inner half of the texture is used, away from its edges.
            push_quad(confetti, confetti_idx, at, half, half * 0.5f * flip, p.angle, to_sdl(p.colour, fade),
                {0.25f, 0.25f, 0.5f, 0.5f});
        }
    }
    if (!confetti.empty())
        SDL_RenderGeometry(m_renderer, m_plain, confetti.data(), static_cast<int>(confetti.size()), confetti_idx.data(),
            static_cast<int>(confetti_idx.size()));
    if (!stars.empty())
        SDL_RenderGeometry(m_renderer, m_star, stars.data(), static_cast<int>(stars.size()), star_idx.data(),
            static_cast<int>(star_idx.size()));
}

void scene_renderer::draw_ad_panel(const ad_panel_layout& l, const std::string& ad_unit)
{
    // A clock step of its own: pictures used by the preceding draw() count as older from here on
    // and may be trimmed to make room.
    ++m_clock;
    const panel_rect& p = l.panel;
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_renderer, 34, 40, 62, 245);
    SDL_FRect all{p.x, p.y, p.width, p.height};
    SDL_RenderFillRectF(m_renderer, &all);

    // A card in the middle says what this is; the ad unit in small type under it.
    const int card_w = std::max(2, static_cast<int>(p.width * 0.56f));
    const int card_h = std::max(2, static_cast<int>(p.height * 0.46f));
    // Size and ad unit are in the key, as both are painted into the card; a resize or another unit
    // makes a new one.
    const std::string key = "adcard|" + std::to_string(card_w) + "x" + std::to_string(card_h) + "|" + ad_unit;
    const cached* card = nullptr;
    if (auto it = m_cache.find(key); it != m_cache.end()) {
        it->second.used = m_clock;
        card = &it->second;
    } else {
        look::canvas c(card_w, card_h);
        const float w = static_cast<float>(card_w);
        const float h = static_cast<float>(card_h);
        c.fill([&](look::point q) { return look::sd_round_box(q, {w / 2, h / 2}, {w / 2, h / 2}, std::min(w, h) * 0.08f); },
            look::rgb(255, 255, 255));
        look::paint_text_fitted(c, m_text, "Advertisement", {w / 2, h * 0.42f}, w * 0.8f, h * 0.26f, look::rgb(62, 72, 98),
            look::text_fit::line);
        look::paint_text_fitted(c, m_text, ad_unit, {w / 2, h * 0.72f}, w * 0.85f, h * 0.09f, look::rgb(120, 130, 150),
            look::text_fit::line);
        card = store(key, c, 0);
    }
    if (card) {
        SDL_FRect dst{p.x + (p.width - static_cast<float>(card->width)) / 2,
            p.y + (p.height - static_cast<float>(card->height)) / 2, static_cast<float>(card->width),
            static_cast<float>(card->height)};
        SDL_RenderCopyF(m_renderer, card->texture, nullptr, &dst);
    }

    // The close button: a white disc with a cross, large enough for a small finger.
    const panel_rect& b = l.close_button;
    // The shorter side is used, so the round button fits the touch area and is centred in it when
    // that is not square.
    const int side = std::max(2, static_cast<int>(std::lround(std::min(b.width, b.height))));
    const std::string close_key = "adclose|" + std::to_string(side);
    const cached* close = nullptr;
    if (auto it = m_cache.find(close_key); it != m_cache.end()) {
        it->second.used = m_clock;
        close = &it->second;
    } else {
        look::canvas c(side, side);
        const float s = static_cast<float>(side);
        const look::point mid{s / 2, s / 2};
        c.fill([&](look::point q) { return look::sd_circle(q, mid, s * 0.48f); }, look::rgb(255, 255, 255));
        const float arm = s * 0.2f;
        c.fill(
            [&](look::point q) {
                // The smaller of two distances is the distance to the nearer stroke, which joins
                // both diagonals into one cross filled in a single pass.
                return std::min(look::sd_segment(q, mid + look::point{-arm, -arm}, mid + look::point{arm, arm}, s * 0.055f),
                    look::sd_segment(q, mid + look::point{-arm, arm}, mid + look::point{arm, -arm}, s * 0.055f));
            },
            look::rgb(62, 72, 98));
        close = store(close_key, c, 0);
    }
    if (close) {
        SDL_FRect dst{b.x + (b.width - static_cast<float>(side)) / 2, b.y + (b.height - static_cast<float>(side)) / 2,
            static_cast<float>(side), static_cast<float>(side)};
        SDL_RenderCopyF(m_renderer, close->texture, nullptr, &dst);
    }
}

// Compares the emitters active now with those of the last call and spawns a burst for newcomers
// only, so an effect left switched on fires once. Call it after each world step, or a short switch
// off and on goes unseen.
void effect_watch::update(const world& w, look::particle_system& fx)
{
    std::set<entity_id> now;
    for (const entity* e : w.entities().draw_order()) {
        if (!e->active_in_hierarchy())
            continue;
        auto* effect = e->get<particle_effect>();
        if (!effect)
            continue;
        now.insert(e->id());
        if (!m_active.count(e->id())) {
            vec3 p = e->world_position();
            // The seed mixes entity and frame, so effects starting together differ from each
            // other, as does the same one starting again later. The multiplication may wrap, which
            // is well defined for unsigned values.
            fx.spawn(effect->effect, {p.x, p.y}, e->id() * 7919u + static_cast<std::uint32_t>(w.frame()));
        }
    }
    // Replaced rather than added to: an entity that was switched off or removed drops out, and
    // fires again when it comes back.
    m_active = std::move(now);
}

}
