#pragma once
// A host that keeps what the app hands it: the links and the clipboard texts.
#include "engine/host.h"

#include <string>
#include <vector>

namespace bram::testing {

struct recording_host final : host {
    std::vector<std::string> urls;
    std::vector<std::string> clipboard;
    bool clipboard_accepts = true;

    void open_url(const std::string& url) override { urls.push_back(url); }
    bool set_clipboard(const std::string& text) override
    {
        clipboard.push_back(text);
        return clipboard_accepts;
    }
};

}
