#pragma once
// Sharing on the desktop: there is no share sheet, so the message and the
// link go to the clipboard through a function the window layer supplies.
#include "platform/share/share_bridge.h"

#include <functional>

namespace bram {

class desktop_share_bridge final : public share_bridge {
public:
    // Puts the text on the clipboard; false when the clipboard refused it.
    // Without one a share only leaves its record.
    std::function<bool(const std::string& text)> set_clipboard;

    share_result share_text(const share_request& request) override;

    // What goes on the clipboard: the subject (which ends its own line), then the text.
    static std::string clipboard_text(const share_request& request) { return request.subject + request.text; }
};

}
