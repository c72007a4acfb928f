#pragma once
// The parental gate: it stands before every way out of the app (store
// links, share) and before anything else meant for grown-ups. A gated
// button's click opens the gate instead of running; the operation runs
// once, unchanged, when an adult holds the hand for two seconds and then
// taps the one of three numbers that the sentence names in words. A wrong
// number, the close button or half a minute without passing closes the
// gate and runs nothing. While open, the gate takes every touch.
#include "engine/builtins.h"

#include <string>
#include <vector>

namespace bram {

// The hand is held a tenth of a second to a minute (the progress divides by
// it); the gate waits one second to ten minutes; the progress sprite is at
// most two views wide.
inline constexpr field_range gate_hold_range{0.1, 60};
inline constexpr field_range gate_timeout_range{1, 600};
inline constexpr field_range gate_progress_range{0, 20};

class parental_gate : public click_guard {
public:
    entity_handle panel;                // shown while the gate is open
    entity_handle sentence;             // a mesh_renderer: what to do now
    entity_handle hold;                 // the hand to hold: its collider is the place to press
    entity_handle progress;             // a sprite that grows while the hand is held
    std::vector<entity_handle> numbers; // three buttons bound to answer(1..3)
    std::string language = "en";        // "en" or "ta": the sentences' language
    float hold_seconds = 2;
    float timeout_seconds = 30;
    float progress_width = 3; // the progress sprite's width when full, world units

    // Opens the gate for the button's click; a gate already open keeps its own.
    void hold_click(entity_id button_entity) override;
    void update() override;
    // The number button k (1 to 3) was tapped: the right one runs the held
    // operation, any other closes the gate.
    void answer(int k);
    // Closes the gate and runs nothing.
    void cancel();

    bool open() const { return m_phase != 0; }
    // The number (1 to 9) the sentence names while the numbers are shown, else 0.
    int wanted_number() const { return m_phase == 2 ? m_shown[static_cast<std::size_t>(m_answer - 1)] : 0; }

    void visit_fields(field_visitor& v) override
    {
        v("panel", panel);
        v("sentence", sentence);
        v("hold", hold);
        v("progress", progress);
        v("numbers", numbers);
        v("language", language);
        v("hold_seconds", hold_seconds, gate_hold_range);
        v("timeout_seconds", timeout_seconds, gate_timeout_range);
        v("progress_width", progress_width, gate_progress_range);
        v.internal("phase", m_phase);
        v.internal("held_for", m_held_for);
        v.internal("opened_at", m_opened_at);
        v.internal("answer", m_answer);
    }

private:
    void close();
    void show_numbers();
    void set_sentence(const std::string& text);
    void set_progress(float fraction);

    int m_phase = 0; // 0 closed, 1 holding the hand, 2 choosing the number
    float m_held_for = 0;
    float m_opened_at = 0;
    int m_answer = 0; // 1 to 3: which number button is right
    bool m_pressing = false;
    entity_id m_waiting = 0;
    entity_id m_modal_before = 0; // what held the touches when the gate opened
    int m_shown[3] = {0, 0, 0};
    unsigned m_opened = 0;
};

// The gate's sentences: the hold instruction, and the question naming
// `number` (1 to 9) in words. Tamil for "ta", English otherwise.
std::string gate_hold_sentence(const std::string& language);
std::string gate_number_sentence(const std::string& language, int number);

}
