#include "navigation/parental_gate.h"

#include "engine/world.h"
#include "navigation/gate_texts.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <random>

namespace bram {

namespace {

constexpr std::int64_t pause_clock_origin = 1767225600; // 2026-01-01T00:00Z

int pause_clock(world& w) { return static_cast<int>(std::clamp<std::int64_t>(w.prefs().record().now() - pause_clock_origin, 0, 1 << 30)); }

// An entity without a collider contains no point.
bool inside(const entity& e, vec2 p)
{
    auto* c = e.get<touch_collider>();
    return c && c->contains(p);
}

}

int random_gate_number()
{
    std::uniform_int_distribution<int> pick(gate_number_min, gate_number_max);
    try {
        std::random_device source;
        return pick(source);
    } catch (const std::exception&) {
        // No random device at all: the steady clock's nanoseconds at the
        // moment of the hold are the next best thing no one can repeat.
        std::seed_seq seed{static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        std::mt19937 fallback(seed);
        return pick(fallback);
    }
}

void parental_gate::start()
{
    // A pause still running when the main menu was left, or the app closed.
    const int left = w().prefs().get_int(gate_pause_key) - pause_clock(w());
    if (left > 0)
        m_pause_until = static_cast<float>(w().time()) + std::min(static_cast<float>(left), pause_seconds);
}

double parental_gate::pause_left() const { return std::max(0.0, static_cast<double>(m_pause_until) - w().time()); }

void parental_gate::set_phase(gate_phase p)
{
    m_phase = p;
    m_phase_number = static_cast<int>(p);
}

void parental_gate::show(entity_handle h, bool on)
{
    if (entity* e = w().entities().resolve(h))
        e->set_active(on);
}

void parental_gate::hold_click(entity_id button_entity)
{
    if (open())
        return;
    entity& p = w().entities().require(panel, "panel");
    m_waiting = 0;
    m_pressing = false;
    m_held_for = 0;
    m_entered.clear();
    m_challenge = 0;
    m_opened_at = static_cast<float>(w().time());
    p.set_active(true);
    m_modal_before = w().input().modal_root();
    w().input().set_modal_root(owner().id());
    show(pad, false);
    set_progress(0);
    if (pause_left() > 0) {
        // Still pausing after a wrong entry: the ring shows how long, and
        // the click is dropped.
        show(hold, false);
        show(pause, true);
        set_sentence("");
        set_phase(gate_phase::pausing);
        show_pause_left();
        return;
    }
    m_waiting = button_entity;
    show(pause, false);
    show(hold, true);
    set_sentence(gate_hold_sentence(spoken()));
    set_phase(gate_phase::holding);
}

void parental_gate::update()
{
    if (m_phase == gate_phase::closed)
        return;
    if (m_phase == gate_phase::pausing) {
        if (pause_left() <= 0)
            close();
        else
            show_pause_left();
        return;
    }
    if (w().time() - m_opened_at >= timeout_seconds) {
        close();
        return;
    }
    if (m_phase != gate_phase::holding)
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
        show_pad();
}

void parental_gate::show_pad()
{
    set_phase(gate_phase::answering);
    m_pressing = false;
    show(hold, false);
    set_progress(0);
    m_challenge = random_gate_number();
    m_entered.clear();
    // The keys appear under a finger that is still down; a button takes
    // only a press that begins on it, so the finger must lift first.
    w().entities().require(pad, "pad").set_active(true);
    show_entered();
    set_sentence(gate_number_sentence(spoken(), m_challenge));
}

void parental_gate::press_key(int digit)
{
    if (m_phase != gate_phase::answering || digit < 0 || digit > 9)
        return;
    m_entered += static_cast<char>('0' + digit);
    show_entered();
    if (m_entered.size() < 2)
        return;
    const bool right = m_entered == std::to_string(m_challenge);
    const entity_id run = m_waiting;
    if (!right) {
        w().log_line("parental gate: a wrong number; the gate pauses");
        start_pause();
        return;
    }
    close();
    w().log_line("parental gate passed");
    w().run_button(run);
}

void parental_gate::start_pause()
{
    m_pause_until = static_cast<float>(w().time()) + pause_seconds;
    w().prefs().set_int(gate_pause_key, pause_clock(w()) + static_cast<int>(std::ceil(pause_seconds)));
    m_waiting = 0;
    m_challenge = 0;
    show(pad, false);
    set_sentence("");
    show(pause, true);
    set_phase(gate_phase::pausing);
    show_pause_left();
}

void parental_gate::show_pause_left()
{
    // Each dot stands for an equal share of the pause; the last one goes
    // out as the pause ends.
    const double share = pause_seconds / static_cast<double>(std::max<std::size_t>(1, pause_dots.size()));
    const auto lit = static_cast<std::size_t>(std::ceil(pause_left() / share - 1e-6));
    for (std::size_t k = 0; k < pause_dots.size(); ++k)
        show(pause_dots[k], k < lit);
}

void parental_gate::cancel() { close(); }

void parental_gate::close()
{
    // The panel the gate was opened over (the parents' panel) holds the touches again.
    if (open())
        w().input().set_modal_root(m_modal_before);
    m_modal_before = 0;
    set_phase(gate_phase::closed);
    m_waiting = 0;
    m_pressing = false;
    m_held_for = 0;
    m_challenge = 0;
    m_entered.clear();
    show(pad, false);
    show(pause, false);
    show(panel, false);
}

void parental_gate::show_entered()
{
    for (std::size_t k = 0; k < slots.size(); ++k)
        if (entity* s = w().entities().resolve(slots[k]))
            if (auto* m = s->get<mesh_renderer>())
                m->text = k < m_entered.size() ? std::string(1, m_entered[k]) : std::string();
}

const std::string& parental_gate::spoken() const { return language.empty() ? w().texts().language() : language; }

void parental_gate::set_sentence(const std::string& text)
{
    entity* s = w().entities().resolve(sentence);
    auto* m = s ? s->get<mesh_renderer>() : nullptr;
    if (!m)
        return;
    if (m_sentence_height <= 0)
        m_sentence_height = m->height;
    m->text = text;
    // Tamil sentences run longer: a smaller line keeps them on the card at 4:3.
    m->height = language.empty() && spoken() == "ta" ? m_sentence_height * tamil_sentence_scale : m_sentence_height;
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
