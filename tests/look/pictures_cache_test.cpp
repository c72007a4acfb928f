/*
 * Checks how the pictures of a first frame are kept in a file and taken back at the next start. A
 * start loads the file, asks for a picture with take, paints it on a miss, and hands it over with
 * note; first_frame_done then ends the noting and writes the file if a noted picture was missing
 * from it. Most tests go through these steps by hand with made-up pictures, some on damaged files;
 * the last one drives them through a frame_composer.
 */
#include "look/frame.h"
#include "look/hash_mix.h"
#include "look/pictures_cache.h"
#include "look/text.h"
#include "tests/support/canvas_surface.h"
#include "tests/support/test_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace bram::look {
namespace {

namespace fs = std::filesystem;
using bram::testing::canvas_surface;
using bram::testing::test_world;

// A file is accepted only under the number it was written with; one row below writes with identity
// + 1 to get a stale file.
constexpr std::uint64_t identity = 0x5eed;

struct temp_dir {
    fs::path path;
    temp_dir()
    {
        // mkdtemp fills in the X's in place, so it needs a writable buffer, and the name is usable
        // only once the call has succeeded.
        std::string pattern = (fs::temp_directory_path() / "bram-pictures-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~temp_dir()
    {
        std::error_code ec;
        // A failed removal is put in ec instead of being thrown, since an exception leaving a
        // destructor would end the test program.
        fs::remove_all(path, ec);
    }
};

std::string read_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_bytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

kept_picture gradient(int w, int h, float ink_mid_x)
{
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    // Steps of 7 go through all 256 byte values before repeating, so shifted or swapped bytes
    // compare unequal. A byte depends on its index alone: two gradients of one size have equal
    // pixels, so a test can compare with a newly made one.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return {canvas(w, h, std::move(px)), ink_mid_x};
}

// The keys of the pictures in the file, in its order; "unreadable: why" when it does not read.
std::vector<std::string> keys_in(const fs::path& file)
{
    auto kept = picture_file_cache::read(file, identity);
    if (!kept)
        return {"unreadable: " + kept.message()};
    std::vector<std::string> keys;
    for (const auto& [key, p] : kept.value())
        keys.push_back(key);
    return keys;
}

// A cache on `file` that records what it logs.
struct logged_cache {
    // Declared before cache, so it is ready when the cache first logs and outlives it.
    std::vector<std::string> lines;
    picture_file_cache cache;
    // The callback holds the address of this object, which must therefore not be copied or moved.
    // Loading in the constructor puts its messages in lines before the test goes on.
    logged_cache(const fs::path& file, std::uint64_t id = identity)
        : cache(file, id, [this](const std::string& l) { lines.push_back(l); })
    {
        cache.load();
    }
};

TEST(picture_file_cache, a_first_frame_painted_afresh_is_kept_and_the_next_start_takes_it_unchanged)
{
    temp_dir dir;
    const fs::path file = dir.path / "pictures.cache";
    const kept_picture a = gradient(5, 3, 1.5f), b = gradient(2, 7, 0);
    {
        logged_cache first(file);
        ASSERT_EQ(first.lines.size(), 1u);
        EXPECT_NE(first.lines[0].find("is not there yet; painting the pictures afresh"), std::string::npos) << first.lines[0];
        EXPECT_FALSE(first.cache.take("a"));
        first.cache.note("a", a);
        EXPECT_FALSE(first.cache.take("b"));
        first.cache.note("b", b);
        ASSERT_TRUE(first.cache.first_frame_done());
        EXPECT_FALSE(first.cache.noting());
    }
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
    const std::string written = read_bytes(file);
    logged_cache second(file);
    EXPECT_TRUE(second.lines.empty()) << second.lines[0];
    auto got = second.cache.take("a");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->pixels.width(), 5);
    EXPECT_EQ(got->pixels.height(), 3);
    EXPECT_EQ(got->pixels.pixels(), a.pixels.pixels());
    EXPECT_EQ(got->ink_mid_x, 1.5f);
    // Handed over once.
    EXPECT_FALSE(second.cache.take("a"));
    second.cache.note("a", std::move(*got));
    auto other = second.cache.take("b");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->pixels.pixels(), b.pixels.pixels());
    second.cache.note("b", std::move(*other));
    // Every picture came from the file: it is left as it is.
    const auto before = fs::last_write_time(file);
    ASSERT_TRUE(second.cache.first_frame_done());
    // The time is compared as well as the bytes, because writing the same bytes again would pass
    // the second check alone.
    EXPECT_EQ(fs::last_write_time(file), before);
    EXPECT_EQ(read_bytes(file), written);
    // After the first frame nothing more is offered or kept.
    EXPECT_FALSE(second.cache.take("b"));
}

TEST(picture_file_cache, a_picture_missing_from_the_file_has_the_file_written_anew_with_the_whole_frame)
{
    temp_dir dir;
    const fs::path file = dir.path / "pictures.cache";
    write_bytes(file, picture_file_cache::encode(identity, {{"a", gradient(4, 4, 0)}}));
    logged_cache start(file);
    auto a = start.cache.take("a");
    ASSERT_TRUE(a);
    // The taken picture has to be noted like a painted one, so that the new file holds the whole
    // frame, in the order noted.
    start.cache.note("a", std::move(*a));
    EXPECT_FALSE(start.cache.take("new"));
    start.cache.note("new", gradient(3, 2, 0));
    ASSERT_TRUE(start.cache.first_frame_done());
    EXPECT_EQ(keys_in(file), (std::vector<std::string>{"a", "new"}));
}

TEST(picture_file_cache, pictures_of_an_earlier_size_stay_after_the_new_ones_within_the_budget)
{
    temp_dir dir;
    const fs::path file = dir.path / "pictures.cache";
    // 1600 x 1000 pixels are 6.4 MB: two of them do not fit the budget.
    write_bytes(file, picture_file_cache::encode(identity, {{"full|small", gradient(8, 8, 0)}, {"full|large", gradient(1600, 1000, 0)}}));
    logged_cache start(file);
    EXPECT_FALSE(start.cache.take("window|large"));
    // The new frame's picture goes first and takes 1600 * 1000 * 4 = 6,400,000 bytes. Of the two
    // left over, full|small needs only 8 * 8 * 4 = 256 and still fits; full|large would double the
    // total and is dropped.
    start.cache.note("window|large", gradient(1600, 1000, 0));
    ASSERT_TRUE(start.cache.first_frame_done());
    EXPECT_EQ(keys_in(file), (std::vector<std::string>{"window|large", "full|small"}));
}

// Byte offsets in a file of one picture keyed "k": magic 8, identity 8, count 4, key size 4, key 1, width 4, height 4.
constexpr std::size_t width_at = 8 + 8 + 4 + 4 + 1;

// Puts a correct checksum back on a file whose body was changed.
std::string resealed(std::string bytes)
{
    // The last 8 bytes hold the sum over everything before them. With a wrong sum the reader would
    // stop there and never reach the check on the changed field.
    const std::uint64_t sum = mix(mix_start, bytes.data(), bytes.size() - 8);
    std::memcpy(bytes.data() + bytes.size() - 8, &sum, 8);
    return bytes;
}

TEST(picture_file_cache, a_stale_damaged_or_foreign_file_is_logged_never_trusted_and_replaced_by_a_good_one)
{
    const std::string good = picture_file_cache::encode(identity, {{"k", gradient(6, 5, 2)}});
    // Overwrites four bytes in a copy of the good file: with(width_at, 60) claims 60 * 5 * 4 =
    // 1200 bytes of pixels where there are 6 * 5 * 4 = 120.
    auto with = [&](std::size_t at, std::int32_t v) {
        std::string b = good;
        std::memcpy(b.data() + at, &v, sizeof v);
        return resealed(b);
    };
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x40;
    // logged is a fragment of the one line expected. The row with another magic is not resealed,
    // yet must not be reported as a bad checksum, so the magic has to be checked first. In the
    // last row the extra bytes go in front of the old checksum, which resealed then overwrites.
    struct row {
        const char* name;
        std::string bytes;
        const char* logged;
    } rows[] = {
        {"empty", "", "is not a picture cache"},
        {"another kind of file", "PNG....." + good.substr(8), "is not a picture cache"},
        {"cut short", good.substr(0, good.size() - 20), "checksum"},
        {"a byte changed", flipped, "checksum"},
        {"painted by another build", picture_file_cache::encode(identity + 1, {{"k", gradient(6, 5, 2)}}), "is stale"},
        {"a width past any picture", with(width_at, 100000), "has a size of 100000x5"},
        {"a negative height", with(width_at + 4, -5), "has a size of 6x-5"},
        {"a size larger than its pixels", with(width_at, 60), "is cut short"},
        {"more pictures than it holds", with(16, 2), "picture 2 is cut short"},
        {"a key longer than the file", with(20, 1 << 30), "picture 1 is cut short"},
        {"bytes after its last picture", resealed(good.substr(0, good.size() - 8) + "xxxx" + good.substr(good.size() - 8)),
         "bytes after its last picture"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        temp_dir dir;
        const fs::path file = dir.path / "pictures.cache";
        write_bytes(file, r.bytes);
        logged_cache start(file);
        ASSERT_EQ(start.lines.size(), 1u);
        EXPECT_NE(start.lines[0].find(r.logged), std::string::npos) << start.lines[0];
        EXPECT_NE(start.lines[0].find("painting the pictures afresh"), std::string::npos) << start.lines[0];
        // The stale row holds an intact k, and even that must not be offered.
        EXPECT_FALSE(start.cache.take("k"));
        start.cache.note("k", gradient(6, 5, 2));
        ASSERT_TRUE(start.cache.first_frame_done());
        logged_cache next(file);
        EXPECT_TRUE(next.lines.empty());
        auto k = next.cache.take("k");
        ASSERT_TRUE(k);
        EXPECT_EQ(k->pixels.pixels(), gradient(6, 5, 2).pixels.pixels());
    }
}

TEST(picture_file_cache, a_file_that_cannot_be_written_is_a_failure_naming_it_and_the_pictures_still_draw)
{
    temp_dir dir;
    // The parent folder does not exist, so the file cannot be created. That comes back as a result
    // from first_frame_done, at the end of the frame, and does not disturb note and take before
    // it.
    const fs::path file = dir.path / "no_such_folder" / "pictures.cache";
    logged_cache start(file);
    start.cache.note("k", gradient(2, 2, 0));
    EXPECT_FALSE(start.cache.take("other"));
    result<void> kept = start.cache.first_frame_done();
    ASSERT_FALSE(kept);
    EXPECT_NE(kept.message().find("cannot write picture cache"), std::string::npos) << kept.message();
    EXPECT_NE(kept.message().find("no_such_folder"), std::string::npos) << kept.message();
    EXPECT_FALSE(fs::exists(file));
}

TEST(picture_file_cache, a_file_identity_changes_with_the_file)
{
    temp_dir dir;
    const fs::path file = dir.path / "font.ttf";
    const std::uint64_t absent = file_identity(file);
    write_bytes(file, "one");
    const std::uint64_t first = file_identity(file);
    EXPECT_NE(first, absent);
    // The length changes too, from 3 bytes to 5, so the two versions differ in more than a time
    // stamp, which quick writes may leave equal.
    write_bytes(file, "three");
    EXPECT_NE(file_identity(file), first);
    // Two absent files get different numbers, so the path itself counts in the identity.
    EXPECT_NE(file_identity(dir.path / "other.ttf"), absent);
}

// The main menu's first frame drawn three times: painted with no file, then
// from the file the first wrote. The frames are the same to the pixel.
TEST(picture_file_cache, a_first_frame_drawn_from_the_file_is_the_frame_painted_afresh)
{
    constexpr int width = 640, height = 400;
    temp_dir dir;
    const fs::path file = dir.path / "pictures.cache";
    test_world t;
    t.add_content_screens();
    t.w->set_viewport(width, height);
    ASSERT_TRUE(t.load("Intro"));
    t.frame();
    font_set fonts{font_paths::standard(), [](const std::string&) {}};
    // Each call builds a new surface and composer, so no picture stays in a composer from the call
    // before. The world is not stepped between calls, which keeps the frames comparable. With a
    // null pointer nothing is kept, which gives the reference frame.
    auto first_frame = [&](picture_file_cache* kept) {
        canvas_surface surface{width, height};
        frame_composer composer{surface, fonts, [](const std::string&) {}};
        // Set before the draw, so that the pictures of this frame are looked up in the cache and
        // noted there.
        composer.scene().keep_pictures_in(kept);
        composer.after_step(*t.w, false);
        composer.draw(*t.w, false, true, false);
        if (kept) {
            EXPECT_TRUE(kept->first_frame_done());
        }
        return surface.window().pixels();
    };
    const auto painted = first_frame(nullptr);
    logged_cache without_file(file);
    EXPECT_EQ(first_frame(&without_file.cache), painted);
    auto kept = picture_file_cache::read(file, identity);
    ASSERT_TRUE(kept) << kept.message();
    // The title, the five family buttons and the corner buttons.
    EXPECT_GE(kept.value().size(), 8u);
    const std::string written = read_bytes(file);
    logged_cache from_file(file);
    EXPECT_TRUE(from_file.lines.empty());
    EXPECT_EQ(first_frame(&from_file.cache), painted);
    // Nothing was painted afresh, so nothing was written.
    EXPECT_EQ(read_bytes(file), written);
}

}
}
