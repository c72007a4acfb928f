#pragma once
// The call record: what the logic asked of the platform (links, ads, share,
// quit), bounded to the latest calls, and the sounds that began each frame,
// for backends and dumps.
#include "engine/fields.h"
#include "engine/input.h"

#include <deque>
#include <string>
#include <vector>

namespace bram {

class entity_store;

class call_record {
public:
    static constexpr std::size_t kept_calls = 10000;

    // Keeps the latest kept_calls calls; older ones are dropped and counted.
    void record(std::string kind, std::string detail);
    // The calls kept, oldest first.
    const std::deque<platform_call>& kept() const { return m_calls; }
    // Calls dropped to keep the record bounded.
    std::size_t dropped() const { return m_dropped; }
    // Every call recorded so far, kept or dropped.
    std::size_t recorded() const { return m_dropped + m_calls.size(); }

    // Starts a frame with no sounds begun.
    void new_frame() { m_sounds_started.clear(); }
    // An entity that became active (or was made) this frame: its audio sources start.
    void note_activated(entity_id id) { m_activated.push_back(id); }
    // Starts the clips of the enabled audio sources under every entity noted
    // since the last collect that is still active, each subtree once.
    void collect_sounds(const entity_store& store);
    // Clip names of the sounds that began this frame.
    const std::vector<std::string>& sounds_started() const { return m_sounds_started; }
    // Sounds begun since the world was made.
    std::size_t sounds_started_total() const { return m_sounds_total; }

private:
    std::deque<platform_call> m_calls;
    std::size_t m_dropped = 0;
    std::vector<entity_id> m_activated;
    std::vector<std::string> m_sounds_started;
    std::size_t m_sounds_total = 0;
};

}
