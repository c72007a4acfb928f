// The real binary, headless: scripts in, dumps out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <csignal>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

class binary : public ::testing::Test {
protected:
    binary()
    {
        dir = fs::temp_directory_path() / ("bram-e2e-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    ~binary() override { fs::remove_all(dir); }

    // Runs the app with the arguments; returns its exit status.
    int run(const std::string& args)
    {
        std::string cmd = std::string(BRAM_APP_PATH) + " " + args + " >" + (dir / "out.txt").string() + " 2>" +
            (dir / "err.txt").string();
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string file(const std::string& name)
    {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    json dump(const std::string& name) { return json::parse(file(name)); }
    static const json* entity(const json& d, const std::string& path)
    {
        for (const auto& e : d["entities"])
            if (e["path"] == path)
                return &e;
        return nullptr;
    }
    // Script lines tracing the capital A of the dump `start`: one continuous
    // press per stroke, through the dots' positions, ending lifted.
    static std::string trace_of_a(const json& start)
    {
        std::ostringstream script;
        const std::vector<int> stroke_starts = {1, 9, 16};
        for (int k = 1; k <= 17; ++k) {
            const auto& p = (*entity(start, "Glyph/Dots/dot_" + std::to_string(k)))["position"];
            bool begins = std::find(stroke_starts.begin(), stroke_starts.end(), k) != stroke_starts.end();
            if (begins && k > 1)
                script << "up\n";
            script << (begins ? "down " : "move ") << p[0].get<double>() << " " << p[1].get<double>() << "\n";
        }
        script << "up\n";
        return script.str();
    }

    fs::path dir;
};

TEST_F(binary, tracing_the_capital_a_headless_ends_with_the_completion_effect)
{
    ASSERT_EQ(run("--headless --screen English_1 --dump " + (dir / "start.json").string()), 0) << file("err.txt");
    json start = dump("start.json");
    ASSERT_EQ(start["screen"], "English_1");
    ASSERT_FALSE((*entity(start, "Effects"))["active"].get<bool>());

    write("trace.txt", trace_of_a(start) + "wait 0.6\n");
    ASSERT_EQ(run("--headless --screen English_1 --script " + (dir / "trace.txt").string() + " --dump " +
                  (dir / "end.json").string()),
        0)
        << file("err.txt");
    json end = dump("end.json");
    EXPECT_TRUE((*entity(end, "Effects"))["active"].get<bool>());
    for (int k = 1; k <= 17; ++k)
        EXPECT_EQ((*entity(end, "Glyph/Dots/dot_" + std::to_string(k)))["tint"][3], 255) << "dot " << k;
    EXPECT_TRUE(end["prefs"].is_object());
    EXPECT_TRUE(end["log"].is_array());
    EXPECT_TRUE(end["calls"].is_array());
}

TEST_F(binary, bad_command_lines_exit_with_status_2_and_a_message)
{
    write("bad.txt", "down 1 2\nfly away\n");
    struct c {
        std::string args;
        std::string says;
    };
    const c cases[] = {
        {"--headless --screen No_Such", "unknown screen 'No_Such'"},
        {"--headless --script " + (dir / "bad.txt").string(), (dir / "bad.txt").string() + ":2: unknown command 'fly'"},
        {"--headless --script " + (dir / "missing.txt").string(), "cannot read script"},
        {"--frobnicate", "unknown option '--frobnicate'"},
        {"--headless --script " + (dir / "scripts").string(), "script '" + (dir / "scripts").string() + "' is a folder"},
        {"--headless --content " + (dir / "nowhere").string(),
         "content folder '" + (dir / "nowhere").string() + "' does not exist"},
        {"--headless --content " + (dir / "empty").string(), "content folder '" + (dir / "empty").string() + "' has no screens"},
        // The missing content is the problem, not the screen.
        {"--headless --screen English_1 --content " + (dir / "empty").string(),
         "content folder '" + (dir / "empty").string() + "' has no screens"},
        {"--headless --prefs " + (dir / "scripts").string(), "'" + (dir / "scripts").string() + "' cannot be used: it is a folder"},
        {"--headless --prefs " + (dir / "pipe").string(), "'" + (dir / "pipe").string() + "' cannot be used: it is not a regular file"},
        {"--headless --dump " + (dir / "scripts").string(), "dump file '" + (dir / "scripts").string() + "' is a folder"},
        {"--headless --dump " + (dir / "no" / "d.json").string(), "'" + (dir / "no" / "d.json").string() + "' is in a folder"},
        {"--headless --prefs --log", "--prefs needs a value before '--log'"},
        // SQLite opens no file by a name this long.
        {"--headless --prefs " + (dir / std::string(250, 'p') / std::string(250, 'q') / "prefs.db").string(),
         "cannot be used: its full name is"},
        {"--headless --store-host \"$(printf 'h\\377')\"", "--store-host takes a host name"},
        {"--headless --store-host 'evil.example/phish?x='", "--store-host takes a host name"},
        {"--headless --ad-unit pub-1", "--ad-unit takes an identifier"},
        {"--headless --clock 2026-02-29T10:00", "--clock takes a local time YYYY-MM-DDTHH:MM"},
        {"--headless --clock 2026-3-14T9:30", "--clock takes a local time YYYY-MM-DDTHH:MM"},
        {"--headless --clock 2026-03-14T24:00", "--clock takes a local time YYYY-MM-DDTHH:MM"},
        {"--clock 2026-03-14T09:30", "--clock works only with --headless or --progress-report"},
        // A report reads a record and makes none: a mistyped --prefs is no empty record.
        {"--prefs " + (dir / "typo.db").string() + " --progress-report " + (dir / "report.png").string(),
         "preference file '" + (dir / "typo.db").string() + "' does not exist"},
        {"--prefs " + (dir / "typo" / "prefs.db").string() + " --progress-report " + (dir / "report.png").string(),
         "preference file '" + (dir / "typo" / "prefs.db").string() + "' does not exist"},
    };
    fs::create_directories(dir / "scripts" / "kept");
    fs::create_directories(dir / "empty" / "screens");
    write("scripts/kept/note.txt", "the user's");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    for (const auto& x : cases) {
        EXPECT_EQ(run(x.args), 2) << x.args;
        EXPECT_NE(file("err.txt").find(x.says), std::string::npos) << x.args << "\n" << file("err.txt");
    }
    EXPECT_EQ(file("scripts/kept/note.txt"), "the user's");
    EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
    EXPECT_FALSE(fs::exists(dir / "--log"));
    EXPECT_FALSE(fs::exists(dir / "typo.db"));
    EXPECT_FALSE(fs::exists(dir / "typo"));
    EXPECT_FALSE(fs::exists(dir / "report.png"));
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".bad-"), std::string::npos) << entry.path();
}

TEST_F(binary, bytes_that_are_not_utf8_reach_the_dump_as_replacement_characters)
{
    // A press of a name that is not UTF-8 goes to the log; a stored key that
    // is not UTF-8 goes to the prefs; both must reach the dump.
    write("s.txt", "press \xff\xfe/Button\n");
    const fs::path prefs = dir / "prefs.db";
    {
        sqlite3* db = nullptr;
        sqlite3_open(prefs.c_str(), &db);
        // x'6bff' is the letter k followed by the byte 0xFF. The cast stores the two bytes as text
        // without checking them, which a key written as an ordinary literal in valid UTF-8 could
        // not show.
        ASSERT_EQ(sqlite3_exec(db,
                      "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                      "INSERT INTO prefs VALUES(CAST(x'6bff' AS TEXT), 3);",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        // Closed before the app starts, so the test holds no handle on the database while the run
        // uses it.
        sqlite3_close(db);
    }
    ASSERT_EQ(run("--headless --prefs " + prefs.string() + " --script " + (dir / "s.txt").string() + " --dump " +
                  (dir / "d.json").string()),
        0)
        << file("err.txt");
    const std::string text = file("d.json");
    ASSERT_FALSE(text.empty());
    const json d = json::parse(text); // throws on text that is not UTF-8
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. The k stays and the byte
    // 0xFF turns into it, while the value 3 is untouched.
    EXPECT_EQ(d["prefs"]["k\xEF\xBF\xBD"], 3) << d["prefs"].dump();
    bool logged = false;
    // The pressed name began with two bad bytes, 0xFF and 0xFE, and each becomes a replacement
    // character of its own. The log line may hold more text around the name.
    for (const auto& line : d["log"])
        logged = logged || line.get<std::string>().find("\xEF\xBF\xBD\xEF\xBF\xBD/Button") != std::string::npos;
    EXPECT_TRUE(logged) << d["log"].dump();
}

TEST_F(binary, a_screen_file_that_is_not_utf8_is_logged_with_its_reason_and_dumped)
{
    fs::create_directories(dir / "content" / "screens");
    // The second entity's name holds ": " and the third's is the lone byte 0xFF. The parser thus
    // stops after it has read a separator that also occurs in messages, and a reason cut at the
    // wrong ": " would fail the check below.
    write("content/screens/Intro.json",
        "{\"screen\": \"Intro\", \"entities\": [{\"name\": \"Main Camera\", \"components\": [{\"class\": \"camera\"}]},"
        " {\"name\": \"a: b\", \"components\": []}, {\"name\": \"\xff\", \"components\": []}]}");
    // The status is 0 although the one screen file cannot be read: the failure goes to the log and
    // the run still writes its dump.
    ASSERT_EQ(run("--headless --content " + (dir / "content").string() + " --dump " + (dir / "d.json").string()), 0)
        << file("err.txt");
    const json d = json::parse(file("d.json"));
    // The reason stands whole, though the part read holds ": " and the bad byte.
    bool logged = false;
    for (const auto& line : d["log"]) {
        const std::string l = line.get<std::string>();
        // The column is left open, but the line is fixed at 1 because the file has no line break.
        // Both parts must occur in the same log line.
        logged = logged
            || (l.find("Intro.json: line 1, column ") != std::string::npos
                && l.find("syntax error while parsing value - invalid string: ill-formed UTF-8 byte; last read: '\"\xEF\xBF\xBD'")
                    != std::string::npos);
    }
    EXPECT_TRUE(logged) << d["log"].dump();
}

TEST_F(binary, a_headless_run_told_to_end_stops_and_removes_its_temporary_folder)
{
    const fs::path temp = dir / "tmp";
    fs::create_directories(temp);
    // So many frames that the run is still busy when the signal arrives.
    write("long.txt", "frames 9999999\n");
    const pid_t pid = ::fork();
    // The child sets TMPDIR for itself alone; the test process keeps its own environment. If the
    // program cannot be started, the child ends with 127, which the status check below does not
    // accept.
    if (pid == 0) {
        ::setenv("TMPDIR", temp.c_str(), 1);
        // Kept in a variable because execl takes a bare pointer, and the characters have to live
        // until the call.
        const std::string script = (dir / "long.txt").string();
        ::execl(BRAM_APP_PATH, BRAM_APP_PATH, "--headless", "--script", script.c_str(), nullptr);
        ::_exit(127);
    }
    // Wait until the run has made its folder, then tell it to end.
    for (int i = 0; i < 500 && fs::is_empty(temp); ++i)
        ::usleep(10000);
    // The loop gives up after 500 waits of 10 ms, about 5 seconds. Without this check a run that
    // made no folder would pass the last expectation unnoticed.
    ASSERT_FALSE(fs::is_empty(temp));
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A process that leaves SIGTERM at its default is killed by it and has no exit status, so this
    // holds just when the app catches the signal and returns by itself.
    ASSERT_TRUE(WIFEXITED(status)) << "it ends on its own, not by the signal";
    // The shell's convention for a run ended by a signal: SIGTERM is 15, so the status is 143.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_TRUE(fs::is_empty(temp));
}

TEST_F(binary, headless_runs_leave_no_temporary_folder_and_sweep_those_of_killed_runs)
{
    const fs::path temp = dir / "tmp";
    fs::create_directories(temp);
    // A run that was killed: its process is gone, its folder is still there.
    const pid_t gone = ::fork();
    // _exit leaves without flushing the stdio buffers copied from the parent, so no test output
    // appears twice. The waitpid that follows matters as well: until it is called, the ended child
    // stays as a zombie and its id still names a process.
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    // The process id in the folder's name is what tells a leftover from a folder in use. This one
    // carries the id of the ended child, the next one the id of the test itself, which is alive,
    // and the third has no id and another name pattern.
    const fs::path left = temp / ("brambleton-run-" + std::to_string(gone) + "-AbCdEf");
    const fs::path running = temp / ("brambleton-run-" + std::to_string(::getpid()) + "-GhIjKl");
    const fs::path other = temp / "brambleton-notes";
    for (const fs::path& p : {left, running, other}) {
        fs::create_directories(p);
        std::ofstream(p / "prefs.db") << "x";
    }
    // Not through run(), which puts the program first on the command line: the TMPDIR setting has
    // to stand before it. The raw wait status is 0 just when the command exited with 0.
    ASSERT_EQ(std::system(("TMPDIR=" + temp.string() + " " + BRAM_APP_PATH + " --headless --dump " +
                              (dir / "d.json").string() + " 2>/dev/null").c_str()),
        0);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running / "prefs.db")) << "a folder of a live process stays";
    EXPECT_TRUE(fs::exists(other / "prefs.db"));
    // The full list also shows that the run's own folder is gone, under whatever name it had.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp))
        names.push_back(entry.path().filename().string());
    // A directory is read in no fixed order, so the names are sorted. "brambleton-notes" comes
    // first because n sorts before r.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"brambleton-notes", running.filename().string()}));
}

// A script is read whole before the run: a device could give bytes without
// end (or none), so only a regular file or a FIFO is read.
TEST_F(binary, a_script_is_read_from_a_regular_file_or_a_fifo_and_never_from_a_device)
{
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    write("frames.txt", "frames 2\n");
    struct c {
        std::string script;
        std::string feed; // a shell command run beside the app, for the FIFO
        int status;
        std::string says;
    };
    const c cases[] = {
        {"/dev/zero", "", 2, "script '/dev/zero' is not a regular file or a FIFO"},
        {"/dev/null", "", 2, "script '/dev/null' is not a regular file or a FIFO"},
        {(dir / "frames.txt").string(), "", 0, ""},
        {(dir / "fifo").string(), "cat " + (dir / "frames.txt").string() + " >" + (dir / "fifo").string() + " & ", 0, ""},
    };
    // Where the device were read, it would be read until memory ran out: a
    // bound on the address space (not under the sanitizers, which reserve
    // much) and on the time keep such a failure short.
    const std::string bound = std::getenv("BRAM_SANITIZED") ? "" : "ulimit -v 4194304; ";
    for (const auto& x : cases) {
        const std::string cmd = "sh -c '" + bound + x.feed + "exec timeout 60 \"$0\" \"$@\"' " + BRAM_APP_PATH
            + " --headless --script " + x.script + " --dump " + (dir / "d.json").string() + " >"
            + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, x.status) << x.script << "\n" << file("err.txt");
        EXPECT_NE(file("err.txt").find(x.says), std::string::npos) << x.script << "\n" << file("err.txt");
        if (x.status == 0) {
            EXPECT_EQ(dump("d.json")["frame"], 3) << x.script;
        }
    }
}

// A dump that cannot be written whole (a full disk: /dev/full fails every
// write) is never a success: exit status 1 and a message naming the file,
// from --dump and from a script's dump alike.
TEST_F(binary, a_dump_that_cannot_be_written_whole_exits_1_naming_the_file)
{
    write("dump.txt", "frames 1\ndump /dev/full\nframes 1\n");
    write("frames.txt", "frames 1\n");
    // A screen of one entity makes a dump small enough to wait whole in the
    // stream's buffer: only the final flush, at the close, meets the full disk.
    fs::create_directories(dir / "small" / "screens");
    write("small/screens/Intro.json",
        "{\"screen\": \"Intro\", \"entities\": [{\"name\": \"Main Camera\", \"components\": [{\"class\": \"camera\"}]}]}");
    const std::string small = " --content " + (dir / "small").string();
    struct c {
        std::string args;
        std::string says;
    };
    const c cases[] = {
        {"--headless --dump /dev/full" + small, "cannot write dump '/dev/full'"},
        {"--headless --script " + (dir / "dump.txt").string() + small, "cannot write dump '/dev/full'"},
        {"--headless --dump /dev/full", "cannot write dump '/dev/full'"},
        {"--headless --script " + (dir / "frames.txt").string() + " --dump /dev/full", "cannot write dump '/dev/full'"},
        {"--headless --script " + (dir / "dump.txt").string(), "cannot write dump '/dev/full'"},
        {"--headless --script " + (dir / "dump.txt").string() + " --dump " + (dir / "end.json").string(),
         "cannot write dump '/dev/full'"},
    };
    for (const auto& x : cases) {
        EXPECT_EQ(run(x.args), 1) << x.args;
        EXPECT_NE(file("err.txt").find(x.says), std::string::npos) << x.args << "\n" << file("err.txt");
    }
    // The run goes on past a failed script dump and writes the final one.
    EXPECT_EQ(dump("end.json")["frame"], 3);
}

// --clock names a minute on the local clock: one a daylight-saving change
// skips is no such minute; one it repeats is taken.
TEST_F(binary, a_clock_minute_skipped_by_a_daylight_saving_change_is_refused)
{
    const char* tzdir = std::getenv("TZDIR");
    const fs::path zones = tzdir && *tzdir ? fs::path(tzdir) : fs::path("/usr/share/zoneinfo");
    for (const char* zone : {"Europe/Berlin", "America/New_York"})
        if (!fs::is_regular_file(zones / zone))
            GTEST_SKIP() << "the time zone database (tzdata) has no " << zone << " in " << zones;
    write("frames.txt", "frames 1\n");
    struct c {
        const char* zone;
        const char* minute;
        int status;
    };
    const c cases[] = {
        {"Europe/Berlin", "2026-03-29T02:30", 2}, // clocks go from 02:00 to 03:00
        {"Europe/Berlin", "2026-03-29T02:00", 2},
        {"Europe/Berlin", "2026-03-29T02:59", 2},
        {"Europe/Berlin", "2026-03-29T01:59", 0},
        {"Europe/Berlin", "2026-03-29T03:00", 0},
        {"Europe/Berlin", "2026-10-25T02:30", 0}, // passes twice
        {"America/New_York", "2026-03-08T02:15", 2},
        {"America/New_York", "2026-03-08T03:15", 0},
        {"UTC", "2026-03-29T02:30", 0},
    };
    for (const auto& x : cases) {
        const std::string args = std::string("--headless --clock ") + x.minute + " --script " + (dir / "frames.txt").string();
        const int status = std::system(("TZ=" + std::string(x.zone) + " " + BRAM_APP_PATH + " " + args + " >/dev/null 2>"
                                           + (dir / "err.txt").string())
                                           .c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, x.status) << x.zone << " " << x.minute << "\n"
                                                                          << file("err.txt");
        if (x.status == 2) {
            EXPECT_NE(file("err.txt").find(std::string("'") + x.minute + "' is skipped by a daylight-saving change"),
                std::string::npos)
                << file("err.txt");
        }
    }
}

TEST_F(binary, a_script_dump_mid_run_and_a_press_by_path_work)
{
    // The script's dump command writes the state between the two presses; --dump writes it once
    // the script is through. The two files therefore show different screens.
    write("walk.txt", "press Buttons/English\ndump " + (dir / "mid.json").string() + "\npress Buttons/Capitals\n");
    ASSERT_EQ(run("--headless --script " + (dir / "walk.txt").string() + " --dump " + (dir / "end.json").string()), 0)
        << file("err.txt");
    EXPECT_EQ(dump("mid.json")["screen"], "English_Intro");
    EXPECT_EQ(dump("end.json")["screen"], "English_All");
}

}

