#pragma once
// The main menu: the five categories, the music switch and the store links;
// and the keeper of the music entity that lives across screens.
#include "engine/component.h"

namespace bram {

class intro : public component {
public:
    entity_handle audio_on_btn;  // shown while the music is off
    entity_handle audio_off_btn; // shown while the music is on

    // Shows the button that matches "bgm" and applies it to the music.
    void start() override;

    void tamil_btn_select();
    void english_btn_select();
    void board_btn_select();
    void numbers_btn_select();
    void shapes_btn_select();
    // Toggles the music from the audio source's state at the press and stores it in "bgm".
    void audio_btn_select();
    void rate_btn_select();
    void more_apps_btn_select();
    void fruits_app_btn_select();
    void share_btn_select() {}

    void visit_fields(field_visitor& v) override
    {
        v("audio_on_btn", audio_on_btn);
        v("audio_off_btn", audio_off_btn);
    }
};

// Keeps the first music entity alive across loads; later copies remove themselves.
class dont_destroy : public component {
public:
    void awake() override;
    void start() override;
};

}
