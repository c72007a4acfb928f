/*
 * Cuts a string at its first line feed; later ones stay in the text.
 */
#include "backends/web/web_links.h"

namespace bram::web {

share_parts split_share(const std::string& clipboard_text)
{
    const std::size_t end = clipboard_text.find('\n');
    if (end == std::string::npos)
        return {"", clipboard_text};
    std::size_t title_end = end;
    // Testing title_end first keeps a blank first line, as in " \r\nx", from indexing before the
    // start; its title becomes empty.
    while (title_end > 0 && (clipboard_text[title_end - 1] == ' ' || clipboard_text[title_end - 1] == '\r'))
        --title_end;
    return {clipboard_text.substr(0, title_end), clipboard_text.substr(end + 1)};
}

}
