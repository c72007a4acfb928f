// A shipped screen with its numbers overwritten: the first byte picks the
// screen, then each 7 bytes pick a number of its components or entity
// positions (2 bytes) and what to put there (1 byte, 4 bytes of value):
// huge, negative, zero, NaN, an integer, a float's bits, a tiny fraction, or
// the list holding it grown to thousands of elements. The screen is loaded,
// every ranged field must then hold a value in its range, it runs two
// seconds of frames (a first visit's demonstration starts after one), and
// every line is painted as the desktop paints a track, with the width it
// would draw. Nothing may crash, and no input may run long or take much memory.
#include "app/register_all.h"
#include "engine/builtins.h"
#include "engine/field_range.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "look/pictures.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

using namespace bram;
using json = nlohmann::json;

namespace {

// The shipped screens, parsed once.
const std::vector<json>& screens()
{
    static const std::vector<json> all = [] {
        std::vector<std::filesystem::path> files;
        for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(BRAM_CONTENT_DIR) / "screens"))
            if (f.path().extension() == ".json")
                files.push_back(f.path());
        std::sort(files.begin(), files.end());
        std::vector<json> out;
        for (const auto& f : files)
            out.push_back(json::parse(std::ifstream(f)));
        return out;
    }();
    return all;
}

// A number of the screen, and the field value (a list, or the number) it lies in.
struct slot {
    json* number;
    json* field;
};

void numbers_in(json& j, json* field, std::vector<slot>& out)
{
    if (j.is_number())
        out.push_back({&j, field});
    else if (j.is_array())
        for (auto& x : j)
            numbers_in(x, field, out);
}

void collect(json& entities, std::vector<slot>& out)
{
    if (!entities.is_array())
        return;
    for (auto& e : entities) {
        if (!e.is_object())
            continue;
        if (e.contains("position"))
            numbers_in(e["position"], &e["position"], out);
        if (e.contains("components") && e["components"].is_array())
            for (auto& c : e["components"])
                if (c.is_object())
                    for (auto& [key, value] : c.items())
                        numbers_in(value, &value, out);
        if (e.contains("children"))
            collect(e["children"], out);
    }
}

std::uint32_t read_u32(const std::uint8_t* p)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

// The value an op byte and four bytes of payload choose; a grow op gives none.
json chosen_value(std::uint8_t op, std::uint32_t payload)
{
    switch (op % 8) {
    case 0: return std::pow(10.0, static_cast<double>(payload % 40));
    case 1: return -std::pow(10.0, static_cast<double>(payload % 40));
    case 2: return 0;
    case 3: return std::numeric_limits<double>::quiet_NaN(); // JSON writes it as null
    case 4: return static_cast<std::int32_t>(payload);
    case 5: return std::bit_cast<float>(payload); // any float: inf and NaN among them
    case 6: return static_cast<double>(payload % 1000) / 1e6;
    default: return nullptr;
    }
}

// Every ranged field of the entity and those under it lies in its range.
void check_ranges(const entity& e)
{
    for (const auto& c : e.components())
        if (!check_field_ranges(*c))
            __builtin_trap();
    for (const entity* child : e.children())
        check_ranges(*child);
}

// Paints each line as scene_renderer::draw_track does: its points in
// pixels, the half-width bounded as the desktop bounds it, on a canvas no
// larger than the desktop's pictures.
void paint_lines(const world& w)
{
    constexpr int max_picture_px = 4096;
    const vec2 vp = w.view().viewport();
    const float ppu = w.view().world_to_screen({1, 0}).x - w.view().world_to_screen({0, 0}).x;
    for (const entity* e : w.entities().draw_order()) {
        const auto* l = e->get<line_renderer>();
        if (!l || l->positions.empty() || !e->active_in_hierarchy())
            continue;
        const vec3 at = e->world_position();
        std::vector<look::point> px;
        float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
        for (vec3 p : l->positions) {
            if (!l->world_space)
                p = {p.x + at.x, p.y + at.y, p.z};
            const vec2 q = w.view().world_to_screen({p.x, p.y});
            px.push_back({q.x, q.y});
            left = std::min(left, q.x);
            top = std::min(top, q.y);
            right = std::max(right, q.x);
            bottom = std::max(bottom, q.y);
        }
        const float widest = std::max(l->start_width, l->end_width);
        const float half = std::min(look::widest_line_half(vp.x, vp.y, px.size()), std::max(0.5f, widest * ppu / 2));
        const float x0 = std::floor(left - half - 2);
        const float y0 = std::floor(top - half - 2);
        const float width = std::ceil(right + half + 2 - x0);
        const float height = std::ceil(bottom + half + 2 - y0);
        if (!(width <= max_picture_px && height <= max_picture_px))
            continue;
        for (look::point& q : px)
            q = q - look::point{x0, y0};
        (void)look::paint_polyline(static_cast<int>(width), static_cast<int>(height), px, half, look::rgb(255, 255, 255));
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static component_registry registry = [] {
        component_registry r;
        register_all_components(r);
        return r;
    }();
    if (size < 1 || screens().empty())
        return 0;
    json doc = screens()[data[0] % screens().size()];
    std::vector<slot> slots;
    collect(doc["entities"], slots);
    if (slots.empty())
        return 0;
    // The numbers first, then the lists grown: growing moves the numbers inside.
    std::vector<std::pair<json*, std::size_t>> grow;
    for (std::size_t at = 1; at + 7 <= size; at += 7) {
        const std::size_t pick = (static_cast<std::size_t>(data[at]) | static_cast<std::size_t>(data[at + 1]) << 8) % slots.size();
        const std::uint32_t payload = read_u32(data + at + 3);
        json value = chosen_value(data[at + 2], payload);
        if (value.is_null() && data[at + 2] % 8 == 7)
            grow.emplace_back(slots[pick].field, payload % 10000);
        else
            *slots[pick].number = value;
    }
    for (auto [field, count] : grow)
        if (field->is_array() && !field->empty() && field->size() < count) {
            const json last = field->back();
            while (field->size() < count)
                field->push_back(last);
        }

    app_log log;
    memory_prefs prefs;
    screen_library library(log);
    library.add_text("Fuzzed", doc.dump());
    world w(registry, log, prefs);
    w.set_screen_library(&library);
    // A small view keeps the painting quick; the bounds scale with it.
    w.view().set_viewport(320, 200);
    if (!w.load_now("Fuzzed"))
        return 0;
    for (const entity* root : w.entities().roots())
        check_ranges(*root);
    for (int frame = 0; frame < 120; ++frame)
        w.step({});
    paint_lines(w);
    return 0;
}
