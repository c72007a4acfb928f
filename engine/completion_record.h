#pragma once
// The record of finished glyphs: one entry per completion effect, with the
// glyph's screen, the time and how closely the finger followed the path, and
// the set of glyph screens opened at least once. Kept beside the integer
// preferences; a tracing screen's own state is never stored.
#include "engine/writing_level.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace bram {

struct completion {
    std::string screen;
    // Seconds since the epoch.
    std::int64_t time = 0;
    // Mean distance of the pointer from the dot path while down, in local
    // stroke half-widths; nothing when it was not measured.
    std::optional<double> accuracy;
    // The help the glyph was written with; a row stored before levels were kept is a trace.
    writing_level level = writing_level::trace;

    bool operator==(const completion&) const = default;
};

class completion_record {
public:
    virtual ~completion_record() = default;

    // Adds one completion of the screen's glyph, stamped with the clock's time.
    void add_completion(std::string_view screen, std::optional<double> accuracy = std::nullopt,
                        writing_level level = writing_level::trace)
    {
        store_completion({std::string(screen), now(), accuracy, level});
    }
    // Every completion, oldest first.
    const std::vector<completion>& completions() const { return m_completions; }
    // How often the screen's glyph was completed.
    int completion_count(std::string_view screen) const
    {
        auto it = m_counts.find(screen);
        return it == m_counts.end() ? 0 : it->second;
    }
    // How often the screen's glyph was completed at that level.
    int completion_count(std::string_view screen, writing_level level) const
    {
        return static_cast<int>(std::count_if(m_completions.begin(), m_completions.end(),
            [&](const completion& c) { return c.screen == screen && c.level == level; }));
    }
    // The highest level the screen's glyph was completed at; nothing when never.
    std::optional<writing_level> highest_level(std::string_view screen) const
    {
        std::optional<writing_level> best;
        for (const auto& c : m_completions)
            if (c.screen == screen && (!best || c.level > *best))
                best = c.level;
        return best;
    }
    // Whether the glyph screen was opened in an earlier visit.
    bool opened_before(std::string_view screen) const { return m_opened.count(screen) != 0; }
    // Notes that the glyph screen has been opened; true when it is the first time.
    bool note_opened(std::string_view screen)
    {
        if (opened_before(screen))
            return false;
        m_opened.emplace(screen);
        opened_added(screen);
        return true;
    }
    // Forgets every completion and every opened screen.
    void clear_record()
    {
        m_completions.clear();
        m_counts.clear();
        m_opened.clear();
        record_cleared();
    }

    // The time completions are stamped with: the system clock unless set.
    void set_clock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }
    std::int64_t now() const { return m_clock ? m_clock() : static_cast<std::int64_t>(std::time(nullptr)); }

protected:
    // What a store backed by a file writes; the record in memory is already changed.
    virtual void completion_added(const completion&) {}
    virtual void opened_added(std::string_view) {}
    virtual void record_cleared() {}

    // Replaces what is held in memory, for a store that reads its file.
    void replace_record(std::vector<completion> completions, std::set<std::string, std::less<>> opened)
    {
        m_completions.clear();
        m_counts.clear();
        for (auto& c : completions)
            remember(std::move(c));
        m_opened = std::move(opened);
    }
    const std::set<std::string, std::less<>>& opened_screens() const { return m_opened; }

private:
    void remember(completion c)
    {
        ++m_counts[c.screen];
        m_completions.push_back(std::move(c));
    }
    void store_completion(completion c)
    {
        remember(std::move(c));
        completion_added(m_completions.back());
    }

    std::vector<completion> m_completions;
    std::map<std::string, int, std::less<>> m_counts;
    std::set<std::string, std::less<>> m_opened;
    std::function<std::int64_t()> m_clock;
};

// The stars a glyph has earned: one from its first completion, a second at
// 3 and a third at 10.
constexpr int stars_for_completions(int completions)
{
    return completions >= 10 ? 3 : completions >= 3 ? 2 : completions >= 1 ? 1 : 0;
}

// A record that lives only in memory.
class memory_record final : public completion_record {};

}
