#pragma once
// Turns an automation script into one frame_input per frame.
#include "app/automation_script.h"
#include "engine/input.h"

#include <functional>
#include <optional>

namespace bram {

class world;

class script_player {
public:
    explicit script_player(std::vector<script_command> commands) : m_commands(std::move(commands)) {}

    // The input of the next frame, or nothing when the script has ended.
    // dump and screenshot commands run their callbacks before that frame.
    std::optional<frame_input> next(world& w);

    std::function<void(const std::string& file)> on_dump;
    std::function<void(const std::string& file)> on_screenshot;

private:
    std::vector<script_command> m_commands;
    std::size_t m_index = 0;
    long m_idle_left = 0;        // frames still to pass for frames/wait
    std::optional<pointer_sample> m_queued; // the second half of tap and press
    vec2 m_last{0, 0};
};

}
