// The app killed at random moments while it writes preferences, restarted
// each time: the store always opens, holds only values the app wrote, the
// launch count "val" never goes backwards, and a value saved before the
// launch is still there after the kill. Each run first finishes a glyph: the
// record of finished glyphs only ever grows, by at most that one completion,
// and a completion saved before the launch is still there after the kill.
#include "engine/log.h"
#include "system/prefs/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Traces the glyph of the starting screen in one press from the dots of
// its dump, waits for the completion effect and goes home; then toggles the
// music and switches browser pages, over and over.
std::string busy_script(const std::vector<std::pair<double, double>>& dots)
{
    std::string s;
    for (std::size_t k = 0; k < dots.size(); ++k)
        s += (k == 0 ? "down " : "move ") + std::to_string(dots[k].first) + " " + std::to_string(dots[k].second) + "\n";
    s += "up\nwait 0.6\npress Buttons/Home\n";
    for (int round = 0; round < 40; ++round) {
        s += "press Buttons/Music_Off\npress Buttons/Music_On\npress Buttons/Music_Off\n";
        s += "press Buttons/Tamil\npress Buttons/Combined\n";
        for (int k = 1; k <= 4; ++k)
            s += "press Pages/Page_" + std::to_string(k) + "/Next_Page\nwait 0.25\n";
        s += "press Pages/Page_5/Letter_" + std::to_string(200 + round % 16) + "\n";
        s += "press Buttons/Home\n";
    }
    return s;
}

constexpr const char* glyph_screen = "Number_1";

// Where the dots of the glyph screen are, from a dump of the app.
std::vector<std::pair<double, double>> glyph_dots(const fs::path& dir)
{
    const std::string dump = (dir / "start.json").string();
    const std::string cmd = std::string(BRAM_APP_PATH) + " --headless --screen " + glyph_screen + " --dump " + dump;
    if (std::system(cmd.c_str()) != 0)
        return {};
    std::ifstream in(dump);
    const auto d = nlohmann::json::parse(in);
    std::vector<std::pair<double, double>> dots;
    for (int k = 1;; ++k) {
        const nlohmann::json* found = nullptr;
        for (const auto& e : d["entities"])
            if (e["path"] == "Glyph/Dots/dot_" + std::to_string(k))
                found = &e;
        if (!found)
            return dots;
        dots.emplace_back((*found)["position"][0].get<double>(), (*found)["position"][1].get<double>());
    }
}

pid_t start_app(const fs::path& dir)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::string prefs = (dir / "prefs.db").string();
        std::string script = (dir / "busy.txt").string();
        int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(BRAM_APP_PATH, BRAM_APP_PATH, "--headless", "--screen", glyph_screen, "--prefs", prefs.c_str(), "--script",
              script.c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

TEST(crash_safety, a_store_killed_mid_write_always_opens_with_written_values)
{
    int rounds = std::getenv("BRAM_SANITIZED") ? 150 : 1000;
    fs::path dir = fs::temp_directory_path() / ("bram-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto dots = glyph_dots(dir);
    ASSERT_GT(dots.size(), 1u);
    std::ofstream(dir / "busy.txt") << busy_script(dots);
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> when(0, 120);
    int finished = 0;
    int last_val = 0;
    std::size_t last_completions = 0;
    int completed_by_the_app = 0;
    for (int i = 0; i < rounds; ++i) {
        pid_t pid = start_app(dir);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(when(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status))
            ++finished;

        bram::app_log log;
        auto store = bram::sqlite_prefs::open(dir / "prefs.db", log);
        ASSERT_TRUE(store->backed_by_file()) << "round " << i;
        ASSERT_TRUE(log.lines().empty()) << "round " << i << ": " << log.lines().front();
        for (const auto& [key, value] : store->all()) {
            bool written = (key == "bgm" && (value == 0 || value == 1)) || (key == "current_page" && value >= 0 && value <= 4) ||
                (key == "UyirMei" && value >= 200 && value <= 215) || (key == "val" && value >= 1 && value <= i + 1) ||
                key == "round";
            ASSERT_TRUE(written) << "round " << i << ": " << key << " = " << value;
        }
        // One launch a round: the count stays or grows by one.
        const int val = store->get_int("val");
        ASSERT_TRUE(val == last_val || val == last_val + 1) << "round " << i << ": val " << last_val << " -> " << val;
        last_val = val;
        // Saved here and acknowledged, so the next killed run must keep it.
        ASSERT_EQ(store->get_int("round"), i) << "round " << i;
        store->set_int("round", i + 1);

        // The record only grows, by the one glyph a run finishes at most.
        const auto& record = store->record();
        const std::size_t completions = record.completions().size();
        ASSERT_TRUE(completions == last_completions || completions == last_completions + 1)
            << "round " << i << ": " << last_completions << " completions -> " << completions;
        completed_by_the_app += completions > last_completions ? 1 : 0;
        ASSERT_EQ(record.completion_count(glyph_screen), static_cast<int>(completions)) << "round " << i;
        // One more saved here, which the next killed run must keep.
        store->record().add_completion(glyph_screen);
        last_completions = completions + 1;
        ASSERT_EQ(store->unsaved_count(), 0u) << "round " << i;
    }
    EXPECT_LT(finished, rounds) << "the kills must land while the app runs";
    std::printf("%d kills, %d runs finished their glyph before it\n", rounds, completed_by_the_app);
    EXPECT_GT(completed_by_the_app, 0) << "no run lived long enough to finish its glyph";
    fs::remove_all(dir);
}

}
