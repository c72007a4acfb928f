#pragma once
// The parental gate: it stands before every way out of the app (store
// links, share) and before anything else meant for grown-ups. A gated
// button's click opens the gate instead of running; the operation runs
// once, unchanged, when an adult holds the hand for two seconds and then
// enters, on a pad of the digits 0 to 9, the two-digit number that the
// sentence names in words. The number is drawn from the system's random
// source each time the pad is shown. A wrong entry closes the pad and
// starts a pause, shown as a ring of dots going out one by one, during
// which the gate cannot be opened again, on this screen or after leaving it
// or the app ("gate_pause_until"). The close button or half a minute
// without passing closes the gate and runs nothing. While open, the gate
// takes every touch.
#include "engine/builtins.h"

#include <string>
#include <vector>

namespace bram {

// The hand is held a tenth of a second to a minute (the progress divides by
// it); the gate waits one second to ten minutes; the progress sprite is at
// most two views wide; a pause lasts up to ten minutes.
inline constexpr field_range gate_hold_range{0.1, 60};
inline constexpr field_range gate_timeout_range{1, 600};
inline constexpr field_range gate_progress_range{0, 20};
inline constexpr field_range gate_pause_range{0.1, 600};

enum class gate_phase { closed, holding, answering, pausing };

class parental_gate : public click_guard {
public:
    entity_handle panel;                  // shown while the gate is open
    entity_handle sentence;               // a mesh_renderer: what to do now
    entity_handle hold;                   // the hand to hold: its collider is the place to press
    entity_handle progress;               // a sprite that grows while the hand is held
    entity_handle pad;                    // the ten digit keys, key k bound to press_key(k)
    std::vector<entity_handle> slots;     // two mesh_renderers showing the digits entered so far
    entity_handle pause;                  // the pause's ring, shown after a wrong entry
    std::vector<entity_handle> pause_dots; // the ring's dots: they go out one by one as the pause runs
    std::string language;                 // "en" or "ta" fixes the sentences' language; empty follows the interface's
    float hold_seconds = 2;
    float timeout_seconds = 30;
    float progress_width = 3; // the progress sprite's width when full, world units
    float pause_seconds = 10;

    // Takes up a pause begun before the screen loaded.
    void start() override;
    // Opens the gate for the button's click (during a pause, only to show
    // the pause); a gate already open keeps its own.
    void hold_click(entity_id button_entity) override;
    void update() override;
    // Digit key k (0 to 9) was tapped: the first digit shows in its slot,
    // the second one decides. The right number runs the held operation; a
    // wrong one starts the pause.
    void press_key(int digit);
    // Closes the gate and runs nothing; a pause goes on.
    void cancel();

    gate_phase phase() const { return m_phase; }
    bool open() const { return m_phase != gate_phase::closed; }
    // The number the sentence names while the pad is shown, else 0.
    int challenge() const { return m_phase == gate_phase::answering ? m_challenge : 0; }
    // Seconds until the gate can be opened again after a wrong entry; 0 when it can.
    double pause_left() const;

    void visit_fields(field_visitor& v) override
    {
        v("panel", panel);
        v("sentence", sentence);
        v("hold", hold);
        v("progress", progress);
        v("pad", pad);
        v("slots", slots);
        v("pause", pause);
        v("pause_dots", pause_dots);
        v("language", language);
        v("hold_seconds", hold_seconds, gate_hold_range);
        v("timeout_seconds", timeout_seconds, gate_timeout_range);
        v("progress_width", progress_width, gate_progress_range);
        v("pause_seconds", pause_seconds, gate_pause_range);
        v.internal("phase", m_phase_number);
        v.internal("held_for", m_held_for);
        v.internal("opened_at", m_opened_at);
        v.internal("challenge", m_challenge);
        v.internal("entered", m_entered);
        v.internal("pause_until", m_pause_until);
    }

private:
    void set_phase(gate_phase p);
    void close();
    void show_pad();
    void start_pause();
    void show_pause_left();
    void set_sentence(const std::string& text);
    // The language the sentences are in: the gate's own, else the interface's.
    const std::string& spoken() const;
    // A Tamil line's height against the authored one, when the gate follows the interface.
    static constexpr float tamil_sentence_scale = 0.72f;
    float m_sentence_height = 0; // the authored height, read on first use
    void set_progress(float fraction);
    void show_entered();
    void show(entity_handle h, bool on);

    gate_phase m_phase = gate_phase::closed;
    int m_phase_number = 0; // the phase as the dump shows it: 0 closed, 1 holding, 2 answering, 3 pausing
    float m_held_for = 0;
    float m_opened_at = 0;
    int m_challenge = 0;   // 10 to 99 while answering
    std::string m_entered; // the digits tapped so far
    float m_pause_until = 0; // world time at which a pause ends
    bool m_pressing = false;
    entity_id m_waiting = 0;
    entity_id m_modal_before = 0; // what held the touches when the gate opened
};

// The preference holding when a pause ends, in seconds of the record's
// clock since 2026-01-01 (so that it fits an int for decades).
inline constexpr const char* gate_pause_key = "gate_pause_until";

// A number from 10 to 99, each as likely, from the system's random source
// (never from the frame count, which is the same at every launch).
int random_gate_number();

}
