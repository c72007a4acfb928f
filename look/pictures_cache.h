#pragma once
// Painted pictures kept in a file between runs, so that a start at the same
// screen and window size shows its first frame without painting it. The file
// holds the pictures the last starts' first frames drew (the newest first,
// within a budget of bytes, so that a full screen and a window both stay
// kept), each under the key
// that tells its pixels apart (the picture, its size, its look), and an
// identity of everything else that decides them (the program, the fonts): a
// file of another identity is stale. A missing, stale or damaged file is
// logged and the pictures are painted as usual; nothing in it is trusted
// before its checksum, its identity and every size in it have been checked.
// Plain C++: no SDL here.
#include "engine/result.h"
#include "look/canvas.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bram::look {

// A picture as the cache holds it: its pixels, and for a line of text the middle of its ink across.
struct kept_picture {
    canvas pixels{1, 1};
    float ink_mid_x = 0;
};

class picture_file_cache {
public:
    // The most bytes of pixels the file keeps.
    static constexpr std::size_t budget = std::size_t{12} << 20;
    using log_fn = std::function<void(const std::string&)>;
    // `identity`: a hash of what besides the keys decides the pictures' pixels.
    picture_file_cache(std::filesystem::path file, std::uint64_t identity, log_fn log);

    // Pictures under their keys, in the file's order.
    using pictures = std::vector<std::pair<std::string, kept_picture>>;
    // Reads and checks the file: its pictures, or why they cannot be used. It
    // touches nothing but the file, so it may run on a thread of its own.
    static result<pictures> read(const std::filesystem::path& file, std::uint64_t identity);
    // Offers what read() gave until the first frame is done; a failure is logged.
    void offer(result<pictures> read);
    // Reads the file and offers its pictures.
    void load() { offer(read(m_file, m_identity)); }
    const std::filesystem::path& file() const { return m_file; }
    std::uint64_t identity() const { return m_identity; }
    // The picture stored under `key`, handed over once; none when the file lacks it.
    std::optional<kept_picture> take(const std::string& key);
    // Notes a picture the first frame draws (from the file or painted afresh).
    void note(std::string key, kept_picture picture);
    // Whether pictures are still noted: until the first frame is done.
    bool noting() const { return !m_done; }
    // The first frame is done: when it painted any picture afresh, the file
    // is written anew, the frame's pictures first and then those of earlier
    // frames within the budget; either way what is held goes.
    result<void> first_frame_done();

    // The bytes of a cache file holding `pictures`, and the pictures of such bytes (what is wrong with them, else).
    static std::string encode(std::uint64_t identity, const pictures& kept);
    static result<pictures> decode(const std::string& bytes, std::uint64_t identity);

private:
    std::filesystem::path m_file;
    std::uint64_t m_identity;
    log_fn m_log;
    pictures m_loaded;
    pictures m_noted;
    std::set<std::string> m_taken; // the keys the file gave
    bool m_painted = false;        // a picture of the first frame was not in the file
    bool m_done = false;
};

// A hash of a file's path, size and modification time (0 for a file not there):
// a part of a cache's identity that changes when the file does.
std::uint64_t file_identity(const std::filesystem::path& file);

}
