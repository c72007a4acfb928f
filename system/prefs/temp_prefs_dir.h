#pragma once
// A fresh folder for one headless run's preferences, so automation never
// touches the user's: brambleton-run-PID-XXXXXX in the system's temporary
// folder, removed with all it holds when this goes. Making one first removes
// the folders that runs of this user left behind when they were killed.
#include <filesystem>

namespace bram {

class app_log;

class temp_prefs_dir {
public:
    // Each folder removed is one line on log.
    explicit temp_prefs_dir(app_log& log);
    ~temp_prefs_dir();
    temp_prefs_dir(const temp_prefs_dir&) = delete;
    temp_prefs_dir& operator=(const temp_prefs_dir&) = delete;

    // The folder; empty when none could be made.
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}