namespace {

// Walks from the main menu to a glyph of every family and back, with buttons
// and the back key, dumping the screen after each step.
TEST_F(binary, every_family_is_reachable_from_the_main_menu_and_back)
{
    struct step {
        const char* command;
        const char* screen;
    };
    // Each row starts on the screen the row before it reached, so a row cannot be moved or dropped
    // alone. The first starts on the main menu, as the run names no screen. Back does not lead to
    // the menu of the family everywhere: from Number_4 it goes to Numbers_All, from Shape_10
    // straight to Intro.
    const step steps[] = {
        {"press Buttons/English", "English_Intro"},
        {"press Buttons/Capitals", "English_All"},
        {"press Letters/Letter_3", "English_3"},
        {"press Buttons/Next", "English_4"},
        {"back", "English_All"},
        {"back", "English_Intro"},
        {"press Buttons/Small", "English_small_all"},
        {"press Letters/Letter_26", "English_Small_26"},
        {"press Buttons/Previous", "English_Small_25"},
        {"press Buttons/Back", "English_small_all"},
        {"back", "English_Intro"},
        {"back", "Intro"},
        {"press Buttons/Numbers", "Numbers_All"},
        {"press Letters/Letter_4", "Number_4"},
        {"back", "Numbers_All"},
        {"press Buttons/Back", "Intro"},
        {"press Buttons/Shapes", "Shapes_All"},
        {"press Letters/Letter_10", "Shape_10"},
        {"back", "Intro"},
        {"press Buttons/Tamil", "Tamil_All"},
        {"press Buttons/Vowels", "uyir_all"},
        {"press Letters/Letter_12", "Tamil_12"},
        {"back", "uyir_all"},
        {"back", "Tamil_All"},
        {"press Buttons/Aytham", "Tamil_ayutha_yeluthu"},
        {"press Buttons/Back", "Tamil_All"},
        {"press Buttons/Consonants", "mei_All"},
        {"press Letters/Letter_18", "mei_18"},
        {"press Buttons/Back", "mei_All"},
        {"press Buttons/Combined", "uyir_mei_all"},
        {"press Pages/Page_1/Letter_2", "uyir_mei_general"},
        {"press Buttons/Back", "uyir_mei_all"},
        {"back", "Tamil_All"},
        {"back", "Intro"},
        {"press Buttons/Board", "BlackBoard"},
        {"press Buttons/Home", "Intro"},
    };
    std::ostringstream script;
    int n = 0;
    // Step i writes step<i>.json, so one run of the app serves the whole table, and n ends as the
    // number of rows.
    for (const auto& s : steps)
        script << s.command << "\ndump " << (dir / ("step" + std::to_string(n++) + ".json")).string() << "\n";
    // The table ends on the main menu, where one more back has nowhere to go. The final dump is
    // still written after the quit.
    script << "back\n";
    write("walk.txt", script.str());
    ASSERT_EQ(run("--headless --script " + (dir / "walk.txt").string() + " --dump " + (dir / "end.json").string()), 0)
        << file("err.txt");
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(dump("step" + std::to_string(i) + ".json")["screen"], steps[i].screen) << "after " << steps[i].command;
    json end = dump("end.json");
    EXPECT_TRUE(end["quit"].get<bool>()) << "the back key on the main menu quits";
    EXPECT_EQ(end["calls"].back()["kind"], "quit");
}

}

