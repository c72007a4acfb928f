// The board's tick through the real binary, headless: on the letter screen
// with "UyirMei" set to a few letters and on a glyph screen, writings made
// from the letters' own forms are drawn on the board by a script and
// checked; the dumps say what the check found.
#include "glyphs/tamil_letters.h"
#include "writing/letter_forms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sqlite3.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using bram::writing::letter_form;

// The file is parsed on the first call and the result kept for the rest of the process, so all
// tests here share one set of forms.
const bram::writing::letter_forms& forms()
{
    static const bram::writing::letter_forms f =
        bram::writing::letter_forms::load(std::string(BRAM_CONTENT_DIR) + "/writing/skeletons.json").take();
    return f;
}

// Throws on an unknown name, so a test stops there instead of drawing an empty writing and blaming
// the app for the verdict.
const letter_form& form(const std::string& name)
{
    const letter_form* f = forms().find(name);
    if (!f)
        throw std::runtime_error("no letter form " + name);
    return *f;
}

// The letter's chains written on the board, one press each, its unit box
// `side` world units across round `centre`.
std::string writing_of(const letter_form& f, float cx, float cy, float side)
{
    // Each entry of chain_ends is the index one past a chain's last point: ends of 4 and 7 mean
    // points 0 to 3, then 4 to 6.
    std::ostringstream s;
    int begin = 0;
    for (int end : f.chain_ends) {
        for (int k = begin; k < end; ++k) {
            const auto p = f.points[static_cast<std::size_t>(k)];
            // A unit coordinate of 0.5 lands on the centre. With cx 0.3 and side 7, x from 0 to 1
            // spans -3.2 to 3.8.
            s << (k == begin ? "down " : "move ") << cx + (p.x - 0.5f) * side << " " << cy + (p.y - 0.5f) * side << "\n";
        }
        s << "up\n";
        begin = end;
    }
    return s.str();
}

