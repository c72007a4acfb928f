#include "backends/web/web_backend.h"

#include "backends/link_address.h"
#include "backends/web/web_links.h"

#include <emscripten.h>

namespace bram::web {

namespace {

// The page's own code (web/page.js) shows notes and opens tabs; without it
// (a bare bundle) links go to a new tab and the clipboard directly.
EM_JS(void, page_open_tab, (const char* url), {
    const u = UTF8ToString(url);
    if (window.bramPage && window.bramPage.openTab)
        window.bramPage.openTab(u);
    else
        window.open(u, "_blank", "noopener");
});

EM_JS(int, page_share, (const char* title, const char* text, const char* whole), {
    const t = UTF8ToString(title), x = UTF8ToString(text), all = UTF8ToString(whole);
    if (window.bramPage && window.bramPage.share)
        return window.bramPage.share(t, x, all) ? 1 : 0;
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(all).catch(function() {});
        return 1;
    }
    return 0;
});

EM_JS(void, prefs_mount, (const char* folder, void* ready), {
    const dir = UTF8ToString(folder);
    try { FS.mkdir(dir); } catch (e) {}
    FS.mount(IDBFS, {}, dir);
    Module.bramPrefs = { folder: dir, dirty: false, syncing: false, synced: 0, failed: 0 };
    // Every change below the folder (a write, a removed or renamed journal) marks it for the next sync.
    const inside = function(path) { return typeof path === "string" && path.startsWith(dir + "/"); };
    const write = FS.write, unlink = FS.unlink, rename = FS.rename;
    FS.write = function(stream) {
        if (stream && inside(stream.path))
            Module.bramPrefs.dirty = true;
        return write.apply(this, arguments);
    };
    FS.unlink = function(path) {
        if (inside(path))
            Module.bramPrefs.dirty = true;
        return unlink.apply(this, arguments);
    };
    FS.rename = function(from, to) {
        if (inside(from) || inside(to))
            Module.bramPrefs.dirty = true;
        return rename.apply(this, arguments);
    };
    FS.syncfs(true, function(err) {
        if (err)
            console.warn("brambleton: cannot read the stored preferences: " + err);
        dynCall("v", ready, []);
    });
});

EM_JS(void, page_first_frame, (), {
    window.bramFirstFrameMs = performance.now();
    if (window.bramPage && window.bramPage.firstFrame)
        window.bramPage.firstFrame();
});

// Writes the folder back to IndexedDB when something was written since the
// last time; a write while a sync runs is taken by the next pass.
EM_JS(void, prefs_sync_if_written, (), {
    const p = Module.bramPrefs;
    if (!p || !p.dirty || p.syncing)
        return;
    p.dirty = false;
    p.syncing = true;
    FS.syncfs(false, function(err) {
        p.syncing = false;
        if (err) {
            p.failed++;
            p.dirty = true;
            console.warn("brambleton: cannot store the preferences: " + err);
        } else {
            p.synced++;
        }
    });
});

}

void page_shell::open_url(const std::string& url, const log_fn& log, const failed_fn& failed)
{
    const std::string tab = link_address(url, m_store_host);
    if (tab.empty()) {
        log("refused to open '" + url + "': not a link a page may follow");
        if (failed)
            failed(url, "not a link a page may follow");
        return;
    }
    page_open_tab(tab.c_str());
    log("opened '" + tab + "' in a new tab");
}

bool page_shell::set_clipboard(const std::string& text)
{
    const share_parts parts = split_share(text);
    return page_share(parts.title.c_str(), parts.text.c_str(), text.c_str()) != 0;
}

void page_shell::presented()
{
    if (!m_presented) {
        m_presented = true;
        page_first_frame();
    }
}

void page_shell::pass_ended()
{
    prefs_sync_if_written();
}

void mount_prefs(const char* folder, void (*ready)())
{
    prefs_mount(folder, reinterpret_cast<void*>(ready));
}

}
