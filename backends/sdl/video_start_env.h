#pragma once
// While SDL starts its video, two things it would set up for no use of this
// app are left out: the keyboard's compose table, read from a large text file
// (the app takes no typed text, only keys), and the launch of a session bus
// where none is running (SDL would have one started only to ask it to keep
// the screen awake, which no bus started this way can). Both are told to SDL
// through the environment, which is given back as it was once SDL has
// started, so that what the app runs later (a browser for a link) sees the
// environment the app was given.
#include <optional>
#include <string>
#include <vector>

namespace bram::sdl {

class video_start_env {
public:
    video_start_env();
    ~video_start_env();
    video_start_env(const video_start_env&) = delete;
    video_start_env& operator=(const video_start_env&) = delete;

private:
    struct saved {
        std::string name;
        std::optional<std::string> value; // none: it was not set
    };
    void set(const char* name, const char* value);
    std::vector<saved> m_saved;
};

}