namespace {

// Rows of a query on the preference file, each row's columns joined by "|".
std::vector<std::string> query_rows(const fs::path& file, const char* sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Opened for reading, so a missing file is not created and gives no rows. That shows up as a
    // mismatch in the caller's comparison.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void* out, int n, char** values, char**) {
                std::string row;
                // The bar goes before each column except the first, and a null column is written
                // out. The values a, null and 3 become "a|NULL|3".
                for (int i = 0; i < n; ++i)
                    row += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
                static_cast<std::vector<std::string>*>(out)->push_back(row);
                // A value other than 0 would make SQLite stop after this row.
                return 0;
            },
            &rows, nullptr);
    }
    // Outside the condition because a failed open can still hand back a handle that has to be
    // released. Closing a null handle does nothing.
    sqlite3_close(db);
    return rows;
}

// The glyph's dots, lit in one press from the first to the last.
std::string trace_all_dots(const json& start)
{
    std::ostringstream s;
    // The first number without an entity ends the trace, so the dots have to be numbered from 1
    // without a gap. Dots at (100, 200) and (100, 300) give "down 100 200", "move 100 300" and
    // "up".
    for (int k = 1;; ++k) {
        const json* e = nullptr;
        for (const auto& x : start["entities"])
            if (x["path"] == "Glyph/Dots/dot_" + std::to_string(k))
                e = &x;
        if (!e)
            break;
        s << (k == 1 ? "down " : "move ") << (*e)["position"][0].get<double>() << " "
          << (*e)["position"][1].get<double>() << "\n";
    }
    s << "up\n";
    return s.str();
}

