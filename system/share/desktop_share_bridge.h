#pragma once
// Sharing on the desktop: there is no share sheet, so the message and the
// link go to the clipboard of the host the window layer supplies.
#include "engine/host.h"
#include "system/share/share_bridge.h"

namespace bram {

class desktop_share_bridge final : public share_bridge {
public:
    // Where the clipboard is; without a host a share only leaves its record.
    void set_host(host* h) { m_host = h; }

    share_result share_text(const share_request& request) override;

    // What goes on the clipboard: the subject (which ends its own line), then the text.
    static std::string clipboard_text(const share_request& request) { return request.subject + request.text; }

private:
    host* m_host = nullptr;
};

}
