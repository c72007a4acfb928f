#pragma once
// The application log: the latest lines are kept (for dumps and tests) and,
// when echo is on, every line is also written to standard error.
#include <string>
#include <vector>

namespace bram {

class app_log {
public:
    // Appends one line; never throws.
    void write(std::string line);
    const std::vector<std::string>& lines() const { return m_lines; }
    // True when some line contains the given text.
    bool contains(std::string_view text) const;
    void clear() { m_lines.clear(); }
    void set_echo(bool echo) { m_echo = echo; }

    // Lines kept in memory; older ones are dropped so a long run stays small.
    static constexpr std::size_t kept_lines = 10000;

private:
    std::vector<std::string> m_lines;
    bool m_echo = false;
};

}
