/*
 * Keeps log lines in memory and echoes them in printable form.
 */
#include "engine/log.h"

#include "engine/text_safety.h"

#include <cstdio>

namespace bram {

void app_log::write(std::string line)
{
    if (m_echo)
        std::fprintf(stderr, "%s\n", printable(line).c_str());
    // At 10000 lines the oldest 5000 go at once, so the costly shift of the vector is rare instead
    // of coming with each write.
    if (m_lines.size() >= kept_lines)
        m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(kept_lines / 2));
    m_lines.push_back(std::move(line));
}

bool app_log::contains(std::string_view text) const
{
    for (const auto& line : m_lines)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

}
