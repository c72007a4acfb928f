#include "navigation/back_nav.h"

#include "glyphs/families.h"

#include "engine/world.h"
#include "tracing/ad_hooks.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace bram {

namespace {

struct back_action {
    std::string_view val;
    std::string_view screen; // empty: quit
};

// The values of the menus; the glyph screens' values come from the family table.
constexpr back_action menu_back_actions[] = {
    {"Home", ""},
    {"All", "Intro"},
    {"Tamil_Home", "Tamil_All"},
    {"English_Cap_Small", "English_Intro"},
};

// Compared exactly and case-sensitively. A family may share a menu's value
// (the shapes use "All"); it is then listed once.
const std::vector<back_action>& back_actions()
{
    static const std::vector<back_action> actions = [] {
        std::vector<back_action> out(std::begin(menu_back_actions), std::end(menu_back_actions));
        for (const auto& f : glyph_families()) {
            back_action a{f.back_key, f.back_key_screen};
            bool listed = std::any_of(out.begin(), out.end(), [&](const back_action& b) { return b.val == a.val; });
            if (!listed)
                out.push_back(a);
        }
        return out;
    }();
    return actions;
}

}

void back_nav::update()
{
    if (!w().input().back_key_down())
        return;
    for (const auto& a : back_actions()) {
        if (val != a.val)
            continue;
        if (a.screen.empty()) {
            w().request_quit();
        } else {
            banner_hook(w());
            w().request_load(a.screen);
        }
    }
}

void back_nav::remove_ad() { banner_hook(w()); }

}
