// The real binary, headless: scripts in, dumps out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/wait.h>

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

    fs::path dir;
};

TEST_F(binary, tracing_the_capital_a_headless_ends_with_the_completion_effect)
{
    ASSERT_EQ(run("--headless --screen English_1 --dump " + (dir / "start.json").string()), 0) << file("err.txt");
    json start = dump("start.json");
    ASSERT_EQ(start["screen"], "English_1");
    ASSERT_FALSE((*entity(start, "Effects"))["active"].get<bool>());

    // One continuous press per stroke, through the dots' positions.
    std::ostringstream script;
    std::vector<int> stroke_starts = {1, 9, 16};
    for (int k = 1; k <= 17; ++k) {
        const auto& p = (*entity(start, "Glyph/Dots/dot_" + std::to_string(k)))["position"];
        bool begins = std::find(stroke_starts.begin(), stroke_starts.end(), k) != stroke_starts.end();
        if (begins && k > 1)
            script << "up\n";
        script << (begins ? "down " : "move ") << p[0].get<double>() << " " << p[1].get<double>() << "\n";
    }
    script << "up\nwait 0.6\n";
    write("trace.txt", script.str());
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
    };
    for (const auto& x : cases) {
        EXPECT_EQ(run(x.args), 2) << x.args;
        EXPECT_NE(file("err.txt").find(x.says), std::string::npos) << file("err.txt");
    }
}

TEST_F(binary, a_script_dump_mid_run_and_a_press_by_path_work)
{
    write("walk.txt", "press Buttons/English\ndump " + (dir / "mid.json").string() + "\npress Buttons/Capitals\n");
    ASSERT_EQ(run("--headless --script " + (dir / "walk.txt").string() + " --dump " + (dir / "end.json").string()), 0)
        << file("err.txt");
    EXPECT_EQ(dump("mid.json")["screen"], "English_Intro");
    EXPECT_EQ(dump("end.json")["screen"], "English_All");
}

}
