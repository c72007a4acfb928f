/*
 * Compares the world's count of failed links with the last one seen on each update; a difference
 * shows the card and restarts its time, otherwise an expired card is hidden.
 */
#include "navigation/link_note.h"

#include "engine/world.h"

namespace bram {

void link_note::start()
{
    m_seen = static_cast<int>(w().link_failures());
    w().entities().require(note, "note").set_active(false);
}

void link_note::update()
{
    entity& card = w().entities().require(note, "note");
    if (w().link_failures() != m_seen) {
        m_seen = static_cast<int>(w().link_failures());
        m_shown_until = static_cast<float>(w().time()) + show_seconds;
        card.set_active(true);
    } else if (card.active_self() && w().time() >= m_shown_until) {
        card.set_active(false);
    }
}

}
