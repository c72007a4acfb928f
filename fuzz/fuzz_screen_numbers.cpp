// A shipped screen with its numbers overwritten: the first byte picks the
// screen, then each 7 bytes pick a number of its components or entity
// positions (2 bytes) and what to put there (1 byte, 4 bytes of value):
// huge, negative, zero, NaN, an integer, a float's bits, a tiny fraction, or
// the list holding it grown to thousands of elements. The screen is loaded,
// every ranged field must then hold a value in its range, and it runs two
// seconds of frames (a first visit's demonstration starts after one), each
// drawn by the look's frame composer, as a window draws them, onto canvases
// in memory. Nothing may crash, and no input may run long or take much memory.
#include "app/register_all.h"
#include "engine/builtins.h"
#include "engine/field_range.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "look/frame.h"
#include "look/text.h"
#include "tests/support/canvas_surface.h"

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

// The fonts, opened once before the first input.
look::font_set& fonts()
{
    static look::font_set opened{look::font_paths::standard(), [](const std::string&) {}};
    return opened;
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    (void)screens();
    (void)fonts();
    return 0;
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
    // A small window keeps the drawing quick; the desktop's bounds on it scale with the window.
    constexpr int width = 160;
    constexpr int height = 100;
    w.view().set_viewport(width, height);
    if (!w.load_now("Fuzzed"))
        return 0;
    for (const entity* root : w.entities().roots())
        check_ranges(*root);
    // One composer for all inputs keeps the pictures it painted; each input starts with a whole frame.
    static bram::testing::canvas_surface surface(width, height);
    static look::frame_composer frame(surface, fonts(), [](const std::string&) {});
    frame.redraw_all();
    for (int k = 0; k < 120; ++k) {
        w.step({});
        frame.after_step(w, false);
        frame.draw(w, false, false, true);
    }
    return 0;
}
