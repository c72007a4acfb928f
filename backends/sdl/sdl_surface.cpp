/*
 * Turns canvases into SDL textures and draws them through one renderer, which the surface uses but
 * does not destroy. Pictures come from upload or make_layer, and the draw calls unwrap them to
 * reach their textures. The current target and clip are renderer state, so they apply to the draws
 * that follow until changed. Tint is kept by the texture, so the draw calls set it before drawing.
 */
#include "backends/sdl/sdl_surface.h"

#include <SDL.h>

namespace bram::sdl {

namespace {

// Owns its SDL texture, so it must be destroyed before the renderer, which frees its remaining
// textures when it goes.
class texture final : public look::surface_picture {
public:
    texture(SDL_Texture* t, int width, int height) : m_texture(t), m_width(width), m_height(height) {}
    ~texture() override { SDL_DestroyTexture(m_texture); }
    texture(const texture&) = delete;
    texture& operator=(const texture&) = delete;

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    SDL_Texture* get() const { return m_texture; }

private:
    SDL_Texture* m_texture;
    int m_width;
    int m_height;
};

// Every picture drawn here was made here.
SDL_Texture* of(look::surface_picture& p)
{
    // The cast is unchecked: a picture of another class here would be undefined behaviour.
    return static_cast<texture&>(p).get();
}

SDL_FRect to_sdl(const look::frect& r)
{
    return {r.x, r.y, r.w, r.h};
}

void set_tint(SDL_Texture* t, look::colour8 tint)
{
    SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(t, tint.a);
}

}

sdl_surface::sdl_surface(SDL_Renderer* renderer) : m_renderer(renderer) {}

// Defined here because destroying m_corners needs the full SDL_Vertex, which the header only
// declares.
sdl_surface::~sdl_surface() = default;

std::unique_ptr<look::surface_picture> sdl_surface::upload(const look::canvas& c)
{
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, c.width(), c.height());
    if (!t)
        return nullptr;
    // The last argument is the bytes in a row, four to a pixel: a canvas 100 wide gives 400.
    SDL_UpdateTexture(t, nullptr, c.pixels().data(), c.width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return std::make_unique<texture>(t, c.width(), c.height());
}

std::unique_ptr<look::surface_picture> sdl_surface::make_layer(int width, int height)
{
    SDL_Texture* t = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t)
        return nullptr;
    // The format has no alpha and blending is off, so drawing the layer replaces what lies beneath
    // it.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return std::make_unique<texture>(t, width, height);
}

bool sdl_surface::set_target(look::surface_picture* layer)
{
    return SDL_SetRenderTarget(m_renderer, layer ? of(*layer) : nullptr) == 0;
}

std::string sdl_surface::last_error() const
{
    return SDL_GetError();
}

void sdl_surface::draw(look::surface_picture& p, const look::frect* dst, look::colour8 tint)
{
    SDL_Texture* t = of(p);
    set_tint(t, tint);
    if (!dst) {
        // Without a destination the picture is stretched over the whole current target.
        SDL_RenderCopyF(m_renderer, t, nullptr, nullptr);
        return;
    }
    const SDL_FRect r = to_sdl(*dst);
    SDL_RenderCopyF(m_renderer, t, nullptr, &r);
}

void sdl_surface::draw_turned(look::surface_picture& p, const look::frect& dst, double degrees)
{
    SDL_Texture* t = of(p);
    set_tint(t, {});
    const SDL_FRect r = to_sdl(dst);
    // The null centre turns the picture about the middle of r, clockwise for positive degrees.
    SDL_RenderCopyExF(m_renderer, t, nullptr, &r, degrees, nullptr, SDL_FLIP_NONE);
}

void sdl_surface::draw_triangles(look::surface_picture& p, std::span<const look::vertex> corners,
    std::span<const int> indices)
{
    SDL_Texture* t = of(p);
    set_tint(t, {});
    m_corners.clear();
    m_corners.reserve(corners.size());
    for (const look::vertex& v : corners)
        m_corners.push_back({{v.at.x, v.at.y}, {v.colour.r, v.colour.g, v.colour.b, v.colour.a}, {v.uv.x, v.uv.y}});
    // Each three indices name one triangle's corners, so four corners with six indices can draw a
    // rectangle.
    SDL_RenderGeometry(m_renderer, t, m_corners.data(), static_cast<int>(m_corners.size()), indices.data(),
        static_cast<int>(indices.size()));
}

void sdl_surface::fill(const look::frect& r, look::colour8 colour, bool blend)
{
    SDL_SetRenderDrawBlendMode(m_renderer, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_renderer, colour.r, colour.g, colour.b, colour.a);
    const SDL_FRect f = to_sdl(r);
    SDL_RenderFillRectF(m_renderer, &f);
}

void sdl_surface::clip(const look::pixel_rect* r)
{
    if (!r) {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // x1 and y1 lie just outside the clip: x0 = 10 and x1 = 30 give a width of 20, columns 10 to
    // 29.
    const SDL_Rect c{r->x0, r->y0, r->x1 - r->x0, r->y1 - r->y0};
    SDL_RenderSetClipRect(m_renderer, &c);
}

}
