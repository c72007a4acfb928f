// The monkey: a seeded stream of random input over every screen, through
// the whole app with its real preference file (in a temporary folder), the
// scripted ad SDK and the share bridge. After every event it checks that the
// app still holds together: one music entity, lit dots stay lit, preferences
// hold only values the app writes, the launch count never changes after the
// launch, the screen is one of the catalogue's, and nothing has left the app
// (no store link, URL or share: they wait behind the parental gate); every
// few thousand events and at the end, the file holds what the app holds.
// Exits 1 on the first breach, or when the browser's pages were not all
// shown.
#include "app/application.h"
#include "engine/builtins.h"
#include "engine/result.h"
#include "engine/screen_library.h"
#include "engine/world.h"
#include "navigation/browser.h"
#include "navigation/screen_catalogue.h"
#include "system/ads/fake_ad_sdk.h"
#include "system/prefs/sqlite_prefs.h"
#include "tracing/glyph_tracer.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>

namespace {

using namespace bram;

struct options {
    unsigned long seed = 1;
    long events = 10000;
    bool require_pages = false;
};

bool parse(int argc, char** argv, options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--require-pages") {
            o.require_pages = true;
        } else if ((a == "--seed" || a == "--events") && i + 1 < argc) {
            char* end = nullptr;
            unsigned long v = std::strtoul(argv[++i], &end, 10);
            if (*end != '\0')
                return false;
            if (a == "--seed")
                o.seed = v;
            else
                o.events = static_cast<long>(v);
        } else {
            return false;
        }
    }
    return o.events > 0;
}

namespace fs = std::filesystem;

