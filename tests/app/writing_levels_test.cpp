// The three levels of a glyph screen through the real binary, headless:
// scripts write strokes, dumps and the preference file tell what happened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Runs the built app as a child process and judges it by what it leaves behind, the JSON dump and
// the SQLite preference file. A test usually reads the dots of a screen from a first run, turns
// them into strokes, moves or reverses these as it needs, and writes them as script lines for
// further runs. Each run is a new process, so the chosen level and the recorded completions pass
// from one run to the next through the preference file alone. Tests that need a clean record for
// each screen or case remove that file first.
struct point {
    double x = 0;
    double y = 0;
};
using stroke = std::vector<point>;

// Gives a test its own folder and the helpers to run the app and look things up in the dump.
// entity, fields and writing return references into the dump they are given, so a test keeps the
// result of run in a named variable for as long as it uses them.
class writing_levels : public ::testing::Test {
protected:
    writing_levels()
    {
        // The process id and the test name together keep tests apart, whether they run side by
        // side in several processes or one after another in the same one.
        dir = fs::temp_directory_path()
            / ("bram-levels-" + std::to_string(::getpid()) + "-"
                + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, and a folder left by a run that was killed would bring its
        // old preference file with it.
        fs::remove_all(dir);
        fs::create_directories(dir);
        prefs = dir / "prefs.db";
    }
    ~writing_levels() override { fs::remove_all(dir); }

    // Runs the app headless on the screen with the script; returns its dump.
    json run(const std::string& screen, const std::string& script)
    {
        // The unnamed stream is closed at the end of this statement, so the whole script is on
        // disk before the app starts.
        std::ofstream(dir / "script.txt") << script;
        // The parts are joined without quotes for the shell, so the screen name and the paths must
        // hold no spaces or shell characters.
        const std::string cmd = std::string(BRAM_APP_PATH) + " --headless --screen " + screen + " --prefs "
            + prefs.string() + " --script " + (dir / "script.txt").string() + " --dump " + (dir / "dump.json").string()
            + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        // WIFEXITED comes first because a process ended by a signal has no exit code. EXPECT is
        // used since the ASSERT macros need a function that returns nothing.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << screen;
        std::ifstream in(dir / "dump.json");
        return json::parse(in);
    }

    static const json& entity(const json& d, const std::string& path)
    {
        for (const auto& e : d["entities"])
            if (e["path"] == path)
                return e;
        ADD_FAILURE() << "no entity " << path;
        // Static, so that the returned reference stays valid after the call; the failure is
        // already recorded by then.
        static const json none = json::object();
        return none;
    }
    static const json& fields(const json& d, const std::string& path, const std::string& component)
    {
        // Takes the first component of that class on the entity.
        for (const auto& c : entity(d, path)["components"])
            if (c["class"] == component)
                return c["fields"];
        ADD_FAILURE() << "no " << component << " on " << path;
        static const json none = json::object();
        return none;
    }
    static const json& writing(const json& d) { return fields(d, "Writing", "free_writing"); }

    // The glyph's strokes through its dots, as the screen lays them out.
    std::vector<stroke> strokes_of(const std::string& screen)
    {
        // An empty script presses nothing, so the screen opens at the level the preference file
        // holds for it; the dots are read by path whether they are active or not.
        const json d = run(screen, "");
        std::vector<stroke> out;
        // Dots are numbered from 1 through the whole glyph, while the path gives a count for each
        // stroke, so this number runs on: counts of 5 and 4 would give dots 1 to 5, then 6 to 9.
        int dot = 1;
        for (int n : fields(d, "Trace_Path", "glyph_path")["strokes"]) {
            stroke s;
            for (int k = 0; k < n; ++k, ++dot) {
                const auto& p = entity(d, "Glyph/Dots/dot_" + std::to_string(dot))["position"];
                s.push_back({p[0].get<double>(), p[1].get<double>()});
            }
            out.push_back(s);
        }
        return out;
    }

    // Each stroke one press, with a moment after each lift.
    static std::string write_strokes(const std::vector<stroke>& strokes)
    {
        std::ostringstream s;
        for (const auto& st : strokes) {
            // The first point presses and the others move, so a stroke of one point becomes a
            // press and a lift with no move between.
            for (std::size_t k = 0; k < st.size(); ++k)
                s << (k == 0 ? "down " : "move ") << st[k].x << " " << st[k].y << "\n";
            s << "up\nframes 2\n";
        }
        return s.str();
    }

    // The rows of a query on the preference file, columns joined by "|".
    std::vector<std::string> rows(const std::string& sql) const
    {
        // Stays empty when the file cannot be opened or the query fails, so a comparison with
        // expected rows then fails instead of passing unseen.
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        // Read-only, so a missing file is an error here and is not created by the look at it.
        if (sqlite3_open_v2(prefs.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            sqlite3_exec(
                db, sql.c_str(),
                [](void* to, int n, char** values, char**) {
                    // SQLite calls this once for each row. The lambda captures nothing, as a C
                    // callback must, and reaches the result through the void pointer.
                    std::string row;
                    // A NULL column arrives as a null pointer, from which a std::string must not
                    // be built. The separator goes before each column but the first.
                    for (int i = 0; i < n; ++i)
                        row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                    static_cast<std::vector<std::string>*>(to)->push_back(row);
                    // Any other value would make SQLite stop the query.
                    return 0;
                },
                &out, nullptr);
        // Needed after a failed open too, since SQLite usually hands back a handle even then;
        // closing a null one does nothing.
        sqlite3_close(db);
        return out;
    }

    fs::path dir;
    // Shared by all runs of one test; removing it puts the app back to no stored levels and no
    // completions.
    fs::path prefs;
};

// Smaller and moved: the child writes anywhere in the glyph area at Write.
std::vector<stroke> moved(std::vector<stroke> strokes, double scale, double dx, double dy)
{
    // Scales about the origin and then shifts: with scale 0.7 and dx 0.6 a point at x = 2 lands at
    // 1.4 + 0.6 = 2. The strokes came by value, so the caller's own stay as they were.
    for (auto& s : strokes)
        for (auto& p : s)
            p = {p.x * scale + dx, p.y * scale + dy};
    return strokes;
}

// Turns round the order of the points in the first stroke and leaves the others alone. There must
// be at least one stroke.
std::vector<stroke> first_reversed(std::vector<stroke> strokes)
{
    std::reverse(strokes.front().begin(), strokes.front().end());
    return strokes;
}

// Shape_3 draws its model with a line renderer and the other three with a sprite, which the test
// of the returning model has to tell apart.
const char* const screens[] = {"English_1", "Number_4", "Shape_3", "Tamil_1"};

TEST_F(writing_levels, a_good_writing_completes_at_every_level_and_is_recorded_with_it)
{
    for (const std::string screen : screens) {
        SCOPED_TRACE(screen);
        // The rows at the end must come from this screen's three runs alone.
        fs::remove(prefs);
        const auto strokes = strokes_of(screen);
        struct level {
            const char* button;
            const char* word;
            std::vector<stroke> writing;
        };
        // Trace and Starts are written right on the dots; the Write strokes are shrunk and
        // shifted, since that level does not ask for the place.
        const level levels[] = {
            {"Level_Trace", "trace", strokes},
            {"Level_Starts", "starts", strokes},
            {"Level_Write", "write", moved(strokes, 0.7, 0.6, 0.4)},
        };
        for (const auto& l : levels) {
            SCOPED_TRACE(l.word);
            const json d = run(screen, std::string("press Buttons/") + l.button + "\n" + write_strokes(l.writing)
                                           + "wait 0.6\n");
            EXPECT_TRUE(entity(d, "Effects")["active"].get<bool>());
            EXPECT_EQ(writing(d)["level"], l.word);
            // At Trace the level word and the completion effect are checked, but no verdict is
            // asked for.
            if (std::string(l.word) != "trace") {
                EXPECT_EQ(writing(d)["verdict"], "accepted");
                EXPECT_TRUE(writing(d)["done"].get<bool>());
                EXPECT_EQ(writing(d)["covered"], strokes.size());
                EXPECT_EQ(writing(d)["findings"], json::array());
            }
        }
        // One completion for each run, in the order of the runs. The level is stored as a number:
        // 0 for trace, 1 for starts, 2 for write.
        EXPECT_EQ(rows("SELECT screen, level FROM completions ORDER BY rowid"),
                  (std::vector<std::string>{screen + "|0", screen + "|1", screen + "|2"}));
        // The last button pressed was Level_Write, so its number is the one kept.
        EXPECT_EQ(rows("SELECT value FROM prefs WHERE key = 'level:" + screen + "'"), std::vector<std::string>{"2"});
    }
}

TEST_F(writing_levels, an_accepted_stroke_chimes_and_becomes_a_clean_line_in_the_lit_colour)
{
    const auto strokes = strokes_of("English_1");
    // The same script without the stroke. Subtracting its sound count leaves out whatever the
    // start and the button play, so the difference of 1 is the chime.
    const json before = run("English_1", "press Buttons/Level_Starts\nframes 2\n");
    const json after = run("English_1", "press Buttons/Level_Starts\nframes 2\n" + write_strokes({strokes[0]}));
    EXPECT_EQ(writing(after)["verdict"], "accepted");
    EXPECT_EQ(writing(after)["strokes"], 1);
    EXPECT_EQ(after["sounds_started"].get<int>() - before["sounds_started"].get<int>(), 1);
    const auto& clean = fields(after, "Writing/Parts/Clean/Stroke_1", "line_renderer");
    // Guards the indexing below; two points are also the least that make a line.
    ASSERT_GE(clean["positions"].size(), 2u);
    // The template stroke itself, from its start: clean, not the finger's wobble.
    EXPECT_NEAR(clean["positions"][0][0].get<double>(), strokes[0].front().x, 0.01);
    EXPECT_NEAR(clean["positions"][0][1].get<double>(), strokes[0].front().y, 0.01);
    EXPECT_NEAR(clean["start_color"][0].get<double>(), 1.0, 0.01);
    // Colours are fractions of one here, so 122 of 255 is about 0.478.
    EXPECT_NEAR(clean["start_color"][1].get<double>(), 122 / 255.0, 0.01);
    EXPECT_NEAR(clean["start_color"][2].get<double>(), 26 / 255.0, 0.01);
    // The child's own ink is emptied once the clean line stands in its place.
    EXPECT_TRUE(fields(after, "Writing/Parts/Ink/Line_1", "line_renderer")["positions"].empty());
    // The next stroke's start is shown only now.
    EXPECT_FALSE(entity(before, "Writing/Parts/Starts/Start_2")["active"].get<bool>());
    // Before the stroke the first mark shows and the second does not; after it the two have
    // changed places.
    EXPECT_TRUE(entity(before, "Writing/Parts/Starts/Start_1")["active"].get<bool>());
    EXPECT_FALSE(entity(after, "Writing/Parts/Starts/Start_1")["active"].get<bool>());
    EXPECT_TRUE(entity(after, "Writing/Parts/Starts/Start_2")["active"].get<bool>());
}

// One stroke lifted half way and taken up again where it was left, and two
// strokes that meet end to start written as one: both count as written.
TEST_F(writing_levels, a_stroke_in_two_pieces_and_two_strokes_joined_are_accepted)
{
    const auto a = strokes_of("English_1");
    const stroke& leg = a[0];
    // The two pieces share the middle dot. With 5 dots half is 2: the first piece takes indexes 0
    // to 2, the + 1 being there because the end is exclusive, and the rest takes 2 to 4, starting
    // where the first was lifted.
    const std::size_t half = leg.size() / 2;
    const stroke first(leg.begin(), leg.begin() + static_cast<std::ptrdiff_t>(half) + 1);
    const stroke rest(leg.begin() + static_cast<std::ptrdiff_t>(half), leg.end());
    const json piece = run("English_1", "press Buttons/Level_Starts\n" + write_strokes({first}));
    // An unfinished piece is neither accepted nor counted as a faulty try; the app waits for more.
    EXPECT_EQ(writing(piece)["verdict"], "none");
    EXPECT_EQ(writing(piece)["covered"], 0);
    EXPECT_EQ(writing(piece)["tries"], 0);
    const json whole = run("English_1", "press Buttons/Level_Starts\n" + write_strokes({first, rest}));
    EXPECT_EQ(writing(whole)["verdict"], "accepted");
    // covered counts strokes of the glyph and strokes counts presses: here one stroke took two
    // presses, while the joined pair below covers two strokes with one press.
    EXPECT_EQ(writing(whole)["covered"], 1);
    EXPECT_EQ(writing(whole)["strokes"], 2);

    // The triangle's left side runs on into its base.
    const auto t = strokes_of("Shape_3");
    stroke joined = t[0];
    // The first dot of the base is left out because the left side already ends there, and the
    // point would come twice.
    joined.insert(joined.end(), t[1].begin() + 1, t[1].end());
    const json two = run("Shape_3", "press Buttons/Level_Starts\n" + write_strokes({joined}));
    EXPECT_EQ(writing(two)["verdict"], "accepted");
    EXPECT_EQ(writing(two)["covered"], 2);
    EXPECT_EQ(writing(two)["strokes"], 1);
    // With two strokes covered by one press, the next mark has to jump to the third stroke.
    EXPECT_TRUE(entity(two, "Writing/Parts/Starts/Start_3")["active"].get<bool>());
}

// At Write any place in the glyph area and any size from half to one and a
// half of the model's does; much smaller or larger is no writing of the glyph.
TEST_F(writing_levels, at_write_the_size_counts_and_the_place_does_not)
{
    const auto strokes = strokes_of("English_1");
    struct writing_case {
        double scale, dx, dy;
        bool completes;
    };
    // 0.55 and 1.4 lie just inside the limits of 0.5 and 1.5, while 0.3 and 1.8 lie clearly
    // outside. The shift of the first case moves the writing far from the model and must not
    // matter.
    for (const auto& c : {writing_case{0.55, -2.2, -1.5, true}, writing_case{1.4, 0, 0.2, true},
             writing_case{0.3, 1.5, 1.0, false}, writing_case{1.8, 0, 0.3, false}}) {
        SCOPED_TRACE(std::to_string(c.scale) + "x");
        // Without this, completions from an earlier case would be counted again.
        fs::remove(prefs);
        const json d = run("English_1", "press Buttons/Level_Write\n" + write_strokes(moved(strokes, c.scale, c.dx, c.dy))
                                            + "wait 0.6\n");
        EXPECT_EQ(writing(d)["done"].get<bool>(), c.completes);
        EXPECT_EQ(entity(d, "Effects")["active"].get<bool>(), c.completes);
        // count(*) gives one row even when the table is empty, so at(0) has something to read.
        EXPECT_EQ(rows("SELECT count(*) FROM completions").at(0), c.completes ? "1" : "0");
    }
}

TEST_F(writing_levels, a_reversed_stroke_is_a_direction_fault_and_that_stroke_alone_is_shown)
{
    for (const std::string screen : screens)
        for (const std::string level : {"Starts", "Write"}) {
            SCOPED_TRACE(screen + " at " + level);
            // After this the last point of strokes.front() is the true start of the stroke; the
            // checks of the demonstration below rely on it.
            const auto strokes = first_reversed(strokes_of(screen));
            const json d = run(screen, "press Buttons/Level_" + level + "\n" + write_strokes({strokes.front()}));
            EXPECT_EQ(writing(d)["verdict"], "rejected");
            // A rejected press counts as a try but is not kept among the strokes written.
            EXPECT_EQ(writing(d)["tries"], 1);
            EXPECT_EQ(writing(d)["strokes"], 0);
            // Searched for instead of compared as a whole, so further findings beside this one do
            // no harm.
            EXPECT_NE(std::find(writing(d)["findings"].begin(), writing(d)["findings"].end(),
                          json{{"stroke", 1}, {"kind", "direction"}}),
                writing(d)["findings"].end())
                << writing(d)["findings"];
            // The demonstration draws the first stroke only, from its start.
            EXPECT_TRUE(fields(d, "Show_Me", "show_me")["playing"].get<bool>());
            EXPECT_FALSE(entity(d, "Show_Me/Starts")["active"].get<bool>());
            const auto& demo = fields(d, "Glyph/Demo/Stroke_1", "line_renderer")["positions"];
            ASSERT_FALSE(demo.empty());
            // back() and not front(), because the written stroke was reversed: the demonstration
            // has to begin at the right end.
            EXPECT_NEAR(demo[0][0].get<double>(), strokes.front().back().x, 0.01);
            EXPECT_NEAR(demo[0][1].get<double>(), strokes.front().back().y, 0.01);
            EXPECT_TRUE(fields(d, "Glyph/Demo/Stroke_2", "line_renderer")["positions"].empty());
            // The faulty ink fades while the right stroke is shown.
            const auto& ink = fields(d, "Writing/Parts/Ink/Line_1", "line_renderer");
            // The fourth value of a colour is its opacity, so less than 1 means the fading has
            // begun.
            EXPECT_LT(ink["start_color"][3].get<double>(), 1.0);
        }
}

TEST_F(writing_levels, three_faulty_tries_of_a_stroke_bring_the_model_back_until_it_is_written)
{
    for (const std::string screen : screens) {
        SCOPED_TRACE(screen);
        const auto strokes = strokes_of(screen);
        const std::string wrong = write_strokes({first_reversed(strokes).front()});
        const bool shape = screen == "Shape_3";
        const std::string model = shape ? "Glyph/Track" : "Glyph/Picture";
        // A line colour runs from 0 to 1 and a sprite tint from 0 to 255, so the first is brought
        // to the second's scale. It is rounded because 0.4 * 255 can come out just under 102, and
        // a plain cast would make that 101.
        auto model_alpha = [&](const json& d) {
            return shape ? static_cast<int>(std::lround(
                               fields(d, model, "line_renderer")["start_color"][3].get<double>() * 255))
                         : fields(d, model, "sprite_renderer")["tint"][3].get<int>();
        };
        struct step {
            std::string level;
            int tries;
            int alpha_before; // the model after two faulty tries
            int alpha_after;  // after the third
        };
        // Write has no model, and gets the faint one back; Starts has the faint one and gets the full one.
        for (const step& s : {step{"Write", 3, 0, 102}, step{"Starts", 3, 102, 255}}) {
            SCOPED_TRACE(s.level);
            // The button is pressed in each script, so a run does not depend on the level an
            // earlier one stored.
            const std::string choose = "press Buttons/Level_" + s.level + "\n";
            const json two = run(screen, choose + wrong + wrong);
            EXPECT_FALSE(writing(two)["support"].get<bool>());
            EXPECT_EQ(model_alpha(two), s.alpha_before);
            // The run before ended with two faulty tries, yet this one must reach exactly three
            // from its own script: tries are not carried over between runs.
            const json three = run(screen, choose + wrong + wrong + wrong);
            EXPECT_EQ(writing(three)["tries"], s.tries);
            EXPECT_TRUE(writing(three)["support"].get<bool>());
            // The support changes how strong the model looks, not the level the child chose.
            EXPECT_EQ(writing(three)["level"], json(s.level == "Write" ? "write" : "starts"));
            EXPECT_EQ(model_alpha(three), s.alpha_after);
            // Written right at last, the stroke is accepted and the support goes again.
            const json after = run(screen, choose + wrong + wrong + wrong + write_strokes({strokes.front()}));
            EXPECT_EQ(writing(after)["verdict"], "accepted");
            // Acceptance sets the count back to 0, so the next stroke starts with its full number
            // of tries.
            EXPECT_EQ(writing(after)["tries"], 0);
            EXPECT_FALSE(writing(after)["support"].get<bool>());
            EXPECT_EQ(model_alpha(after), s.alpha_before);
        }
    }
}

// At Write the model comes back where the child writes: fitted to the strokes accepted.
TEST_F(writing_levels, the_model_brought_back_at_write_lies_under_the_writing)
{
    // A run with nothing pressed gives the model's usual place and size, which the expected values
    // below start from.
    const json start = run("English_1", "");
    const auto& picture = entity(start, "Glyph/Picture");
    const double size = fields(start, "Glyph/Picture", "sprite_renderer")["size"][0].get<double>();
    const double scale = 0.7, dx = 0.6, dy = 0.4;
    const auto strokes = moved(strokes_of("English_1"), scale, dx, dy);
    // A copy, so strokes keeps the right order. The first stroke is written correctly because the
    // fit needs an accepted stroke to go by; the faults are all made on the second.
    auto second_reversed = strokes[1];
    std::reverse(second_reversed.begin(), second_reversed.end());
    const std::string wrong = write_strokes({second_reversed});
    const json d = run("English_1", "press Buttons/Level_Write\n" + write_strokes({strokes[0]}) + wrong + wrong + wrong);
    EXPECT_EQ(writing(d)["covered"], 1);
    EXPECT_TRUE(writing(d)["support"].get<bool>());
    const auto& at = entity(d, "Glyph/Picture")["position"];
    // The model should have gone through the same scale and shift as the strokes. It is fitted to
    // a single accepted stroke, so the match is approximate and the tolerance wide.
    EXPECT_NEAR(at[0].get<double>(), picture["position"][0].get<double>() * scale + dx, 0.3);
    EXPECT_NEAR(at[1].get<double>(), picture["position"][1].get<double>() * scale + dy, 0.3);
    EXPECT_NEAR(fields(d, "Glyph/Picture", "sprite_renderer")["size"][0].get<double>(), size * scale, 0.1 * size);
}

TEST_F(writing_levels, the_level_is_remembered_per_glyph_and_a_new_glyph_starts_at_trace)
{
    // Pressing the button is enough to store the level; nothing is written on the screen.
    const json chosen = run("English_1", "press Buttons/Level_Write\n");
    EXPECT_EQ(writing(chosen)["level"], "write");
    // Reads the first component of the button, which has to be the one that holds its picture.
    EXPECT_EQ(entity(chosen, "Buttons/Level_Write")["components"][0]["fields"]["picture"],
              "button:level_write_chosen");
    EXPECT_EQ(entity(chosen, "Buttons/Level_Trace")["components"][0]["fields"]["picture"], "button:level_trace");

    // No button this time, so the level can come only from the preference file. Write hides the
    // dots and makes the model fully transparent, leaving the guide and the first dot.
    const json again = run("English_1", "");
    EXPECT_EQ(writing(again)["level"], "write");
    EXPECT_FALSE(entity(again, "Glyph/Dots")["active"].get<bool>());
    EXPECT_TRUE(entity(again, "Writing/Parts/Guide")["active"].get<bool>());
    EXPECT_TRUE(entity(again, "Writing/Parts/First_Dot")["active"].get<bool>());
    EXPECT_EQ(fields(again, "Glyph/Picture", "sprite_renderer")["tint"][3], 0);

    const json other = run("Number_4", "");
    EXPECT_EQ(writing(other)["level"], "trace");
    EXPECT_TRUE(entity(other, "Glyph/Dots")["active"].get<bool>());

    // Back to Trace: the screen as it always was, the level kept as trace.
    const json back = run("English_1", "press Buttons/Level_Trace\n");
    EXPECT_EQ(writing(back)["level"], "trace");
    EXPECT_TRUE(entity(back, "Glyph/Dots")["active"].get<bool>());
    EXPECT_EQ(fields(back, "Glyph/Picture", "sprite_renderer")["tint"], json({255, 255, 255, 255}));
    // Going back stores 0; the row is not removed.
    EXPECT_EQ(rows("SELECT value FROM prefs WHERE key = 'level:English_1'"), std::vector<std::string>{"0"});

    // A level no button writes (an edited file): one log line, the screen at trace, the file left as it is.
    sqlite3* db = nullptr;
    // run returns after the app has ended, so nothing else is writing to the file here.
    ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
    // An UPDATE that matches no row also returns SQLITE_OK; the last check of this test shows that
    // the 9 was really stored.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE prefs SET value = 9 WHERE key = 'level:English_1'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const json edited = run("English_1", "");
    EXPECT_EQ(writing(edited)["level"], "trace");
    EXPECT_TRUE(entity(edited, "Glyph/Dots")["active"].get<bool>());
    const auto& log = edited["log"];
    // Exactly one line: none would hide the bad value, and more would mean it is reported again
    // and again.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                  [](const json& line) { return line.get<std::string>().find("level 9") != std::string::npos; }),
        1)
        << log;
    // Falling back to trace must not overwrite what was found in the file.
    EXPECT_EQ(rows("SELECT value FROM prefs WHERE key = 'level:English_1'"), std::vector<std::string>{"9"});
}

TEST_F(writing_levels, two_completions_at_a_level_mark_the_next_level_and_choosing_is_free)
{
    const auto strokes = strokes_of("Number_4");
    // Two completions within one run, with a reload between them to clear the screen for the
    // second.
    const std::string twice = write_strokes(strokes) + "wait 0.6\npress Buttons/Reload\n" + write_strokes(strokes)
        + "wait 0.6\n";
    const json once = run("Number_4", write_strokes(strokes) + "wait 0.6\n");
    EXPECT_EQ(writing(once)["highlight"], "none");
    EXPECT_FALSE(entity(once, "Buttons/Level_Starts/Star")["active"].get<bool>());

    // The second completion happens in a new process, so the count of two has to come from the
    // record on disk.
    const json two = run("Number_4", write_strokes(strokes) + "wait 0.6\n");
    EXPECT_EQ(writing(two)["highlight"], "starts");
    EXPECT_TRUE(entity(two, "Buttons/Level_Starts/Star")["active"].get<bool>());
    EXPECT_FALSE(entity(two, "Buttons/Level_Write/Star")["active"].get<bool>());
    // Nothing moves the child on: the level stays trace.
    EXPECT_EQ(writing(two)["level"], "trace");

    // Here both completions fall in one run, so the mark has to follow a record that grows while
    // the app is open.
    const json starts = run("Number_4", "press Buttons/Level_Starts\n" + twice);
    EXPECT_EQ(writing(starts)["highlight"], "write");
    // The two earlier completions at Trace no longer mark Starts now that it is the level in use.
    EXPECT_FALSE(entity(starts, "Buttons/Level_Starts/Star")["active"].get<bool>());
    EXPECT_TRUE(entity(starts, "Buttons/Level_Write/Star")["active"].get<bool>());
    EXPECT_EQ(rows("SELECT level FROM completions ORDER BY rowid"),
              (std::vector<std::string>{"0", "0", "1", "1"}));
}

TEST_F(writing_levels, b_written_as_d_shows_the_d_small_beside_the_writing_for_two_seconds)
{
    // These are the dots of another screen, written below on the screen for b; the app is never
    // told which letter they belong to.
    const auto d_strokes = strokes_of("English_Small_4");
    for (const std::string level : {"Starts", "Write"}) {
        SCOPED_TRACE(level);
        const std::string script = "press Buttons/Level_" + level + "\n" + write_strokes(d_strokes);
        const json shown = run("English_Small_2", script);
        EXPECT_EQ(writing(shown)["verdict"], "rejected");
        // The finding names the screen of the letter it was taken for, not just the kind of fault.
        const json expected = {{"stroke", 1}, {"kind", "looks_like"}, {"other", "English_Small_4"}};
        EXPECT_NE(std::find(writing(shown)["findings"].begin(), writing(shown)["findings"].end(), expected),
                  writing(shown)["findings"].end())
            << writing(shown)["findings"];
        const json& beside = entity(shown, "Writing/Parts/Looks_Like");
        EXPECT_TRUE(beside["active"].get<bool>());
        EXPECT_EQ(fields(shown, "Writing/Parts/Looks_Like", "sprite_renderer")["picture"], "glyph:d");
        // Beside the writing: right of the d's bowl and stem, inside the glyph area.
        double right = -10;
        // Raises the starting value to the x of the rightmost dot, the edge the small picture must
        // lie beyond.
        for (const auto& s : d_strokes)
            for (const auto& p : s)
                right = std::max(right, p.x);
        EXPECT_GT(beside["position"][0].get<double>(), right);
        EXPECT_LE(beside["position"][0].get<double>(), 5.0);

        // A new process has to write the strokes again before it can wait. 2.1 seconds is just
        // past the two that the picture stays.
        const json later = run("English_Small_2", script + "wait 2.1\n");
        EXPECT_FALSE(entity(later, "Writing/Parts/Looks_Like")["active"].get<bool>());
    }
}

}
