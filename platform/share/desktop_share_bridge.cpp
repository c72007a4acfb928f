/*
 * Copies the shared text to the clipboard, returning the default result also when no setter
 * exists.
 */
#include "platform/share/desktop_share_bridge.h"

namespace bram {

share_result desktop_share_bridge::share_text(const share_request& request)
{
    if (!set_clipboard)
        return {};
    if (!set_clipboard(clipboard_text(request)))
        return {false, "the clipboard refused the text"};
    return {};
}

}