// A folder of its own for the preference file, on a memory file system when
// there is one: the file's syncs then cost nothing.
fs::path make_folder()
{
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                        : fs::temp_directory_path();
    std::string pattern = (base / "bram-monkey-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

app_options app_settings(const fs::path& folder)
{
    app_options o;
    o.headless = true;
    o.ads = ads_mode::fake;
    o.content_dir = BRAM_CONTENT_DIR;
    o.prefs = (folder / "prefs.db").string();
    return o;
}

// Every row of the preference file, read as another program would.
result<std::map<std::string, int>> file_values(const fs::path& path)
{
    std::map<std::string, int> values;
    std::string error;
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            values[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int(stmt, 1);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!error.empty())
        return fail(error);
    return values;
}

class monkey {
public:
    explicit monkey(unsigned long seed)
        : m_rng(seed)
        , m_folder(make_folder())
        , m_app(app_settings(m_folder))
    {
        m_app.start();
        m_world = &m_app.w();
        m_store = dynamic_cast<sqlite_prefs*>(&m_world->prefs());
        m_ads = dynamic_cast<fake_ad_sdk*>(&m_app.ads());
        m_launch_val = m_world->prefs().get_int("val");
    }
    ~monkey()
    {
        std::error_code ec;
        fs::remove_all(m_folder, ec);
    }
    monkey(const monkey&) = delete;
    monkey& operator=(const monkey&) = delete;

    void event()
    {
        world& w = *m_world;
        // On the browser a third of the events turn a page (forward twice as
        // often as back) and let it settle, so that every page is reached
        // before a letter or the back key leaves the screen.
        if (uniform(0, 2) == 0) {
            entity* next = nullptr;
            entity* previous = nullptr;
            for (int page = 1; page <= browser_page_count; ++page)
                if (auto* p = w.entities().find_path("Pages/Page_" + std::to_string(page)); p && p->active_in_hierarchy()) {
                    next = w.entities().find_path("Pages/Page_" + std::to_string(page) + "/Next_Page");
                    previous = w.entities().find_path("Pages/Page_" + std::to_string(page) + "/Previous_Page");
                }
            if (entity* turn = uniform(0, 2) == 0 ? (previous ? previous : next) : (next ? next : previous)) {
                press_at(turn);
                for (int k = 0; k < 20; ++k)
                    step({});
                return;
            }
        }
        int pick = uniform(0, 99);
        vec2 v = w.view().viewport();
        auto anywhere = [&] { return vec2{static_cast<float>(uniform(0, static_cast<int>(v.x))), static_cast<float>(uniform(0, static_cast<int>(v.y)))}; };
        frame_input in;
        if (pick < 40) {
            in.pointer.push_back({pointer_event::move, near_a_dot_or(anywhere())});
        } else if (pick < 58) {
            in.pointer.push_back({pointer_event::down, near_a_dot_or(anywhere())});
        } else if (pick < 73) {
            in.pointer.push_back({pointer_event::up, w.input().pointer().screen});
        } else if (pick < 85) {
            press_a_button();
            return;
        } else if (pick < 89) {
            in.back_key = true;
        } else if (pick < 90) {
            // One load in three goes to the browser, so that all its pages are seen.
            const auto& all = screen_catalogue();
            w.request_load(uniform(0, 2) == 0 ? std::string("uyir_mei_all")
                                              : all[static_cast<std::size_t>(uniform(0, static_cast<int>(all.size()) - 1))]);
        } else if (pick < 92) {
            // The ad SDK answers: a load ends, or the child closes the ad.
            if (auto ad = m_ads ? m_ads->last() : nullptr)
                uniform(0, 1) ? m_ads->finish_load(ad) : m_ads->close(ad);
            step({});
            return;
        } else {
            // Several samples in one frame, as a fast swipe gives.
            for (int k = uniform(1, 6); k > 0; --k)
                in.pointer.push_back({pointer_event::move, near_a_dot_or(anywhere())});
        }
        step(in);
    }

    // Fails with the first breach found.
    result<void> check()
    {
        world& w = *m_world;
        if (!catalogue_name(w.current_screen()))
            return fail("the screen '" + w.current_screen() + "' is not in the catalogue");
        for (const auto& c : w.calls().kept())
            if (c.kind == "open_url" || c.kind == "share")
                return fail("a way out of the app ran: " + c.kind + " " + c.detail);
        if (w.entities().all_with_tag("music").size() != 1)
            return fail(std::to_string(w.entities().all_with_tag("music").size()) + " music entities");
        for (const auto& [key, value] : w.prefs().all()) {
            bool fine = (key == "bgm" && (value == 0 || value == 1)) || (key == "val" && value >= 1) ||
                (key == "current_page" && value >= 0 && value < browser_page_count) || (key == "gate_pause_until" && value > 0) ||
                (key == "UyirMei" && value >= 1 && value <= 216) || (key.starts_with("level:") && value >= 0 && value <= 2) ||
                (key == "ui_language" && value >= 0 && value <= 2);
            if (!fine)
                return fail("preference \"" + key + "\" holds " + std::to_string(value));
        }
        // The scheduler lives across screens: it counts this launch once.
        if (w.prefs().get_int("val") != m_launch_val)
            return fail(
                "\"val\" went from " + std::to_string(m_launch_val) + " to " + std::to_string(w.prefs().get_int("val")));
        for (int page = 1; page <= browser_page_count; ++page)
            if (auto* e = w.entities().find_path("Pages/Page_" + std::to_string(page)); e && e->active_in_hierarchy())
                m_pages.insert(page);
        if (++m_checks % 5000 == 0)
            if (auto fine = check_file(); !fine)
                return fine;
        if (w.loads() != m_seen_loads) {
            m_seen_loads = w.loads();
            m_lit.clear();
        }
        for (auto* e : w.entities().draw_order()) {
            for (const auto& c : e->components()) {
                auto* dot = dynamic_cast<glyph_tracer*>(c.get());
                if (!dot)
                    continue;
                auto* collider = e->get<touch_collider>();
                bool lit = dot->enabled && collider && !collider->enabled && e->children().size() && e->children()[0]->active_self();
                if (lit)
                    m_lit.insert(e->id());
                else if (m_lit.count(e->id()) && !(dot->enabled && collider && !collider->enabled))
                    return fail("dot '" + w.entities().path_of(*e) + "' went back after it was lit");
            }
        }
        return {};
    }

    // The file must hold what the app holds, once every change is saved.
    result<void> check_file()
    {
        if (!m_store || !m_store->backed_by_file())
            return fail("the preferences are not in their file");
        if (m_store->unsaved_count() != 0)
            return fail(std::to_string(m_store->unsaved_count()) + " preferences are not saved");
        auto stored = file_values(m_store->path());
        if (!stored)
            return fail("the preference file cannot be read: " + stored.message());
        if (*stored != m_world->prefs().all())
            return fail("the preference file holds other values than the app");
        return {};
    }

    world& w() { return *m_world; }
    long frames() const { return m_frames; }
    const std::set<int>& pages() const { return m_pages; }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // Half the time aim at a dot, so tracing actually happens.
    vec2 near_a_dot_or(vec2 fallback)
    {
        if (uniform(0, 1) == 0)
            return fallback;
        std::vector<entity*> dots;
        for (auto* e : m_world->entities().draw_order())
            if (e->name().rfind("dot_", 0) == 0 && e->active_in_hierarchy())
                dots.push_back(e);
        if (dots.empty())
            return fallback;
        auto p = dots[static_cast<std::size_t>(uniform(0, static_cast<int>(dots.size()) - 1))]->world_position();
        return m_world->view().world_to_screen({p.x, p.y});
    }

    void press_a_button()
    {
        std::vector<entity*> buttons;
        for (auto* e : m_world->entities().draw_order())
            if (e->get<button>() && e->active_in_hierarchy())
                buttons.push_back(e);
        if (buttons.empty()) {
            step({});
            return;
        }
        press_at(buttons[static_cast<std::size_t>(uniform(0, static_cast<int>(buttons.size()) - 1))]);
    }

    void press_at(entity* e)
    {
        auto p = e->world_position();
        vec2 s = m_world->view().world_to_screen({p.x, p.y});
        step({{{pointer_event::down, s}}});
        step({{{pointer_event::up, s}}});
    }

    void step(const frame_input& in)
    {
        m_app.step(in);
        ++m_frames;
        if (m_world->quit_requested())
            m_quits++;
    }

    std::mt19937_64 m_rng;
    fs::path m_folder;
    application m_app;
    world* m_world = nullptr;
    sqlite_prefs* m_store = nullptr;
    fake_ad_sdk* m_ads = nullptr;
    int m_launch_val = 0;
    std::set<int> m_pages;
    long m_checks = 0;
    long m_seen_loads = -1;
    std::set<entity_id> m_lit;
    long m_frames = 0;
    long m_quits = 0;
};

}

int main(int argc, char** argv)
{
    options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: monkey [--seed N] [--events N] [--require-pages]\n");
        return 2;
    }
    monkey m(o.seed);
    std::set<std::string> screens;
    for (long i = 0; i < o.events; ++i) {
        m.event();
        screens.insert(m.w().current_screen());
        const auto fine = m.check();
        if (!fine) {
            std::fprintf(stderr, "monkey: seed %lu, event %ld, screen %s: %s\n", o.seed, i, m.w().current_screen().c_str(),
                fine.message().c_str());
            return 1;
        }
    }
    if (const auto fine = m.check_file(); !fine) {
        std::fprintf(stderr, "monkey: seed %lu, at the end: %s\n", o.seed, fine.message().c_str());
        return 1;
    }
    std::printf("monkey: seed %lu: %ld events, %ld frames, %zu of %zu screens visited, %zu of %d browser pages shown, "
                "%zu log lines\n",
        o.seed, o.events, m.frames(), screens.size(), screen_catalogue().size(), m.pages().size(), browser_page_count,
        m.w().log().lines().size());
    if (o.require_pages && m.pages().size() != static_cast<std::size_t>(browser_page_count)) {
        std::fprintf(stderr, "monkey: seed %lu: only %zu of the browser's %d pages were shown\n", o.seed, m.pages().size(),
            browser_page_count);
        return 1;
    }
    return 0;
}