// One row per completion effect with the time of the run's clock, kept
// across a restart; a reload, a visit left before the effect and a visit
// without a trace add none. Every glyph screen opened is noted.
TEST_F(binary, the_record_holds_one_row_per_completion_effect_and_survives_a_restart)
{
    const std::string prefs = (dir / "prefs.db").string();
    ASSERT_EQ(run("--headless --screen Number_1 --prefs " + prefs + " --dump " + (dir / "start.json").string()), 0)
        << file("err.txt");
    const std::string trace = trace_all_dots(dump("start.json"));
    const std::string wait_for_effect = "wait 0.6\n";
    // Two completions, a reload between them, then a full trace left with
    // "Next" before the half second in which the effect would start.
    write("first.txt", trace + wait_for_effect + "press Buttons/Reload\n" + trace + wait_for_effect
                           + "press Buttons/Reload\n" + trace + "press Buttons/Next\n" + wait_for_effect
                           + "press Buttons/Home\n");
    ASSERT_EQ(run("--headless --screen Number_1 --prefs " + prefs + " --clock 2026-03-14T09:30 --script "
                  + (dir / "first.txt").string()),
        0)
        << file("err.txt");
    write("second.txt", trace + wait_for_effect);
    ASSERT_EQ(run("--headless --screen Number_1 --prefs " + prefs + " --clock 2026-03-15T18:05 --script "
                  + (dir / "second.txt").string() + " --dump " + (dir / "end.json").string()),
        0)
        << file("err.txt");

    EXPECT_EQ(query_rows(prefs, "PRAGMA user_version"), std::vector<std::string>{"3"});
    // The trace runs from dot centre to dot centre, on the path all the way: an accuracy of about 0.
    // Traced over the dots: the level trace (0).
    EXPECT_EQ(query_rows(prefs, "SELECT screen, strftime('%Y-%m-%d %H:%M', time, 'unixepoch', 'localtime'), "
                                "round(accuracy, 2), level FROM completions ORDER BY rowid"),
        (std::vector<std::string>{"Number_1|2026-03-14 09:30|0.0|0", "Number_1|2026-03-14 09:30|0.0|0",
                                  "Number_1|2026-03-15 18:05|0.0|0"}));
    EXPECT_EQ(query_rows(prefs, "SELECT screen FROM glyphs_opened ORDER BY screen"),
        (std::vector<std::string>{"Number_1", "Number_2"}));
    // The integer preferences keep their keys: three launches counted, nothing else.
    EXPECT_EQ(dump("end.json")["prefs"], (json{{"val", 3}}));

    // After another restart the menu shows the glyph's stars: three completions make two.
    ASSERT_EQ(run("--headless --screen Numbers_All --prefs " + prefs + " --dump " + (dir / "menu.json").string()), 0)
        << file("err.txt");
    const json menu = dump("menu.json");
    const json* stars = entity(menu, "Letters/Letter_1/Stars");
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ((*stars)["components"][0]["fields"]["picture"], "stars:2");
    EXPECT_EQ(entity(menu, "Letters/Letter_2/Stars"), nullptr);
}

