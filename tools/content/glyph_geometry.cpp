#include "tools/content/glyph_geometry.h"

#include "platform/engine/screen_library.h"

#include <algorithm>
#include <cmath>

namespace bram::content {

int glyph_geometry::dot_count() const
{
    int n = 0;
    for (const auto& s : strokes)
        n += s.dots;
    return n;
}

geometry_file parse_geometry(const std::string& json_text)
{
    geometry_file out;
    std::string error;
    auto doc = parse_json_text(json_text, error);
    if (!doc) {
        out.errors.push_back("geometry: " + error);
        return out;
    }
    if (!doc->is_object()) {
        out.errors.push_back("geometry: the document is not an object of glyphs");
        return out;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string& screen = it.key();
        const auto& g = it.value();
        if (!g.is_object() || !g.contains("strokes") || !g["strokes"].is_array()) {
            out.errors.push_back(screen + ": needs a \"strokes\" list");
            continue;
        }
        glyph_geometry geo;
        std::string bad;
        for (const auto& s : g["strokes"]) {
            if (!s.is_object() || !s.contains("points") || !s["points"].is_array() || !s.contains("dots") ||
                !s["dots"].is_number_integer()) {
                bad = "a stroke needs \"points\" and a whole number of \"dots\"";
                break;
            }
            stroke_geometry st;
            long long dots = s["dots"].get<long long>();
            if (dots < 1 || dots > 500) {
                bad = "a stroke carries 1 to 500 dots";
                break;
            }
            st.dots = static_cast<int>(dots);
            for (const auto& p : s["points"]) {
                if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
                    !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>()) ||
                    std::fabs(p[0].get<double>()) > 10 || std::fabs(p[1].get<double>()) > 10) {
                    bad = "a waypoint is two numbers [x, y] near the unit box";
                    break;
                }
                st.points.push_back({p[0].get<float>(), p[1].get<float>()});
            }
            if (!bad.empty())
                break;
            if (st.points.empty()) {
                bad = "a stroke needs at least one waypoint";
                break;
            }
            geo.strokes.push_back(std::move(st));
        }
        if (!bad.empty()) {
            out.errors.push_back(screen + ": " + bad);
            continue;
        }
        out.glyphs[screen] = std::move(geo);
    }
    return out;
}

namespace {

float dist(vec2 a, vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The point at arc length s along the polyline.
vec2 along(const std::vector<vec2>& pts, float s)
{
    for (std::size_t i = 1; i < pts.size(); ++i) {
        float len = dist(pts[i - 1], pts[i]);
        if (s <= len || i + 1 == pts.size()) {
            float t = len > 0 ? std::clamp(s / len, 0.0f, 1.0f) : 0.0f;
            return {pts[i - 1].x + (pts[i].x - pts[i - 1].x) * t, pts[i - 1].y + (pts[i].y - pts[i - 1].y) * t};
        }
        s -= len;
    }
    return pts.back();
}

}

std::vector<vec2> sample_dots(const glyph_geometry& g)
{
    std::vector<vec2> out;
    for (const auto& s : g.strokes) {
        float total = 0;
        for (std::size_t i = 1; i < s.points.size(); ++i)
            total += dist(s.points[i - 1], s.points[i]);
        for (int k = 0; k < s.dots; ++k) {
            float at = s.dots == 1 ? 0 : total * static_cast<float>(k) / static_cast<float>(s.dots - 1);
            out.push_back(along(s.points, at));
        }
    }
    return out;
}

std::vector<vec2> provisional_dots(const glyph_expectations& e)
{
    constexpr int per_row = 10;
    std::vector<int> lengths;
    int previous = 0;
    for (int end : e.stroke_ends) {
        lengths.push_back(end - previous);
        previous = end;
    }
    lengths.push_back(e.dot_count - previous);
    int rows = 0;
    for (int n : lengths)
        rows += (n + per_row - 1) / per_row;
    float pitch = rows > 1 ? std::min(0.14f, 0.9f / static_cast<float>(rows - 1)) : 0;
    std::vector<vec2> out;
    int row = 0;
    for (int n : lengths) {
        for (int k = 0; k < n; ++k) {
            if (k > 0 && k % per_row == 0)
                ++row;
            float x = 0.05f + 0.1f * static_cast<float>(k % per_row);
            float y = 0.95f - pitch * static_cast<float>(row);
            out.push_back({x, y});
        }
        ++row;
    }
    return out;
}

std::string check_geometry(const glyph_geometry& g, const glyph_expectations& e)
{
    if (g.dot_count() != e.dot_count)
        return "the strokes carry " + std::to_string(g.dot_count()) + " dots, the glyph needs " + std::to_string(e.dot_count);
    std::vector<int> ends;
    int n = 0;
    for (const auto& s : g.strokes) {
        n += s.dots;
        ends.push_back(n);
    }
    for (int end : e.stroke_ends)
        if (std::find(ends.begin(), ends.end(), end) == ends.end())
            return "no stroke ends at dot " + std::to_string(end);
    return "";
}

}
