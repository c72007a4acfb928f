#pragma once
// What a frame is drawn onto: a backend's window (an SDL renderer on the
// desktop and in the page), or a canvas in the tests. The scene hands it
// pictures once, as canvases, and then draws them by the call: whole
// pictures at a rectangle with a tint, triangles cut from a picture, filled
// rectangles, under a clip. Every call draws many pixels; none is made a
// pixel at a time.
#include "look/canvas.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace bram::look {

// Pixels from the top left; x1, y1 exclusive.
struct pixel_rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
};

// A rectangle in pixels from the top left, at any fraction of a pixel.
struct frect {
    float x = 0, y = 0, w = 0, h = 0;
};

// A colour in bytes, alpha straight; the tint a picture's colours are multiplied by.
struct colour8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const colour8&) const = default;
};

// A corner of a triangle: where it lands, its colour, and where in the picture (0..1) it takes its pixels.
struct vertex {
    point at;
    colour8 colour;
    point uv;
};

// A picture as the surface holds it (a texture); it goes when dropped.
class surface_picture {
public:
    virtual ~surface_picture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
};

class drawing_surface {
public:
    virtual ~drawing_surface() = default;

    // The canvas's pixels as a picture drawn blended and scaled smoothly; null when the surface cannot hold it.
    virtual std::unique_ptr<surface_picture> upload(const canvas& c) = 0;
    // An opaque picture of this size to draw into; drawn over what is under without blending.
    virtual std::unique_ptr<surface_picture> make_layer(int width, int height) = 0;
    // Draws into `layer` from now on (null: the window again); false when it cannot.
    virtual bool set_target(surface_picture* layer) = 0;
    // Why the last upload, make_layer or set_target failed.
    virtual std::string last_error() const = 0;

    // The whole picture at `dst` (null: over the whole target), its colours multiplied by `tint`.
    virtual void draw(surface_picture& p, const frect* dst, colour8 tint) = 0;
    // The whole picture at `dst`, turned clockwise by `degrees` about the middle of `dst`.
    virtual void draw_turned(surface_picture& p, const frect& dst, double degrees) = 0;
    // Triangles (three indices each) taking their pixels from the picture, each corner's colour multiplied in.
    virtual void draw_triangles(surface_picture& p, std::span<const vertex> corners, std::span<const int> indices) = 0;
    // A rectangle of one colour, blended over what is there or replacing it.
    virtual void fill(const frect& r, colour8 colour, bool blend) = 0;
    // From now on only pixels inside `r` are drawn (null: all of the target).
    virtual void clip(const pixel_rect* r) = 0;
};

}
