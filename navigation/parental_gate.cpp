#include "navigation/parental_gate.h"

#include "engine/world.h"

#include <algorithm>
#include <random>

namespace bram {

namespace {

const char* const english_numbers[] = {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
const char* const tamil_numbers[] = {"ஒன்று", "இரண்டு", "மூன்று", "நான்கு", "ஐந்து", "ஆறு", "ஏழு", "எட்டு", "ஒன்பது"};

bool inside(const entity& e, vec2 p)
{
    auto* c = e.get<touch_collider>();
    return c && c->contains(p);
}

}

std::string gate_hold_sentence(const std::string& language)
{
    if (language == "ta")
        return "கையை இரண்டு நொடி அழுத்திப் பிடியுங்கள்";
    return "Hold the hand for two seconds";
}

std::string gate_number_sentence(const std::string& language, int number)
{
    int k = std::clamp(number, 1, 9) - 1;
    if (language == "ta")
        return std::string(tamil_numbers[k]) + " என்ற எண்ணைத் தொடுங்கள்";
    return std::string("Tap the number ") + english_numbers[k];
}

void parental_gate::hold_click(entity_id button_entity)
{
    if (m_phase != 0)
        return;
    entity& p = w().entities().require(panel, "panel");
    m_waiting = button_entity;
    m_phase = 1;
    m_held_for = 0;
    m_pressing = false;
    m_opened_at = static_cast<float>(w().time());
    // Three different numbers and the one to tap, new each time the gate opens.
    std::minstd_rand rng(static_cast<unsigned>(w().frame()) * 2654435761u + ++m_opened);
    int pool[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    std::shuffle(std::begin(pool), std::end(pool), rng);
    std::copy(pool, pool + 3, m_shown);
    m_answer = static_cast<int>(rng() % 3) + 1;

    p.set_active(true);
    m_modal_before = w().input().modal_root();
    w().input().set_modal_root(owner().id());
    for (auto h : numbers)
        if (entity* n = w().entities().resolve(h))
            n->set_active(false);
    if (entity* hand = w().entities().resolve(hold))
        hand->set_active(true);
    set_progress(0);
    set_sentence(gate_hold_sentence(language));
}

void parental_gate::update()
{
    if (m_phase == 0)
        return;
    if (w().time() - m_opened_at >= timeout_seconds) {
        close();
        return;
    }
    if (m_phase != 1)
        return;
    entity& hand = w().entities().require(hold, "hold");
    const pointer_state& ptr = w().input().pointer();
    vec3 at = w().view().screen_to_world({ptr.screen.x, ptr.screen.y, 0});
    bool in = inside(hand, {at.x, at.y});
    // The hold counts only for a press that began on the hand and stays on
    // it: taps, slides and presses elsewhere start it again.
    if (ptr.went_down && in && ptr.held) {
        m_pressing = true;
        m_held_for = 0;
    } else if (m_pressing && ptr.held && in && !ptr.went_up) {
        m_held_for += static_cast<float>(w().dt());
    } else {
        m_pressing = false;
        m_held_for = 0;
    }
    set_progress(m_held_for / hold_seconds);
    if (m_pressing && m_held_for + 1e-4f >= hold_seconds)
        show_numbers();
}

void parental_gate::show_numbers()
{
    m_phase = 2;
    m_pressing = false;
    if (entity* hand = w().entities().resolve(hold))
        hand->set_active(false);
    set_progress(0);
    // The number buttons appear under a finger that is still down; a button
    // takes only a press that begins on it, so the finger must lift first.
    for (std::size_t i = 0; i < numbers.size() && i < 3; ++i) {
        entity& n = w().entities().require(numbers[i], "numbers");
        n.require<button>().label = std::to_string(m_shown[i]);
        n.set_active(true);
    }
    set_sentence(gate_number_sentence(language, m_shown[m_answer - 1]));
}

void parental_gate::answer(int k)
{
    if (m_phase != 2)
        return;
    bool right = k == m_answer;
    entity_id run = m_waiting;
    close();
    if (right) {
        w().log_line("parental gate passed");
        w().run_button(run);
    }
}

void parental_gate::cancel() { close(); }

void parental_gate::close()
{
    // The panel the gate was opened over (the parents' panel) holds the touches again.
    if (m_phase != 0)
        w().input().set_modal_root(m_modal_before);
    m_modal_before = 0;
    m_phase = 0;
    m_waiting = 0;
    m_pressing = false;
    m_held_for = 0;
    if (entity* p = w().entities().resolve(panel))
        p->set_active(false);
}

void parental_gate::set_sentence(const std::string& text)
{
    if (entity* s = w().entities().resolve(sentence))
        if (auto* m = s->get<mesh_renderer>())
            m->text = text;
}

void parental_gate::set_progress(float fraction)
{
    entity* e = w().entities().resolve(progress);
    auto* s = e ? e->get<sprite_renderer>() : nullptr;
    if (!s)
        return;
    fraction = std::clamp(fraction, 0.f, 1.f);
    s->enabled = fraction > 0;
    s->size.x = progress_width * fraction;
}

}
