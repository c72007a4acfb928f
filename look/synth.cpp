#include "look/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bram::look {

namespace {

constexpr float two_pi = 2 * std::numbers::pi_v<float>;

float note_hz(int midi) { return 440.f * std::pow(2.f, static_cast<float>(midi - 69) / 12.f); }

// Adds one note into the buffer at `start` seconds; samples past the end
// wrap to the beginning when `wrap` is set, else they are dropped.
struct note {
    float hz;
    float start;
    float length;      // seconds until the release begins
    float amplitude;
    float decay;       // time constant of the fall after the attack
    float attack = 0.01f;
    float release = 0.25f;
    std::vector<float> partials{1.f}; // amplitudes of harmonics 1, 2, 3, ...
};

void add_note(std::vector<float>& out, int rate, const note& n, bool wrap)
{
    const int total = static_cast<int>((n.length + n.release) * static_cast<float>(rate));
    const int begin = static_cast<int>(n.start * static_cast<float>(rate));
    const int size = static_cast<int>(out.size());
    for (int i = 0; i < total; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        float env = std::min(1.f, t / n.attack) * std::exp(-t / n.decay);
        if (t > n.length)
            env *= std::max(0.f, 1.f - (t - n.length) / n.release);
        float v = 0;
        for (std::size_t h = 0; h < n.partials.size(); ++h)
            v += n.partials[h] * std::sin(two_pi * n.hz * static_cast<float>(h + 1) * t);
        int at = begin + i;
        if (at >= size) {
            if (!wrap)
                break;
            at %= size;
        }
        out[static_cast<std::size_t>(at)] += n.amplitude * env * v;
    }
}

void normalise(std::vector<float>& s, float peak)
{
    float m = 0;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s)
            v *= peak / m;
}

}

std::vector<float> synth_music(int rate)
{
    // Sixteen eighth notes over four soft bass notes, C major pentatonic.
    constexpr float beat = 0.4f;
    const int melody[16] = {76, 79, 81, 79, 76, 74, 72, 74, 76, 79, 81, 84, 81, 79, 76, 74};
    const int bass[4] = {48, 45, 41, 43};
    std::vector<float> out(static_cast<std::size_t>(16 * beat * static_cast<float>(rate)), 0.f);
    for (int i = 0; i < 16; ++i)
        add_note(out, rate, {note_hz(melody[i]), i * beat, beat * 0.8f, 0.30f, 0.45f, 0.012f, 0.3f, {1.f, 0.25f, 0.08f}},
            true);
    for (int i = 0; i < 4; ++i)
        add_note(out, rate, {note_hz(bass[i]), i * 4 * beat, 4 * beat * 0.85f, 0.22f, 1.6f, 0.08f, 0.4f, {1.f, 0.4f, 0.1f}},
            true);
    normalise(out, 0.45f);
    return out;
}

std::vector<float> synth_chime(int rate)
{
    // Inharmonic partials with their own decays, as a small bell rings.
    std::vector<float> out(static_cast<std::size_t>(1.1f * static_cast<float>(rate)), 0.f);
    const float f = note_hz(88); // E6
    const float ratios[4] = {1.f, 2.01f, 2.76f, 4.07f};
    const float amps[4] = {1.f, 0.45f, 0.3f, 0.12f};
    const float decays[4] = {0.35f, 0.22f, 0.14f, 0.08f};
    for (int p = 0; p < 4; ++p)
        add_note(out, rate, {f * ratios[p], 0.f, 0.8f, amps[p], decays[p], 0.003f, 0.25f, {1.f}}, false);
    normalise(out, 0.55f);
    return out;
}

std::vector<float> synth_cheer(int rate)
{
    // C E G C' rising quickly, the top note held.
    const int notes[4] = {72, 76, 79, 84};
    std::vector<float> out(static_cast<std::size_t>(1.0f * static_cast<float>(rate)), 0.f);
    for (int i = 0; i < 4; ++i) {
        bool last = i == 3;
        add_note(out, rate,
            {note_hz(notes[i]), i * 0.09f, last ? 0.45f : 0.12f, last ? 0.35f : 0.28f, last ? 0.5f : 0.2f, 0.006f,
                last ? 0.15f : 0.08f, {1.f, 0.35f, 0.15f, 0.05f}},
            false);
    }
    normalise(out, 0.6f);
    return out;
}

}
