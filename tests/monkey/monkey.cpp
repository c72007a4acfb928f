// The monkey: a seeded stream of random input over every screen. After
// every event it checks that the app still holds together: one music
// entity, lit dots stay lit, preferences hold only values the app writes,
// the screen is one of the catalogue's, and nothing has left the app (no
// store link, URL or share: they wait behind the parental gate). Exits 1
// on the first breach.
#include "app/register_all.h"
#include "core/glyph_tracer.h"
#include "navigation/screen_catalogue.h"
#include "platform/engine/builtins.h"
#include "platform/engine/screen_library.h"
#include "platform/engine/world.h"

#include <cstdio>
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
};

bool parse(int argc, char** argv, options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--seed" || a == "--events") && i + 1 < argc) {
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

class monkey {
public:
    explicit monkey(unsigned long seed) : m_rng(seed), m_library(m_log)
    {
        register_all_components(m_registry);
        m_library.add_directory(std::string(BRAM_CONTENT_DIR) + "/screens");
        m_world = std::make_unique<world>(m_registry, m_log, m_prefs);
        m_world->set_screen_library(&m_library);
        m_world->load_now("Intro");
    }

    void event()
    {
        world& w = *m_world;
        int pick = uniform(0, 99);
        vec2 v = w.viewport();
        auto anywhere = [&] { return vec2{static_cast<float>(uniform(0, static_cast<int>(v.x))), static_cast<float>(uniform(0, static_cast<int>(v.y)))}; };
        frame_input in;
        if (pick < 40) {
            in.pointer.push_back({pointer_event::move, near_a_dot_or(anywhere())});
        } else if (pick < 58) {
            in.pointer.push_back({pointer_event::down, near_a_dot_or(anywhere())});
        } else if (pick < 73) {
            in.pointer.push_back({pointer_event::up, w.pointer().screen});
        } else if (pick < 85) {
            press_a_button();
            return;
        } else if (pick < 89) {
            in.back_key = true;
        } else if (pick < 90) {
            const auto& all = screen_catalogue();
            w.request_load(all[static_cast<std::size_t>(uniform(0, static_cast<int>(all.size()) - 1))]);
        } else {
            // Several samples in one frame, as a fast swipe gives.
            for (int k = uniform(1, 6); k > 0; --k)
                in.pointer.push_back({pointer_event::move, near_a_dot_or(anywhere())});
        }
        step(in);
    }

    // The first breach found, or empty.
    std::string check()
    {
        world& w = *m_world;
        if (!catalogue_name(w.current_screen()))
            return "the screen '" + w.current_screen() + "' is not in the catalogue";
        for (const auto& c : w.calls())
            if (c.kind == "open_url" || c.kind == "share")
                return "a way out of the app ran: " + c.kind + " " + c.detail;
        if (w.all_with_tag("music").size() != 1)
            return std::to_string(w.all_with_tag("music").size()) + " music entities";
        for (const auto& [key, value] : w.prefs().all()) {
            bool fine = (key == "bgm" && (value == 0 || value == 1)) || (key == "val" && value >= 1) ||
                (key == "current_page" && value >= 0 && value <= 4) || (key == "UyirMei" && value >= 1 && value <= 216);
            if (!fine)
                return "preference \"" + key + "\" holds " + std::to_string(value);
        }
        if (w.loads() != m_seen_loads) {
            m_seen_loads = w.loads();
            m_lit.clear();
        }
        for (auto* e : w.draw_order()) {
            for (const auto& c : e->components()) {
                auto* dot = dynamic_cast<glyph_tracer*>(c.get());
                if (!dot)
                    continue;
                auto* collider = e->get<touch_collider>();
                bool lit = dot->enabled && collider && !collider->enabled && e->children().size() && e->children()[0]->active_self();
                if (lit)
                    m_lit.insert(e->id());
                else if (m_lit.count(e->id()) && !(dot->enabled && collider && !collider->enabled))
                    return "dot '" + w.path_of(*e) + "' went back after it was lit";
            }
        }
        return "";
    }

    world& w() { return *m_world; }
    long frames() const { return m_frames; }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }

    // Half the time aim at a dot, so tracing actually happens.
    vec2 near_a_dot_or(vec2 fallback)
    {
        if (uniform(0, 1) == 0)
            return fallback;
        std::vector<entity*> dots;
        for (auto* e : m_world->draw_order())
            if (e->name().rfind("dot_", 0) == 0 && e->active_in_hierarchy())
                dots.push_back(e);
        if (dots.empty())
            return fallback;
        auto p = dots[static_cast<std::size_t>(uniform(0, static_cast<int>(dots.size()) - 1))]->world_position();
        return m_world->world_to_screen({p.x, p.y});
    }

    void press_a_button()
    {
        std::vector<entity*> buttons;
        for (auto* e : m_world->draw_order())
            if (e->get<button>() && e->active_in_hierarchy())
                buttons.push_back(e);
        if (buttons.empty()) {
            step({});
            return;
        }
        auto p = buttons[static_cast<std::size_t>(uniform(0, static_cast<int>(buttons.size()) - 1))]->world_position();
        vec2 s = m_world->world_to_screen({p.x, p.y});
        step({{{pointer_event::down, s}}});
        step({{{pointer_event::up, s}}});
    }

    void step(const frame_input& in)
    {
        m_world->step(in);
        ++m_frames;
        if (m_world->quit_requested())
            m_quits++;
    }

    std::mt19937_64 m_rng;
    app_log m_log;
    component_registry m_registry;
    memory_prefs m_prefs;
    screen_library m_library;
    std::unique_ptr<world> m_world;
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
        std::fprintf(stderr, "usage: monkey [--seed N] [--events N]\n");
        return 2;
    }
    monkey m(o.seed);
    std::set<std::string> screens;
    for (long i = 0; i < o.events; ++i) {
        m.event();
        screens.insert(m.w().current_screen());
        std::string breach = m.check();
        if (!breach.empty()) {
            std::fprintf(stderr, "monkey: seed %lu, event %ld, screen %s: %s\n", o.seed, i, m.w().current_screen().c_str(),
                breach.c_str());
            return 1;
        }
    }
    std::printf("monkey: seed %lu: %ld events, %ld frames, %zu of %zu screens visited, %zu log lines\n", o.seed, o.events,
        m.frames(), screens.size(), screen_catalogue().size(), m.w().log().lines().size());
    return 0;
}
