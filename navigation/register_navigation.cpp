/*
 * Ties the names of the navigation components to their classes, so that a registry can find them
 * by text. Some also get named operations, each bound to a member function. The menus, the
 * parents' panel, the language choice and the browser controller are registered through functions
 * of their own, called from here with the same registry.
 */
#include "navigation/register_navigation.h"

#include "engine/component_registry.h"
#include "navigation/back_nav.h"
#include "navigation/browser.h"
#include "navigation/intro.h"
#include "navigation/language_choice.h"
#include "navigation/letter_stars.h"
#include "navigation/link_note.h"
#include "navigation/menus.h"
#include "navigation/parental_gate.h"
#include "navigation/parents_panel.h"

namespace bram {

void register_navigation_components(component_registry& registry)
{
    registry.add<back_nav>("back_nav").op("remove_ad", &back_nav::remove_ad);
    register_menus(registry);
    registry.add<intro>("intro")
        .op("tamil_btn_select", &intro::tamil_btn_select)
        .op("english_btn_select", &intro::english_btn_select)
        .op("board_btn_select", &intro::board_btn_select)
        .op("numbers_btn_select", &intro::numbers_btn_select)
        .op("shapes_btn_select", &intro::shapes_btn_select)
        .op("audio_btn_select", &intro::audio_btn_select)
        .op("rate_btn_select", &intro::rate_btn_select)
        .op("more_apps_btn_select", &intro::more_apps_btn_select)
        .op("fruits_app_btn_select", &intro::fruits_app_btn_select)
        .op("share_btn_select", &intro::share_btn_select);
    register_parents_panel(registry);
    register_language_choice(registry);
    // The registered name is spelled unlike the class, so a search for one does not find the
    // other.
    registry.add<dont_destroy>("DontDestroy");
    registry.add<link_note>("link_note");
    register_browser_controller(registry);
    registry.add<page_visible>("page_visible");
    registry.add<load_uyir_mei>("load_uyir_mei");
    registry.add<letter_stars>("letter_stars");
    // These operations go by name too, so renaming a method leaves the string as it is.
    registry.add<parental_gate>("parental_gate")
        .op("press_key", &parental_gate::press_key)
        .op("cancel", &parental_gate::cancel);
}

}
