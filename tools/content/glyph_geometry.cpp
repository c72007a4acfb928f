/*
 * Reads glyph outlines from JSON and turns them into curves and evenly spaced dots. Parsing checks
 * each glyph as a whole and collects messages beside the glyphs that passed. Each stroke's
 * waypoints become a dense polyline, and the sampling functions measure arc length along it to
 * place dots. Where no outline is given, rows of dots can be built from the expected counts alone,
 * and a last check compares an outline's dots and stroke ends with those expectations.
 */
#include "tools/content/glyph_geometry.h"

#include "engine/screen_library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace bram::content {

int glyph_geometry::dot_count() const
{
    int n = 0;
    for (const auto& s : strokes)
        n += s.dots;
    return n;
}

// A running total: strokes of 4, 5 and 3 dots end at 4, 9 and 12, the last being the whole dot
// count.
std::vector<int> glyph_geometry::stroke_ends() const
{
    std::vector<int> ends;
    int n = 0;
    for (const auto& s : strokes) {
        n += s.dots;
        ends.push_back(n);
    }
    return ends;
}

namespace {

// Reads one waypoint: [x, y] or [x, y, "corner"]; empty text when fine.
std::string read_waypoint(const nlohmann::json& p, waypoint& out)
{
    const char* shape = "a waypoint is [x, y] or [x, y, \"corner\"], two numbers near the unit box";
    if (!p.is_array() || p.size() < 2 || p.size() > 3 || !p[0].is_number() || !p[1].is_number())
        return shape;
    double x = p[0].get<double>();
    double y = p[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 10 || std::fabs(y) > 10)
        return shape;
    if (p.size() == 3 && !(p[2].is_string() && p[2].get<std::string>() == "corner"))
        return shape;
    // Written after every check has passed, so a refused waypoint leaves `out` untouched. The
    // range was tested on the doubles, before they are narrowed to float.
    out.at = {static_cast<float>(x), static_cast<float>(y)};
    out.corner = p.size() == 3;
    return "";
}

}

// A glyph with a fault is left out whole and reported with its first fault, while the others still
// load. A caller must therefore look at the errors as well as the glyphs.
geometry_file parse_geometry(const std::string& json_text)
{
    geometry_file out;
    auto doc = parse_json_text(json_text);
    if (!doc) {
        out.errors.push_back("geometry: " + doc.message());
        return out;
    }
    if (!doc->is_object()) {
        out.errors.push_back("geometry: the document is not an object of glyphs");
        return out;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string& screen = it.key();
        const auto& g = it.value();
        // The order of these tests matters: `g` is const, and reading a missing key from a const
        // JSON object with [] is not allowed, so `contains` comes first.
        if (!g.is_object() || !g.contains("strokes") || !g["strokes"].is_array()) {
            out.errors.push_back(screen + ": needs a \"strokes\" list");
            continue;
        }
        glyph_geometry geo;
        if (g.contains("glyph") && g["glyph"].is_string())
            geo.label = g["glyph"].get<std::string>();
        std::string bad;
        for (const auto& s : g["strokes"]) {
            if (!s.is_object() || !s.contains("points") || !s["points"].is_array() || !s.contains("dots") ||
                !s["dots"].is_number_integer()) {
                bad = "a stroke needs \"points\" and a whole number of \"dots\"";
                break;
            }
            stroke_geometry st;
            // Read as a wide integer and range-checked before it is narrowed, so a huge number is
            // refused rather than wrapped into a valid count.
            long long dots = s["dots"].get<long long>();
            if (dots < 1 || dots > 500) {
                bad = "a stroke carries 1 to 500 dots";
                break;
            }
            st.dots = static_cast<int>(dots);
            if (s.contains("closed")) {
                if (!s["closed"].is_boolean()) {
                    bad = "\"closed\" is true or false";
                    break;
                }
                st.closed = s["closed"].get<bool>();
            }
            if (s.contains("corner_dots")) {
                if (!s["corner_dots"].is_boolean()) {
                    bad = "\"corner_dots\" is true or false";
                    break;
                }
                st.corner_dots = s["corner_dots"].get<bool>();
            }
            if (s["points"].size() > 200) {
                bad = "a stroke has at most 200 waypoints";
                break;
            }
            for (const auto& p : s["points"]) {
                waypoint w;
                bad = read_waypoint(p, w);
                if (!bad.empty())
                    break;
                st.points.push_back(w);
            }
            // The break inside the waypoint loop leaves that loop alone; this one carries the
            // fault out of the stroke loop.
            if (!bad.empty())
                break;
            if (st.points.empty()) {
                bad = "a stroke needs at least one waypoint";
                break;
            }
            geo.strokes.push_back(std::move(st));
        }
        if (bad.empty() && g.contains("heavier")) {
            // Half a unit at most: more would blot a letter drawn about ten units tall.
            if (!g["heavier"].is_number() || g["heavier"].get<double>() < 0 || g["heavier"].get<double>() > 0.5)
                bad = "\"heavier\" is a number of world units from 0 to 0.5";
            else
                geo.heavier = g["heavier"].get<float>();
        }
        if (!bad.empty()) {
            out.errors.push_back(screen + ": " + bad);
            continue;
        }
        out.glyphs[screen] = std::move(geo);
    }
    return out;
}

