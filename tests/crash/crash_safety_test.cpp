// The app killed at random moments while it writes preferences, restarted
// each time: the store always opens, holds only values the app wrote, the
// launch count "val" never goes backwards, and a value saved before the
// launch is still there after the kill.
#include "platform/engine/log.h"
#include "platform/prefs/sqlite_prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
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

// Toggles the music and switches browser pages, over and over.
std::string busy_script()
{
    std::string s;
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

pid_t start_app(const fs::path& dir)
{
    pid_t pid = fork();
    if (pid == 0) {
        std::string prefs = (dir / "prefs.db").string();
        std::string script = (dir / "busy.txt").string();
        int null = ::open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl(BRAM_APP_PATH, BRAM_APP_PATH, "--headless", "--prefs", prefs.c_str(), "--script", script.c_str(), nullptr);
        _exit(127);
    }
    return pid;
}

TEST(crash_safety, a_store_killed_mid_write_always_opens_with_written_values)
{
    int rounds = std::getenv("BRAM_SANITIZED") ? 150 : 1000;
    fs::path dir = fs::temp_directory_path() / ("bram-crash-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "busy.txt") << busy_script();
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> when(0, 120);
    int finished = 0;
    int last_val = 0;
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
        ASSERT_EQ(store->unsaved_count(), 0u) << "round " << i;
    }
    EXPECT_LT(finished, rounds) << "the kills must land while the app runs";
    fs::remove_all(dir);
}

}
