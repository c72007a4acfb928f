#pragma once
// The app's pictures, all painted by the program: dots, the black board,
// glyphs and captions from fonts, the ten shapes, the buttons and the stars
// of a finished glyph ("stars:2": two of three earned). "progress:N" is the
// picture of progress, which the renderer paints from the record itself. A picture
// is named as the content names it ("dot", "glyph:A", "button:home") and
// painted at a pixel size into a canvas. Plain C++: no SDL here.
#include "engine/picture_name.h"
#include "look/canvas.h"
#include "look/text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bram::look {

// The kinds and names of pictures are the engine's: sprites hold them parsed.
using bram::picture_kind;
using bram::picture_name;

inline picture_name parse_picture(std::string_view name) { return picture_name::parse(name); }

// How a dot looks follows its tint's alpha: 0 is a dot not yet reached and
// is not drawn, full is a lit dot, anything between previews the way ahead.
enum class dot_look { untraced, previewed, lit };
dot_look dot_look_for(std::uint8_t alpha);

// Everything that decides one painted picture.
struct picture_request {
    picture_name name;
    int width = 1;  // pixels
    int height = 1;
    dot_look look = dot_look::lit; // dots only
    std::string label;             // the button's label, for "button:label" and unknown buttons
};

// A key that tells requests apart for caching.
std::string picture_key(const picture_request& r);

canvas paint_picture(const picture_request& r, text_source& text);

// The colours the rest of the desktop shares with the pictures.
namespace palette {
inline const paint dot = rgb(255, 122, 26);
inline const paint dot_edge = rgb(196, 74, 0);
inline const paint dot_rim = rgb(255, 255, 255);
// The model under the dots: a glyph's ink and a shape's track.
inline const paint model = rgb(84, 98, 130);
inline const paint track = rgb(206, 219, 236);
inline const paint track_edge = rgb(178, 196, 221);
inline const paint caption = rgb(62, 72, 98);
inline const paint board = rgb(30, 46, 38);
inline const paint star = rgb(255, 196, 20);
inline const paint star_edge = rgb(190, 110, 0);
}

// The cue on the next dot: a ring around it and an arrow the way to go.
enum class cue_part { ring, arrow };
// Paints one part of the cue into a square of `side` pixels; the arrow points right.
canvas paint_cue(cue_part part, int side);

// A polyline of round-capped, round-jointed stroke painted as one picture:
// points in the canvas's pixels, half the stroke's width in pixels.
canvas paint_polyline(int width, int height, const std::vector<point>& points, float half_width, paint colour);

// The widest half-width, in pixels, that a line of `points` points is drawn
// with in a view of that many pixels: at most half the view's height, and
// narrower still for a long line, so that the round dabs at its points cover
// at most four views' worth of pixels. Drawing a line, and painting a track,
// then takes bounded work however wide a screen makes it; the lines shipped
// lie well inside (a 385-point track needs a fifth of it).
float widest_line_half(float view_width, float view_height, std::size_t points);

// --- painting helpers shared by the picture painters ---

// A frame for painting in picture units: (0, 0) is the centre, y points up
// and one unit is `scale` pixels.
struct unit_frame {
    float cx = 0;
    float cy = 0;
    float scale = 1;
    point to_units(point px) const { return {(px.x - cx) / scale, (cy - px.y) / scale}; }
    point to_pixels(point u) const { return {cx + u.x * scale, cy - u.y * scale}; }
};

// Fills the area where sdf(units) < 0; sdf works in picture units.
template <typename Sdf> void fill_units(canvas& c, const unit_frame& f, Sdf&& sdf, paint colour)
{
    c.fill([&](point px) { return sdf(f.to_units(px)) * f.scale; }, colour);
}

// How text is fitted into a box: by its ink (the letters fill the box, as
// a glyph to trace should) or by its line (letters keep their sizes relative
// to each other, as labels should).
enum class text_fit { ink, line };

// Paints the text centred in the box at `centre` (pixels), as large as fits
// max_w x max_h pixels.
void paint_text_fitted(canvas& c, text_source& text, const std::string& s, point centre, float max_w, float max_h,
    paint colour, text_fit fit);

// The buttons' own painter (pictures_buttons.cpp).
void paint_button(canvas& c, const std::string& name, const std::string& label, text_source& text);

// The colours of a button whose label is drawn: its tile and its letters.
struct label_look {
    paint tile;
    paint text;
};
// Whether the button picture `name` (the word after "button:") draws its
// label, and in which colours: "label" (and any name without a picture of
// its own) and the gate's keys do; a named picture does not.
bool draws_label(const std::string& name);
label_look button_label_look(const std::string& name, const std::string& label);

// The contrast ratio of two opaque colours by their relative luminance,
// from 1 (the same) to 21 (black on white).
float contrast_ratio(paint a, paint b);

}
