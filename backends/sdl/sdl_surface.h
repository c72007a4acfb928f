#pragma once
// The look's drawing surface on an SDL renderer: pictures become textures,
// the board's layer a target texture, and every call one render call.
#include "look/surface.h"

#include <vector>

struct SDL_Renderer;
struct SDL_Vertex;

namespace bram::sdl {

class sdl_surface final : public look::drawing_surface {
public:
    explicit sdl_surface(SDL_Renderer* renderer);
    ~sdl_surface() override;
    sdl_surface(const sdl_surface&) = delete;
    sdl_surface& operator=(const sdl_surface&) = delete;

    std::unique_ptr<look::surface_picture> upload(const look::canvas& c) override;
    std::unique_ptr<look::surface_picture> make_layer(int width, int height) override;
    bool set_target(look::surface_picture* layer) override;
    std::string last_error() const override;

    void draw(look::surface_picture& p, const look::frect* dst, look::colour8 tint) override;
    void draw_turned(look::surface_picture& p, const look::frect& dst, double degrees) override;
    void draw_triangles(look::surface_picture& p, std::span<const look::vertex> corners,
        std::span<const int> indices) override;
    void fill(const look::frect& r, look::colour8 colour, bool blend) override;
    void clip(const look::pixel_rect* r) override;

private:
    SDL_Renderer* m_renderer;
    std::vector<SDL_Vertex> m_corners; // kept between calls, to be filled without allocating
};

}