// A record made by hand: each family menu shows one, two and three stars at
// 1, 3 and 10 completions of a glyph, none below one.
TEST_F(binary, family_menus_show_stars_for_the_glyphs_completed)
{
    const fs::path prefs = dir / "prefs.db";
    std::string sql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                      "CREATE TABLE completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL);"
                      "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
                      "PRAGMA user_version = 2;";
    struct glyph {
        const char* screen;
        int completions;
        const char* menu;
        const char* button;
        int stars;
    };
    const glyph glyphs[] = {
        {"Number_1", 1, "Numbers_All", "Letters/Letter_1", 1},
        {"Number_2", 2, "Numbers_All", "Letters/Letter_2", 1},
        {"Number_3", 3, "Numbers_All", "Letters/Letter_3", 2},
        {"Number_4", 9, "Numbers_All", "Letters/Letter_4", 2},
        {"Number_5", 10, "Numbers_All", "Letters/Letter_5", 3},
        {"Number_6", 0, "Numbers_All", "Letters/Letter_6", 0},
        {"English_Small_26", 11, "English_small_all", "Letters/Letter_26", 3},
        {"English_26", 0, "English_All", "Letters/Letter_26", 0},
        {"Tamil_ayutha_yeluthu", 1, "Tamil_All", "Buttons/Aytham", 1},
        {"mei_18", 3, "mei_All", "Letters/Letter_18", 2},
        {"Shape_10", 1, "Shapes_All", "Letters/Letter_10", 1},
        {"Tamil_1", 1, "uyir_all", "Letters/Letter_1", 1},
    };
    for (const auto& g : glyphs)
        for (int k = 0; k < g.completions; ++k)
            sql += "INSERT INTO completions VALUES('" + std::string(g.screen) + "', " + std::to_string(1773480600 + k)
                + ", NULL);";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(prefs.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::map<std::string, json> menus;
    for (const auto& g : glyphs) {
        SCOPED_TRACE(g.screen);
        if (!menus.count(g.menu)) {
            ASSERT_EQ(run("--headless --screen " + std::string(g.menu) + " --prefs " + prefs.string() + " --dump "
                          + (dir / "menu.json").string()),
                0)
                << file("err.txt");
            menus[g.menu] = dump("menu.json");
        }
        ASSERT_NE(entity(menus[g.menu], g.button), nullptr);
        const json* stars = entity(menus[g.menu], std::string(g.button) + "/Stars");
        if (g.stars == 0) {
            EXPECT_EQ(stars, nullptr);
            continue;
        }
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ((*stars)["components"][0]["fields"]["picture"], "stars:" + std::to_string(g.stars));
    }
    // The glyph's own screen shows the same stars beside the glyph.
    for (const auto& g : glyphs) {
        SCOPED_TRACE(std::string(g.screen) + " screen");
        ASSERT_EQ(run("--headless --screen " + std::string(g.screen) + " --prefs " + prefs.string() + " --dump " +
                      (dir / "glyph.json").string()),
            0)
            << file("err.txt");
        json d = dump("glyph.json");
        const json* stars = entity(d, "Glyph/Stars");
        ASSERT_NE(stars, nullptr);
        const json& sprite = (*stars)["components"][0]["fields"];
        EXPECT_EQ(sprite["enabled"].get<bool>(), g.stars > 0);
        if (g.stars > 0) {
            EXPECT_EQ(sprite["picture"], "stars:" + std::to_string(g.stars));
        }
    }
}

// What a trace that goes wrong gets back, and the way on after a completion,
// as the dump tells them: the finger's line while pressed, a bounce of the
// next dot after a press away from it, the stroke shown again after two
// presses that lit nothing, and the Next button pulsing after the completion.
TEST_F(binary, the_answers_to_a_trace_and_the_way_on_are_in_the_dump)
{
    ASSERT_EQ(run("--headless --screen English_1 --dump " + (dir / "start.json").string()), 0) << file("err.txt");
    json start = dump("start.json");
    std::ostringstream script;
    script << "frames 2\ndown 4 3\nmove 3.8 2.5\nmove 3.6 2\ndump " << (dir / "held.json").string() << "\n";
    script << "up\ndown 4 3\nup\nframes 2\ndump " << (dir / "replay.json").string() << "\n";
    script << trace_of_a(start) << "wait 0.6\n";
    write("script.txt", script.str());
    ASSERT_EQ(run("--headless --screen English_1 --script " + (dir / "script.txt").string() + " --dump " +
                  (dir / "end.json").string()),
        0)
        << file("err.txt");
    auto fields = [](const json& d, const std::string& path, const std::string& cls) {
        for (const auto& c : (*entity(d, path))["components"])
            if (c["class"] == cls)
                return c["fields"];
        return json();
    };

    json held = dump("held.json");
    EXPECT_EQ(fields(held, "Glyph/Guide/Finger", "line_renderer")["positions"].size(), 3u);
    EXPECT_EQ(fields(held, "Glyph/Guide", "trace_guide")["misses"], 1);
    EXPECT_EQ(fields(held, "Glyph/Guide", "trace_guide")["cue_dot"], 1);
    EXPECT_EQ(fields(held, "Glyph/Guide", "trace_guide")["next_dot"], 2);
    EXPECT_GT(fields(held, "Glyph/Guide", "move_cue")["bounce"].get<double>(), 0.5);
    EXPECT_EQ(fields(held, "Glyph/Guide", "move_cue")["dot"], "Glyph/Dots/dot_1");

    json replay = dump("replay.json");
    EXPECT_TRUE(fields(replay, "Glyph/Guide/Finger", "line_renderer")["positions"].empty());
    EXPECT_EQ(fields(replay, "Glyph/Guide", "trace_guide")["replays"], 1);
    EXPECT_TRUE(fields(replay, "Show_Me", "show_me")["playing"].get<bool>());
    EXPECT_EQ(fields(replay, "Show_Me", "show_me")["stroke"], 1);
    EXPECT_FALSE(fields(replay, "Buttons/Next", "pulse")["on"].get<bool>());
    for (int k = 1; k <= 17; ++k)
        EXPECT_EQ((*entity(replay, "Glyph/Dots/dot_" + std::to_string(k)))["tint"],
            (*entity(start, "Glyph/Dots/dot_" + std::to_string(k)))["tint"])
            << "the answers leave dot " << k << " as it was";

    json end = dump("end.json");
    EXPECT_TRUE((*entity(end, "Effects"))["active"].get<bool>());
    EXPECT_TRUE(fields(end, "Buttons/Next", "pulse")["on"].get<bool>());
    EXPECT_EQ(fields(end, "Glyph/Guide", "trace_guide")["next_dot"], 0);
    EXPECT_TRUE(fields(end, "Glyph/Guide", "move_cue")["dot"].is_null());
    EXPECT_EQ(fields(end, "Glyph/Stars", "sprite_renderer")["picture"], "stars:1");
    EXPECT_TRUE(fields(end, "Glyph/Stars", "sprite_renderer")["enabled"].get<bool>());
}

}

