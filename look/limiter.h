#pragma once
// What keeps the desktop's sound clean, apart from SDL: the peak limiter at
// the end of the mix and the spacing of a clip's starts. The clips are mixed
// at reduced level, so that their sum stays inside 16 bits; the limiter
// brings the mix back up and holds its peaks below a ceiling. Its gain drops
// at once where a sample would pass the ceiling and recovers smoothly after.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace bram::look {

struct limiter_def {
    int rate = 44100;          // frames a second
    int channels = 2;          // interleaved samples a frame
    float makeup = 1;          // gain applied before limiting
    float ceiling = 0.84f;     // of full scale; 0.84 is about -1.5 dBFS
    float release_seconds = 0.08f;
};

class peak_limiter {
public:
    explicit peak_limiter(const limiter_def& def = {});
    // Processes interleaved 16-bit samples in place.
    void process(std::int16_t* samples, std::size_t count);
    float gain() const { return m_gain; }

private:
    // Whether no frame of the block can move the gain: then each sample is only scaled.
    bool steady_for(const std::int16_t* samples, std::size_t count) const;

    limiter_def m_def;
    float m_gain = 1;
    float m_release_step = 0; // the share of the way back to 1 a frame
};

// Keeps starts of one clip apart: a start closer than `min_seconds` to the
// last one let through makes no sound of its own, so a drag over dots in
// consecutive frames chimes a few times a second, not at the frame rate.
class start_spacing {
public:
    explicit start_spacing(double min_seconds) : m_min(min_seconds) {}
    // Whether a start of the clip at `now` (seconds, never going back) should sound.
    bool admit(const std::string& clip, double now);

private:
    double m_min;
    std::map<std::string, double> m_last;
};

}
