#pragma once
// A note for the adult who has just passed the gate: when a store link
// could not be opened, a card with a broken link and a short line shows
// for a few seconds, then goes. It takes no touches.
#include "engine/component.h"

namespace bram {

// Shown for a tenth of a second to a minute.
inline constexpr field_range link_note_range{0.1, 60};

class link_note : public component {
public:
    entity_handle note; // the card, shown while the note is up
    float show_seconds = 4;

    // Failures before the screen started are not this note's.
    void start() override;
    void update() override;

    void visit_fields(field_visitor& v) override
    {
        v("note", note);
        v("show_seconds", show_seconds, link_note_range);
        v.internal("seen", m_seen);
        v.internal("shown_until", m_shown_until);
    }

private:
    int m_seen = 0;
    float m_shown_until = 0;
};

}
