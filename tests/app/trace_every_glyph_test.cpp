// The real binary, headless, on every Latin letter, number and shape
// screen: tracing the dots in writing order, one press per stroke, ends
// with the completion effect; a trace that skips a dot lights nothing
// after it. One run per family reads where the dots are, a second traces
// every screen of the family in turn, moving on with "Next". The record of
// finished glyphs then holds one completion for each screen: the trace that
// skips a dot, after a reload, adds none.
#include "engine/log.h"
#include "glyphs/glyph_tables.h"
#include "system/prefs/sqlite_prefs.h"
#include "tools/content/glyph_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

struct point {
    double x = 0;
    double y = 0;
};

double distance(point a, point b) { return std::hypot(a.x - b.x, a.y - b.y); }

double distance_to_segment(point p, point a, point b)
{
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The dots of one screen, and the first dot (counted from 1) of each stroke.
struct glyph_layout {
    std::string screen;
    std::vector<point> dots;
    std::vector<double> radii; // the dots' touch radii
    std::vector<int> stroke_starts;
    bool starts_stroke(int k) const { return std::find(stroke_starts.begin(), stroke_starts.end(), k) != stroke_starts.end(); }
    bool ends_stroke(int k) const { return k == static_cast<int>(dots.size()) || starts_stroke(k + 1); }
};

// One press per stroke: down on its first dot, through its dots, up.
void trace(std::ostringstream& s, const glyph_layout& g, int from, int to)
{
    for (int k = from; k <= to; ++k) {
        const point& p = g.dots[static_cast<std::size_t>(k - 1)];
        bool begins = k == from || g.starts_stroke(k);
        if (begins && k > from)
            s << "up\n";
        s << (begins ? "down " : "move ") << p.x << " " << p.y << "\n";
    }
    s << "up\n";
}

// A dot to leave out, away from both ends of the trail and kept clear
// (with a margin over its touch radius) by the dot before it and by every
// press and move of the trace that goes on after it, so that nothing reaches it by accident; one
// inside a stroke when there is such. 0 when there is none.
int dot_to_skip(const glyph_layout& g)
{
    const int n = static_cast<int>(g.dots.size());
    constexpr double margin = 0.02;
    std::vector<int> order;
    for (int d = 0; d < n; ++d)
        for (int k : {n / 2 - d, n / 2 + 1 + d})
            if (k > 1 && k < n && std::find(order.begin(), order.end(), k) == order.end())
                order.push_back(k);
    auto kept_clear = [&](int k) {
        point at = g.dots[static_cast<std::size_t>(k - 1)];
        const double clear = g.radii[static_cast<std::size_t>(k - 1)] + margin;
        // Neither the last dot lit before it nor the next one may reach it.
        bool ok = distance(at, g.dots[static_cast<std::size_t>(k - 2)]) > clear &&
            distance(at, g.dots[static_cast<std::size_t>(k)]) > clear;
        for (int j = k + 2; j <= n && ok; ++j) {
            point p = g.dots[static_cast<std::size_t>(j - 1)];
            ok = g.starts_stroke(j) ? distance(at, p) > clear
                                    : distance_to_segment(at, g.dots[static_cast<std::size_t>(j - 2)], p) > clear;
        }
        return ok;
    };
    for (bool inside : {true, false})
        for (int k : order)
            if ((!inside || (!g.starts_stroke(k) && !g.ends_stroke(k))) && kept_clear(k))
                return k;
    return 0;
}

class every_glyph : public ::testing::Test {
protected:
    every_glyph()
    {
        dir = fs::temp_directory_path() / ("bram-glyphs-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        geometry = bram::content::load_geometry_folder(std::string(BRAM_CONTENT_DIR) + "/glyphs/geometry");
    }
    ~every_glyph() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Runs the app on a script from `first`; false with the error output when it fails.
    ::testing::AssertionResult run(const std::string& first, const std::string& script)
    {
        std::ofstream(path("script.txt")) << script;
        std::string cmd = std::string(BRAM_APP_PATH) + " --headless --ads off --prefs " + path("prefs.db") + " --screen " +
            first + " --script " + path("script.txt") + " >" + path("out.txt") + " 2>" + path("err.txt");
        int status = std::system(cmd.c_str());
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
            return ::testing::AssertionSuccess();
        std::ifstream err(path("err.txt"));
        std::stringstream s;
        s << err.rdbuf();
        return ::testing::AssertionFailure() << cmd << " failed: " << s.str();
    }

    static json read(const std::string& file)
    {
        std::ifstream in(file);
        return json::parse(in);
    }
    static const json* entity(const json& d, const std::string& path)
    {
        for (const auto& e : d["entities"])
            if (e["path"] == path)
                return &e;
        return nullptr;
    }
    static std::string dot(int k) { return "Glyph/Dots/dot_" + std::to_string(k); }

    // Every screen of the family: where its dots are, read from the app.
    std::vector<glyph_layout> layouts(const std::vector<bram::glyph_row>& rows)
    {
        std::ostringstream s;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            s << "dump " << path("at_" + std::to_string(i) + ".json") << "\n";
            if (i + 1 < rows.size())
                s << "press Buttons/Next\n";
        }
        EXPECT_TRUE(run(std::string(rows.front().screen), s.str()));
        std::vector<glyph_layout> out;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            glyph_layout g;
            g.screen = rows[i].screen;
            json d = read(path("at_" + std::to_string(i) + ".json"));
            EXPECT_EQ(d["screen"], g.screen);
            auto geo = geometry.glyphs.find(g.screen);
            if (geo == geometry.glyphs.end()) {
                ADD_FAILURE() << g.screen << " has no authored geometry";
                continue;
            }
            int first = 1;
            for (const auto& stroke : geo->second.strokes) {
                g.stroke_starts.push_back(first);
                first += stroke.dots;
            }
            for (int k = 1; k < first; ++k) {
                const json* e = entity(d, dot(k));
                if (!e) {
                    ADD_FAILURE() << g.screen << " has no " << dot(k);
                    break;
                }
                g.dots.push_back({(*e)["position"][0].get<double>(), (*e)["position"][1].get<double>()});
                double radius = 0;
                for (const auto& c : (*e)["components"])
                    if (c["class"] == "touch_collider")
                        radius = c["fields"]["radius"].get<double>();
                g.radii.push_back(radius);
            }
            out.push_back(std::move(g));
        }
        return out;
    }

    void check_family(const std::vector<bram::glyph_row>& rows)
    {
        auto glyphs = layouts(rows);
        ASSERT_EQ(glyphs.size(), rows.size());
        std::ostringstream s;
        s << std::fixed;
        s.precision(4);
        std::vector<int> skipped;
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const auto& g = glyphs[i];
            const int n = static_cast<int>(g.dots.size());
            s << "# " << g.screen << ": the whole glyph\n";
            trace(s, g, 1, n);
            s << "wait 0.6\ndump " << path("done_" + std::to_string(i) + ".json") << "\n";
            // Again from the start, leaving one dot out.
            int k = dot_to_skip(g);
            skipped.push_back(k);
            s << "press Buttons/Reload\n# " << g.screen << ": dot " << k << " left out\n";
            if (k > 0) {
                trace(s, g, 1, k - 1);
                trace(s, g, k + 1, n);
            }
            s << "wait 0.6\ndump " << path("skip_" + std::to_string(i) + ".json") << "\n";
            if (i + 1 < glyphs.size())
                s << "press Buttons/Next\n";
        }
        ASSERT_TRUE(run(glyphs.front().screen, s.str()));
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const auto& g = glyphs[i];
            const int n = static_cast<int>(g.dots.size());
            SCOPED_TRACE(g.screen);
            json done = read(path("done_" + std::to_string(i) + ".json"));
            ASSERT_EQ(done["screen"], g.screen);
            for (int k = 1; k <= n; ++k)
                EXPECT_EQ((*entity(done, dot(k)))["tint"][3], 255) << "dot " << k << " not lit by the trace";
            EXPECT_TRUE((*entity(done, "Effects"))["active"].get<bool>()) << "no completion effect";

            int k = skipped[i];
            ASSERT_GT(k, 0) << "no dot inside a stroke that the rest of the trace keeps clear of";
            json skip = read(path("skip_" + std::to_string(i) + ".json"));
            ASSERT_EQ(skip["screen"], g.screen);
            for (int j = 1; j < k; ++j)
                EXPECT_EQ((*entity(skip, dot(j)))["tint"][3], 255) << "dot " << j << " before the gap not lit";
            for (int j = k; j <= n; ++j)
                EXPECT_NE((*entity(skip, dot(j)))["tint"][3], 255) << "dot " << j << " lit although dot " << k << " was left out";
            EXPECT_FALSE((*entity(skip, "Effects"))["active"].get<bool>()) << "completion effect after a skipped dot";
        }
        bram::app_log log;
        auto store = bram::sqlite_prefs::open(path("prefs.db"), log);
        std::map<std::string, int> counted;
        for (const auto& c : store->record().completions())
            ++counted[c.screen];
        std::map<std::string, int> expected;
        for (const auto& g : glyphs)
            expected[g.screen] = 1;
        EXPECT_EQ(counted, expected);
    }

    fs::path dir;
    bram::content::geometry_file geometry;
};

TEST_F(every_glyph, capital_letters) { check_family(bram::english_capital_rows()); }
TEST_F(every_glyph, small_letters) { check_family(bram::english_small_rows()); }
TEST_F(every_glyph, numbers) { check_family(bram::number_rows()); }
TEST_F(every_glyph, shapes) { check_family(bram::shape_rows()); }

}
