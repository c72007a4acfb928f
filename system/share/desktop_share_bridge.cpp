/*
 * Puts the text of a share on the host's clipboard; a refusal becomes an error.
 */
#include "system/share/desktop_share_bridge.h"

namespace bram {

share_result desktop_share_bridge::share_text(const share_request& request)
{
    if (!m_host)
        return {};
    if (!m_host->set_clipboard(clipboard_text(request)))
        return {false, "the clipboard refused the text"};
    return {};
}

}