geometry_file load_geometry_folder(const std::string& folder)
{
    namespace fs = std::filesystem;
    geometry_file out;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& f : fs::directory_iterator(folder, ec))
        if (f.path().extension() == ".json")
            files.push_back(f.path());
    if (ec) {
        out.errors.push_back(folder + ": " + ec.message());
        return out;
    }
    // A directory is listed in no fixed order. Sorting makes the messages repeatable and settles
    // which file wins when two give the same screen: the first by name.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto one = parse_geometry(text.str());
        std::string label = f.filename().string() + ": ";
        for (const auto& e : one.errors)
            out.errors.push_back(label + e);
        for (auto& [screen, g] : one.glyphs) {
            if (out.glyphs.count(screen)) {
                out.errors.push_back(label + screen + ": given in another file as well");
                continue;
            }
            out.glyphs[screen] = std::move(g);
        }
    }
    return out;
}

namespace {

float dist(vec2 a, vec2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Not clamped: the curve below relies on values of t outside 0 to 1 to run past a point.
vec2 lerp(vec2 a, vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Mixes two points at the knot values ta and tb for the parameter t.
vec2 mix(vec2 a, vec2 b, float ta, float tb, float t) { return tb - ta > 0 ? lerp(a, b, (t - ta) / (tb - ta)) : a; }

// One centripetal Catmull-Rom segment from p1 to p2, p0 and p3 its neighbours.
void add_segment(std::vector<vec2>& out, vec2 p0, vec2 p1, vec2 p2, vec2 p3, int steps)
{
    // Knots are spaced by the square root of the distance, which keeps the curve from looping or
    // overshooting between unevenly spaced points. The small floor keeps neighbouring knots apart
    // when two points coincide.
    auto knot = [](vec2 a, vec2 b) { return std::max(1e-6f, std::sqrt(dist(a, b))); };
    float t0 = 0;
    float t1 = t0 + knot(p0, p1);
    float t2 = t1 + knot(p1, p2);
    float t3 = t2 + knot(p2, p3);
    // Starts at 1, so p1 is not emitted: the caller or the segment before has already put it
    // there. The last step lands on p2.
    for (int i = 1; i <= steps; ++i) {
        float t = t1 + (t2 - t1) * static_cast<float>(i) / static_cast<float>(steps);
        vec2 a1 = mix(p0, p1, t0, t1, t);
        vec2 a2 = mix(p1, p2, t1, t2, t);
        vec2 a3 = mix(p2, p3, t2, t3, t);
        vec2 b1 = mix(a1, a2, t0, t2, t);
        vec2 b2 = mix(a2, a3, t1, t3, t);
        out.push_back(mix(b1, b2, t1, t2, t));
    }
}

// A smooth curve through the points. At an end the curve runs on towards the
// given neighbour, or straight on (the end's inner neighbour reflected).
void add_piece(std::vector<vec2>& out, const std::vector<vec2>& p, const vec2* before_first = nullptr,
    const vec2* after_last = nullptr)
{
    constexpr int steps = 24;
    // Later pieces begin where the one before ended, so that point is already in `out`.
    if (out.empty())
        out.push_back(p.front());
    if (p.size() == 2 && !before_first && !after_last) {
        for (int i = 1; i <= steps; ++i)
            out.push_back(lerp(p[0], p[1], static_cast<float>(i) / steps));
        return;
    }
    // For an end at (0,0) and an inner point at (1,2) this gives (-1,-2), so the curve leaves the
    // end without bending towards an invented neighbour.
    auto reflect = [](vec2 end, vec2 inner) { return vec2{2 * end.x - inner.x, 2 * end.y - inner.y}; };
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        vec2 before = i > 0 ? p[i - 1] : before_first ? *before_first : reflect(p[0], p[1]);
        vec2 after = i + 2 < p.size() ? p[i + 2] : after_last ? *after_last : reflect(p[i + 1], p[i]);
        add_segment(out, before, p[i], p[i + 1], after, steps);
    }
}

// The point at arc length s along the polyline.
vec2 along(const std::vector<vec2>& pts, float s)
{
    for (std::size_t i = 1; i < pts.size(); ++i) {
        float len = dist(pts[i - 1], pts[i]);
        // With segments of 3 and 4, s = 5 passes the first with 2 left and lands halfway along the
        // second. The last segment takes whatever remains, and the clamp then holds a length past
        // the end at the end point.
        if (s <= len || i + 1 == pts.size()) {
            float t = len > 0 ? std::clamp(s / len, 0.0f, 1.0f) : 0.0f;
            return lerp(pts[i - 1], pts[i], t);
        }
        s -= len;
    }
    return pts.back();
}

}

std::vector<vec2> stroke_curve(const stroke_geometry& s)
{
    std::vector<vec2> out;
    if (s.points.empty())
        return out;
    // Waypoints that repeat the one before add nothing to the curve.
    std::vector<waypoint> pts;
    // A repeated waypoint is dropped but its corner mark moves to the one kept; otherwise the
    // curve would round off that corner.
    for (const auto& w : s.points)
        if (pts.empty() || dist(pts.back().at, w.at) > 1e-6f)
            pts.push_back(w);
        else if (w.corner)
            pts.back().corner = true;
    if (s.closed && pts.size() > 1 && dist(pts.front().at, pts.back().at) < 1e-6f)
        pts.pop_back();
    if (pts.size() == 1)
        return {pts[0].at};
    if (s.closed && pts.size() > 2 &&
        std::none_of(pts.begin(), pts.end(), [](const waypoint& w) { return w.corner; })) {
        // A smooth loop: every segment takes its neighbours round the loop.
        const std::size_t n = pts.size();
        out.push_back(pts[0].at);
        // Adding n before subtracting 1 keeps the unsigned index from wrapping at i = 0. Four
        // waypoints give 1 + 4 * 24 = 97 points, the last back on the first.
        for (std::size_t i = 0; i < n; ++i)
            add_segment(out, pts[(i + n - 1) % n].at, pts[i].at, pts[(i + 1) % n].at, pts[(i + 2) % n].at, 24);
        return out;
    }
    // A loop with corners comes back to its first waypoint; unless that is a
    // corner, the curve runs smoothly through it.
    bool smooth_join = s.closed && !pts.front().corner;
    // Both neighbours are taken before the first waypoint is appended again, since after that the
    // back of the list would be the joint itself.
    vec2 loop_before = pts.back().at;
    vec2 loop_after = pts.size() > 1 ? pts[1].at : pts[0].at;
    if (s.closed)
        pts.push_back(pts.front());
    bool first_piece = true;
    std::vector<vec2> piece{pts[0].at};
    for (std::size_t i = 1; i < pts.size(); ++i) {
        piece.push_back(pts[i].at);
        bool last = i + 1 == pts.size();
        // A corner ends one smooth piece and starts the next, and neither piece is told of the
        // points beyond it, which is what lets the direction change sharply. Waypoints A, B, C and
        // D with a corner at C give a curve A-B-C and a straight line C-D.
        if (pts[i].corner || last) {
            add_piece(out, piece, smooth_join && first_piece ? &loop_before : nullptr,
                smooth_join && last ? &loop_after : nullptr);
            piece = {pts[i].at};
            first_piece = false;
        }
    }
    return out;
}

std::vector<vec2> sample_stroke(const stroke_geometry& s)
{
    std::vector<vec2> out;
    auto curve = stroke_curve(s);
    if (curve.empty())
        return out;
    float total = 0;
    for (std::size_t i = 1; i < curve.size(); ++i)
        total += dist(curve[i - 1], curve[i]);
    // An open stroke has a gap fewer than its dots; a loop has as many.
    float gaps = static_cast<float>(s.closed ? s.dots : s.dots - 1);
    for (int k = 0; k < s.dots; ++k) {
        float at = gaps <= 0 ? 0 : total * static_cast<float>(k) / gaps;
        out.push_back(along(curve, at));
    }
    return out;
}

float polyline_length(const std::vector<vec2>& line)
{
    float total = 0;
    for (std::size_t i = 1; i < line.size(); ++i)
        total += dist(line[i - 1], line[i]);
    return total;
}

vec2 point_along(const std::vector<vec2>& line, float at)
{
    if (line.empty())
        return {};
    return along(line, std::max(0.0f, at));
}

// Both ends are included: 4 dots from 1 to 4 stand at 1, 2, 3 and 4. A single dot stands at
// `from`, and a `to` below `from` runs backwards. Positions off the line are held at its ends.
std::vector<vec2> spread_along(const std::vector<vec2>& line, float from, float to, int dots)
{
    std::vector<vec2> out;
    for (int k = 0; k < dots; ++k) {
        float t = dots > 1 ? static_cast<float>(k) / static_cast<float>(dots - 1) : 0.0f;
        out.push_back(point_along(line, from + (to - from) * t));
    }
    return out;
}

std::vector<vec2> joined_curve(const glyph_geometry& g)
{
    std::vector<vec2> out;
    for (const auto& s : g.strokes) {
        auto c = stroke_curve(s);
        if (c.empty())
            continue;
        // A stroke is turned round when its far end is nearer to where the line stands, so the
        // joined line does not jump back across the glyph. The first stroke keeps its written
        // direction and so decides that of the rest.
        if (!out.empty() && dist(out.back(), c.back()) < dist(out.back(), c.front()))
            std::reverse(c.begin(), c.end());
        out.insert(out.end(), c.begin(), c.end());
    }
    // Close the line when it ends a dot's gap or so from where it began (an
    // outline whose last stroke stops short of dot 1).
    float gap = out.size() > 2 ? dist(out.front(), out.back()) : 1;
    if (gap > 1e-6f && gap < 0.3f)
        out.push_back(out.front());
    return out;
}

std::vector<vec2> sample_dots(const glyph_geometry& g)
{
    std::vector<vec2> out;
    for (const auto& s : g.strokes) {
        auto dots = sample_stroke(s);
        out.insert(out.end(), dots.begin(), dots.end());
    }
    return out;
}

// The expected ends leave out the last stroke's, which is added from the dot count: ends 4 and 9
// with 12 dots give lengths 4, 5 and 3.
std::vector<int> provisional_strokes(const glyph_expectations& e)
{
    std::vector<int> lengths;
    int previous = 0;
    for (int end : e.stroke_ends) {
        lengths.push_back(end - previous);
        previous = end;
    }
    lengths.push_back(e.dot_count - previous);
    return lengths;
}

std::vector<vec2> provisional_dots(const glyph_expectations& e)
{
    constexpr int per_row = 10;
    std::vector<int> lengths = provisional_strokes(e);
    int rows = 0;
    for (int n : lengths)
        rows += (n + per_row - 1) / per_row;
    // Rows are 0.14 apart until they would no longer fit, from 8 rows on. Ten rows are 0.1 apart,
    // which puts the lowest at 0.05.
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
        // Each stroke starts a row of its own. Strokes of 12 and 5 dots fill three rows, the
        // second holding just dots 11 and 12.
        ++row;
    }
    return out;
}

result<void> check_geometry(const glyph_geometry& g, const glyph_expectations& e)
{
    if (g.dot_count() != e.dot_count)
        return fail("the strokes carry " + std::to_string(g.dot_count()) + " dots, the glyph needs "
            + std::to_string(e.dot_count));
    std::vector<int> ends = g.stroke_ends();
    // Tested one way: every expected end must be a stroke's end, but the outline may have more
    // strokes. Strokes ending at 4, 9 and 12 satisfy an expected end at 9.
    for (int end : e.stroke_ends)
        if (std::find(ends.begin(), ends.end(), end) == ends.end())
            return fail("no stroke ends at dot " + std::to_string(end));
    return {};
}

}
