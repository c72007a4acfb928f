#pragma once
// A world for tests: every component class registered, preferences in
// memory, screens given as JSON built in code, and input helpers in world
// units at the fixed 1/60 s step.
#include "app/headless_world.h"
#include "engine/builtins.h"

#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace bram::testing {

class test_world : public headless_world {
public:
    // With no store given, preferences live in memory.
    explicit test_world(pref_store* store = nullptr) : headless_world(no_services(), store) {}
    // Adds the authored screens of the content folder.
    void add_content_screens() { library.add_directory(std::string(BRAM_CONTENT_DIR) + "/screens"); }

    template <typename Json> void add_screen(const std::string& name, const Json& doc) { library.add_text(name, doc.dump()); }
    bool load(const std::string& name) { return w->load_now(name); }

    // One frame with the given pointer samples (world units).
    void frame(std::vector<pointer_sample> samples = {}, bool back = false)
    {
        frame_input in;
        in.pointer = std::move(samples);
        in.back_key = back;
        w->step(in);
    }
    pointer_sample at(pointer_event kind, float x, float y) const { return {kind, w->view().world_to_screen({x, y})}; }
    void down(float x, float y) { frame({at(pointer_event::down, x, y)}); }
    void move(float x, float y) { frame({at(pointer_event::move, x, y)}); }
    void up() { frame({{pointer_event::up, w->input().pointer().screen}}); }
    void down_at(const std::string& path) { auto p = pos(path); down(p.x, p.y); }
    void move_to(const std::string& path) { auto p = pos(path); move(p.x, p.y); }
    // A click on a button: press and release inside it.
    void press(const std::string& path)
    {
        down_at(path);
        up();
    }
    void back() { frame({}, true); }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    void wait(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }

    entity& e(const std::string& path)
    {
        entity* found = w->entities().find_path(path);
        if (!found)
            throw std::runtime_error("no entity at '" + path + "'");
        return *found;
    }
    vec2 pos(const std::string& path)
    {
        auto p = e(path).world_position();
        return {p.x, p.y};
    }
    int alpha(const std::string& path) { return e(path).get<sprite_renderer>()->tint.a; }
    bool collider_on(const std::string& path) { return e(path).get<touch_collider>()->enabled; }
};

}