namespace {

// The main menu's gate through the binary: its dump shows the number asked,
// the sentence naming it and the pad's digits, and each launch asks its own.
TEST_F(binary, the_gate_asks_each_launch_a_number_of_its_own_shown_in_the_dump)
{
    write("gate.txt", "press Buttons/Rate\n"
                      "down 0 -0.7\nwait 2.1\nup\ndump " + (dir / "asked.json").string() + "\n");
    std::vector<int> asked;
    // Four launches: all four asking the same of 90 numbers has a chance of 1 in 729,000.
    for (int launch = 0; launch < 4; ++launch) {
        ASSERT_EQ(run("--headless --script " + (dir / "gate.txt").string() + " --dump " + (dir / "end.json").string()), 0)
            << file("err.txt");
        json d = dump("asked.json");
        const json* gate = entity(d, "Parental_Gate");
        ASSERT_NE(gate, nullptr);
        const json& fields = (*gate)["components"][0]["fields"];
        ASSERT_EQ(fields["phase"], 2) << "the pad is shown";
        const int n = fields["challenge"].get<int>();
        ASSERT_GE(n, 10);
        ASSERT_LE(n, 99);
        asked.push_back(n);
        const std::string sentence = (*entity(d, "Parental_Gate/Panel/Sentence"))["components"][0]["fields"]["text"];
        EXPECT_EQ(sentence.rfind("Tap the number ", 0), 0u) << sentence;
        EXPECT_EQ(sentence.find_first_of("0123456789"), std::string::npos) << "the number is in words: " << sentence;
        for (int digit = 0; digit <= 9; ++digit) {
            const json* key = entity(d, "Parental_Gate/Panel/Pad/Key_" + std::to_string(digit));
            ASSERT_NE(key, nullptr);
            EXPECT_TRUE((*key)["active"].get<bool>());
            EXPECT_EQ((*key)["components"][2]["fields"]["label"], std::to_string(digit));
        }
        // Nothing has left the app.
        for (const auto& c : d["calls"])
            EXPECT_NE(c["kind"], "open_url");
    }
    EXPECT_NE(std::count(asked.begin(), asked.end(), asked[0]), 4) << "four launches asked " << asked[0];
}

}
