/*
 * Runs the main menu, whose buttons load a screen or open a store page, and its music switch. The
 * switch keeps three things in step: the enabled flag of the audio source tagged "music", the
 * button that is active, and "bgm", where 0 means music on and other values mean off. start
 * carries the stored value to the source and the buttons; audio_btn_select goes the other way,
 * from the source to the buttons and the preference.
 */
#include "navigation/intro.h"

#include "engine/builtins.h"
#include "engine/world.h"

namespace bram {

namespace {

audio_source& music_source(entity* music)
{
    if (!music)
        throw handler_stop("no entity tagged 'music'");
    return music->require<audio_source>();
}

}

void intro::start()
{
    entity* music = w().entities().first_with_tag("music");
    entity& on_btn = w().entities().require(audio_on_btn, "audio_on_btn");
    entity& off_btn = w().entities().require(audio_off_btn, "audio_off_btn");
    // Both go off first, so exactly one ends up active however the screen was laid out.
    on_btn.set_active(false);
    off_btn.set_active(false);
    if (w().prefs().get_int("bgm") != 0) {
        // The button is shown before music_source is called, because that call throws when no
        // entity has the tag.
        on_btn.set_active(true);
        music_source(music).enabled = false;
    } else {
        off_btn.set_active(true);
        music_source(music).enabled = true;
    }
}

void intro::tamil_btn_select() { w().request_load("Tamil_All"); }
void intro::english_btn_select() { w().request_load("English_Intro"); }
void intro::board_btn_select() { w().request_load("BlackBoard"); }
void intro::numbers_btn_select() { w().request_load("Numbers_All"); }
void intro::shapes_btn_select() { w().request_load("Shapes_All"); }

void intro::audio_btn_select()
{
    // A missing music entity throws here, before a button or "bgm" has changed.
    audio_source& music = music_source(w().entities().first_with_tag("music"));
    if (music.enabled) {
        music.enabled = false;
        w().entities().require(audio_on_btn, "audio_on_btn").set_active(true);
        w().entities().require(audio_off_btn, "audio_off_btn").set_active(false);
        w().prefs().set_int("bgm", 1);
    } else {
        music.enabled = true;
        w().entities().require(audio_on_btn, "audio_on_btn").set_active(false);
        w().entities().require(audio_off_btn, "audio_off_btn").set_active(true);
        w().prefs().set_int("bgm", 0);
    }
}

void intro::rate_btn_select() { w().open_url("market://details?id=com.Morvanta.Pebblewick"); }
void intro::more_apps_btn_select() { w().open_url("market://details?id=com.morvanta.Tessaloom"); }
void intro::fruits_app_btn_select() { w().open_url("market://details?id=com.Morvanta.Orchardmoss"); }

void dont_destroy::awake()
{
    if (w().entities().all_with_tag("music").size() >= 2)
        w().entities().mark_for_destroy(owner());
    w().entities().keep_alive(owner());
}

void dont_destroy::start() { w().input().set_multi_touch(false); }

}