// Gives each test a folder of its own for the preference file, the script and the dump. A test
// usually picks a letter, builds a script from open_board, writing_of and press_tick, passes it to
// run and reads the dump through the static helpers. The preference file outlives a run, so a
// later run in the same test sees what an earlier one recorded.
class board_tick : public ::testing::Test {
protected:
    board_tick()
    {
        // The process id and the test's name keep tests that run side by side out of each other's
        // files.
        dir = fs::temp_directory_path() /
            ("bram-tick-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~board_tick() override { fs::remove_all(dir); }

    // A preference file of the first layout holding the chosen letter; the app brings it up to date.
    void choose_letter(int number)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
        // CREATE TABLE fails when the table is already there, so a test that chooses more than one
        // letter removes the file before each choice.
        const std::string sql = "PRAGMA user_version = 1; CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                                "INSERT INTO prefs VALUES ('UyirMei', " + std::to_string(number) + ");";
        // EXPECT and not ASSERT, which would return before the close below.
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // Runs the script on the screen and gives the dump it ends with.
    json run(const std::string& screen, const std::string& script)
    {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the app starts.
        std::ofstream(dir / "script.txt") << script;
        const std::string cmd = std::string(BRAM_APP_PATH) + " --headless --screen " + screen + " --prefs " +
            (dir / "prefs.db").string() + " --script " + (dir / "script.txt").string() + " --dump " +
            (dir / "end.json").string() + " >/dev/null 2>" + (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::ifstream in(dir / "end.json");
        // With exceptions off, text that is no JSON gives a discarded value here instead of a
        // throw.
        return json::parse(in, nullptr, false);
    }
    // The recorded screens in the order they were added. A file that cannot be opened, or one
    // without the table, gives an empty list.
    std::vector<std::string> completions()
    {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2((dir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            sqlite3_exec(
                db, "SELECT screen FROM completions ORDER BY rowid",
                [](void* out, int, char** v, char**) {
                    // SQLite takes a plain function pointer, so the lambda captures nothing and
                    // reaches the rows through the void pointer; returning 0 lets the query go on.
                    static_cast<std::vector<std::string>*>(out)->push_back(v[0] ? v[0] : "");
                    return 0;
                },
                &rows, nullptr);
        // Also needed after a failed open, which normally still hands out a handle.
        sqlite3_close(db);
        return rows;
    }
    // The pointer leads into d and is valid only as long as d is; null when no entity has the
    // path.
    static const json* entity(const json& d, const std::string& path)
    {
        for (const auto& e : d["entities"])
            if (e["path"] == path)
                return &e;
        return nullptr;
    }
    // Reads the first component of the entity, so the check's fields must come first there; null
    // when the entity is absent.
    static json check_of(const json& d)
    {
        const json* e = entity(d, "Board_Check");
        return e ? (*e)["components"][0]["fields"] : json();
    }
    // Counts direct children only, by comparing the parent's full path.
    static std::size_t children(const json& d, const std::string& path)
    {
        std::size_t n = 0;
        for (const auto& e : d["entities"])
            n += e["parent"] == path ? 1 : 0;
        return n;
    }
    // A missing entity counts as inactive; a test that needs it to be absent asks entity for null
    // instead.
    static bool active(const json& d, const std::string& path)
    {
        const json* e = entity(d, path);
        return e && (*e)["active"].get<bool>();
    }

    fs::path dir;
};

// The frames after each press let the app act on it before the script goes on. A script must open
// the board before it writes and press the tick after the last stroke.
const char* const open_board = "press Buttons/Board\nframes 2\n";
const char* const press_tick = "press Buttons/Board_Check\nframes 2\n";

TEST_F(board_tick, a_good_writing_of_the_chosen_letter_is_accepted_and_recorded)
{
    for (int number : {1, 27, 130, 211}) {
        SCOPED_TRACE(number);
        // Starts over without the previous letter's record, so the comparison with exactly one
        // completion below holds on each pass.
        fs::remove(dir / "prefs.db");
        choose_letter(number);
        const std::string name = bram::combined_letter_name(number);
        // Off centre on purpose in both directions: acceptance must not depend on the writing
        // sitting in the middle of the board.
        json d = run("uyir_mei_general", std::string(open_board) + writing_of(form(name), 0.3f, -0.2f, 7) + press_tick);
        const json c = check_of(d);
        EXPECT_EQ(c["letter"], name);
        EXPECT_EQ(c["verdict"], "accepted");
        EXPECT_GT(c["coverage"].get<double>(), 0.95);
        EXPECT_GT(c["precision"].get<double>(), 0.95);
        // The two figures must agree: parts are reported missing exactly when coverage is below 1,
        // which the limit of 0.95 still allows.
        EXPECT_EQ(c["missing"].get<int>() > 0, c["coverage"].get<double>() < 1);
        EXPECT_EQ(c["looks_like"], "");
        EXPECT_TRUE(active(d, "Board_Check/Celebration"));
        EXPECT_FALSE(active(d, "Board_Check/Hint"));
        EXPECT_EQ(completions(), std::vector<std::string>{name});

        // The browser stars the letter's button, and only its.
        json browser = run("uyir_mei_all", "frames 2\n");
        // An entity named Stars does not say which letter it marks, so its parent is looked up by
        // path and the letter number read from the parent's select_letter button. This run uses
        // the preference file the accepted writing was recorded in.
        std::vector<std::string> starred;
        for (const auto& e : browser["entities"])
            if (e["name"] == "Stars")
                for (const auto& b : browser["entities"])
                    if (b["path"] == e["parent"])
                        for (const auto& comp : b["components"])
                            if (comp["class"] == "button" && comp["fields"]["operation"] == "select_letter")
                                starred.push_back(std::to_string(comp["fields"]["arg"].get<int>()));
        EXPECT_EQ(starred, std::vector<std::string>{std::to_string(number)});
    }
}

TEST_F(board_tick, another_letter_written_is_named_and_shown_beside_the_right_one)
{
    // கொ for கோ, and ப for க.
    for (auto [chosen, written] : {std::pair{11, 10}, std::pair{1, 97}}) {
        SCOPED_TRACE(chosen);
        fs::remove(dir / "prefs.db");
        choose_letter(chosen);
        const std::string other = bram::combined_letter_name(written);
        // Written from the other letter's form, so the writing itself is good and only the choice
        // of letter is wrong.
        json d = run("uyir_mei_general", std::string(open_board) + writing_of(form(other), -0.5f, -0.5f, 5) + press_tick);
        const json c = check_of(d);
        EXPECT_EQ(c["letter"], bram::combined_letter_name(chosen));
        EXPECT_EQ(c["verdict"], "rejected");
        EXPECT_EQ(c["looks_like"], other);
        EXPECT_TRUE(active(d, "Board_Check/Hint"));
        EXPECT_TRUE(active(d, "Board_Check/Compare"));
        EXPECT_NE(entity(d, "Board_Check/Compare/Written"), nullptr);
        EXPECT_NE(entity(d, "Board_Check/Compare/Right"), nullptr);
        EXPECT_FALSE(active(d, "Board_Check/Celebration"));
        // A rejected writing leaves no completion behind.
        EXPECT_TRUE(completions().empty());
        // The chalk stays.
        EXPECT_EQ(children(d, "Black_Board/Lines"), form(other).chain_ends.size());
    }
}

TEST_F(board_tick, a_missing_vowel_sign_is_drawn_in_and_the_hint_fades_after_three_seconds)
{
    choose_letter(2); // கா, written as க
    // With centre 1.5 and side 6 the unit box reaches from -1.5 to 4.5 across, leaving little room
    // on its right for the sign.
    const std::string writing = writing_of(form("uyir_mei_general/1"), 1.5f, 0, 6);
    json d = run("uyir_mei_general", std::string(open_board) + writing + press_tick);
    const json c = check_of(d);
    EXPECT_EQ(c["verdict"], "rejected");
    EXPECT_GT(c["missing"].get<int>(), 0);
    // ASSERT, so a dump without the hint's missing part ends the test before the detailed checks.
    ASSERT_NE(entity(d, "Board_Check/Hint/Missing"), nullptr);
    EXPECT_GT(children(d, "Board_Check/Hint/Missing"), 0u) << "the missing part is drawn";
    EXPECT_GT(children(d, "Board_Check/Hint/Letter"), 0u) << "the letter lies faint";
    // Written near the board's right edge, the sign would fall beyond it: the hint moves onto the board.
    const auto& board = (*entity(d, "Black_Board"))["collider"]["bounds"];
    // Looks at every line point under the hint, the faint letter included. The bounds are read as
    // least x, least y, greatest x, greatest y.
    for (const auto& e : d["entities"])
        if (e["path"].get<std::string>().starts_with("Board_Check/Hint/"))
            for (const auto& comp : e["components"])
                if (comp["class"] == "line_renderer")
                    for (const auto& p : comp["fields"]["positions"]) {
                        EXPECT_GE(p[0].get<double>(), board[0].get<double>());
                        EXPECT_LE(p[0].get<double>(), board[2].get<double>());
                        EXPECT_GE(p[1].get<double>(), board[1].get<double>());
                        EXPECT_LE(p[1].get<double>(), board[3].get<double>());
                    }
    EXPECT_TRUE(active(d, "Board_Check/Hint"));

    // The missing parts pulse: their colour moves between two looks.
    const fs::path a = dir / "a.json", b = dir / "b.json";
    // Two dumps from one run, 0.3 seconds apart, catch the colour at different moments of the
    // pulse.
    run("uyir_mei_general", std::string(open_board) + writing + press_tick + "wait 0.1\ndump " + a.string() + "\nwait 0.3\ndump " +
            b.string() + "\n");
    auto missing_colour = [&](const fs::path& file) {
        std::ifstream in(file);
        const json dumped = json::parse(in);
        for (const auto& e : dumped["entities"])
            if (e["parent"] == "Board_Check/Hint/Missing")
                return e["components"][0]["fields"]["start_color"];
        return json();
    };
    // A null colour from the first dump would differ from any real one and let the comparison
    // below pass.
    EXPECT_FALSE(missing_colour(a).is_null());
    EXPECT_NE(missing_colour(a), missing_colour(b));

    // A new run that repeats the whole script, since run starts a fresh process; the wait goes
    // just past the three seconds.
    json later = run("uyir_mei_general", std::string(open_board) + writing + press_tick + "wait 3.1\n");
    EXPECT_FALSE(active(later, "Board_Check/Hint"));
    EXPECT_EQ(check_of(later)["verdict"], "rejected") << "the verdict stays for the dump";
}

TEST_F(board_tick, the_tick_shows_only_with_the_board_and_does_nothing_on_an_empty_one)
{
    choose_letter(5);
    // The board is never opened in this run, so the tick has to be hidden.
    json closed = run("uyir_mei_general", "frames 2\n");
    EXPECT_FALSE(active(closed, "Buttons/Board_Check"));
    json empty = run("uyir_mei_general", std::string(open_board) + press_tick);
    EXPECT_TRUE(active(empty, "Buttons/Board_Check"));
    EXPECT_EQ(check_of(empty)["verdict"], "none");
    EXPECT_FALSE(active(empty, "Board_Check/Hint"));
    EXPECT_FALSE(active(empty, "Board_Check/Celebration"));
    // Going back to the glyph must hide the tick again after it was shown.
    json back = run("uyir_mei_general", std::string(open_board) + "press Buttons/Glyph\nframes 2\n");
    EXPECT_FALSE(active(back, "Buttons/Board_Check"));
    // The drawing board of the main menu has no tick.
    json free = run("BlackBoard", "frames 2\n");
    // Here the entities must not exist at all, which active could not tell from being hidden.
    EXPECT_EQ(entity(free, "Buttons/Board_Check"), nullptr);
    EXPECT_EQ(entity(free, "Board_Check"), nullptr);
}

TEST_F(board_tick, without_letter_forms_the_tick_says_so_and_the_app_goes_on)
{
    // A content folder with the screens and no letter forms.
    fs::create_directories(dir / "content");
    // A link spares copying the screens. The fixture's remove_all deletes the link itself and does
    // not follow it, so the real folder stays.
    fs::create_directory_symlink(fs::path(BRAM_CONTENT_DIR) / "screens", dir / "content" / "screens");
    // The last press comes after the tick, so its effect shows that the app still takes input once
    // the check has had nothing to compare with.
    std::ofstream(dir / "script.txt") << std::string(open_board) + writing_of(form("English_1"), 0, 0, 5) + press_tick +
            "press Buttons/Glyph\nframes 2\n";
    // Built by hand because run has no way to pass a content folder.
    const std::string cmd = std::string(BRAM_APP_PATH) + " --headless --screen English_1 --content " + (dir / "content").string() +
        " --script " + (dir / "script.txt").string() + " --dump " + (dir / "end.json").string() + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    // ASSERT, because the parse below throws when the dump is missing or cut short.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(dir / "end.json");
    const json d = json::parse(in);
    EXPECT_EQ(check_of(d)["verdict"], "none");
    bool said = false;
    // Searched as part of a line, so text the log puts around the message does not matter.
    for (const auto& line : d["log"])
        said = said || line.get<std::string>().find("writing/skeletons.json: cannot be read; the board's tick checks nothing") != std::string::npos;
    EXPECT_TRUE(said) << d["log"].dump();
    EXPECT_FALSE(active(d, "Black_Board")) << "the board's buttons go on working";
}

TEST_F(board_tick, on_a_glyph_screen_the_glyph_is_checked_against_its_family)
{
    // No letter is chosen here: on a glyph screen the expected letter comes from the screen
    // itself.
    json d = run("English_1", std::string(open_board) + writing_of(form("English_1"), 0, -0.3f, 6) + press_tick);
    EXPECT_EQ(check_of(d)["letter"], "English_1");
    EXPECT_EQ(check_of(d)["verdict"], "accepted");
    EXPECT_TRUE(completions().empty()) << "a glyph's completions come from its tracing";
    // The same place and size as the accepted writing, so only the glyph drawn can account for the
    // rejection.
    json wrong = run("English_1", std::string(open_board) + writing_of(form("English_8"), 0, -0.3f, 6) + press_tick);
    EXPECT_EQ(check_of(wrong)["verdict"], "rejected");
    EXPECT_EQ(check_of(wrong)["looks_like"], "English_8");
}

}
