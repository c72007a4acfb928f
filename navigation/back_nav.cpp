#include "navigation/back_nav.h"

#include "platform/engine/world.h"
#include "services/ad_hooks.h"

#include <string_view>

namespace bram {

namespace {

struct back_action {
    std::string_view val;
    std::string_view screen; // empty: quit
};

// Compared in this order, exactly and case-sensitively.
constexpr back_action back_actions[] = {
    {"Home", ""},
    {"All", "Intro"},
    {"Tamil", "uyir_all"},
    {"Tamil_Home", "Tamil_All"},
    {"English", "English_All"},
    {"English_Small", "English_small_all"},
    {"Numbers", "Numbers_All"},
    {"Tamil_mei", "mei_All"},
    {"English_Cap_Small", "English_Intro"},
};

}

void back_nav::update()
{
    if (!w().back_key_down())
        return;
    for (const auto& a : back_actions) {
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
