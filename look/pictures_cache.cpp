/*
 * Stores painted pictures as one checksummed block of bytes and hands them back on the next start.
 * Bytes come in through read() and decode(), wait in m_loaded after offer(), and leave one by one
 * through take(). What the frame draws gathers in m_noted, and first_frame_done() merges both
 * lists, encodes them and replaces the file. The order matters: offer before taking, take a key
 * before noting it, finish once. The members have no lock, so only the static functions suit
 * another thread.
 */
#include "look/pictures_cache.h"

#include "engine/file_write.h"
#include "engine/text_safety.h"
#include "look/hash_mix.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace bram::look {

namespace {

// "BRAMPIC" and the layout's version.
constexpr char magic[8] = {'B', 'R', 'A', 'M', 'P', 'I', 'C', '1'};
constexpr int largest_side = 4096;
constexpr std::size_t longest_key = 4096;
// A file past this is not one the app wrote (a first frame's pictures are a few MiB).
constexpr std::uintmax_t largest_file = std::uintmax_t{256} << 20;

// Copies the value's bytes as they lie in memory, so the file has this machine's byte order.
// Callers cast sizes to fixed-width types first, because the field's width in the file is simply
// sizeof v and decode() must read the same types in the same order.
template <typename T> void put(std::string& out, T v)
{
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Reads the file's fields in order, each checked against what is left.
class reader {
public:
    explicit reader(std::string_view bytes) : m_bytes(bytes) {}
    template <typename T> bool get(T& v)
    {
        // Compares against what is left instead of adding to m_at: m_at never passes the end, so
        // the subtraction cannot wrap, while m_at + n could for a huge n. A failed get moves
        // nothing.
        if (m_bytes.size() - m_at < sizeof v)
            return false;
        std::memcpy(&v, m_bytes.data() + m_at, sizeof v);
        m_at += sizeof v;
        return true;
    }
    // The view points into the reader's bytes, so it is good only while they live; decode() copies
    // what it keeps.
    bool get(std::size_t n, std::string_view& v)
    {
        if (m_bytes.size() - m_at < n)
            return false;
        v = m_bytes.substr(m_at, n);
        m_at += n;
        return true;
    }
    bool at_end() const { return m_at == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

}

picture_file_cache::picture_file_cache(std::filesystem::path file, std::uint64_t identity, log_fn log)
    : m_file(std::move(file)), m_identity(identity), m_log(std::move(log))
{
}

// For each picture: key length, key, width, height, ink middle, then four bytes a pixel. A 2x1
// picture under "ab" takes 4 + 2 + 4 + 4 + 4 + 8 = 26 bytes. Any change here needs the same change
// in decode() and a new last character in the magic.
std::string picture_file_cache::encode(std::uint64_t identity, const pictures& kept)
{
    std::string out(magic, sizeof magic);
    put(out, identity);
    put(out, static_cast<std::uint32_t>(kept.size()));
    for (const auto& [key, p] : kept) {
        put(out, static_cast<std::uint32_t>(key.size()));
        out += key;
        put(out, static_cast<std::int32_t>(p.pixels.width()));
        put(out, static_cast<std::int32_t>(p.pixels.height()));
        put(out, p.ink_mid_x);
        out.append(reinterpret_cast<const char*>(p.pixels.pixels().data()), p.pixels.pixels().size());
    }
    // The checksum covers all bytes before it, the magic included, so it has to be added last.
    put(out, mix(mix_start, out.data(), out.size()));
    return out;
}

auto picture_file_cache::decode(const std::string& bytes, std::uint64_t identity) -> result<pictures>
{
    std::uint64_t sum = 0;
    // The length is tested first, since the subtraction for the body below would wrap on fewer
    // than 8 bytes.
    if (bytes.size() < sizeof magic + sizeof sum || std::memcmp(bytes.data(), magic, sizeof magic) != 0)
        return fail("not a picture cache");
    const std::string_view body(bytes.data(), bytes.size() - sizeof sum);
    std::memcpy(&sum, bytes.data() + body.size(), sizeof sum);
    if (sum != mix(mix_start, body.data(), body.size()))
        return fail("damaged (its checksum does not match)");
    reader in(body.substr(sizeof magic));
    std::uint64_t made_for = 0;
    std::uint32_t count = 0;
    if (!in.get(made_for) || !in.get(count))
        return fail("cut short");
    // Tested after the checksum, so that a damaged identity is reported as damage and not as a
    // stale file.
    if (made_for != identity)
        return fail("stale (painted by another build or with other fonts)");
    pictures found;
    // The count is not used to reserve memory: one that is too high just runs into a "cut short"
    // at the first picture that is not there.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t key_size = 0;
        std::string_view key;
        std::int32_t width = 0, height = 0;
        float ink_mid_x = 0;
        if (!in.get(key_size) || key_size > longest_key || !in.get(key_size, key) || !in.get(width) || !in.get(height) ||
            !in.get(ink_mid_x))
            return fail("picture " + std::to_string(i + 1) + " is cut short");
        // Must come before the pixel count is worked out: a negative side would turn into a huge
        // size_t. With both sides at most 4096 the product is at most 67,108,864 bytes, which
        // cannot overflow.
        if (width < 1 || height < 1 || width > largest_side || height > largest_side)
            return fail("picture " + std::to_string(i + 1) + " has a size of " + std::to_string(width) + "x" + std::to_string(height));
        std::string_view px;
        if (!in.get(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, px))
            return fail("picture " + std::to_string(i + 1) + " is cut short");
        found.emplace_back(std::string(key),
                           kept_picture{canvas(width, height, std::vector<std::uint8_t>(px.begin(), px.end())), ink_mid_x});
    }
    if (!in.at_end())
        return fail("has bytes after its last picture");
    return found;
}

auto picture_file_cache::read(const std::filesystem::path& file, std::uint64_t identity) -> result<pictures>
{
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return fail(ec == std::errc::no_such_file_or_directory ? "is not there yet" : "cannot be read: " + ec.message());
    // Refused before the buffer is allocated, as the buffer takes its length from the file's size.
    if (size > largest_file)
        return fail("is too large to be one");
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        return fail("cannot be read");
    auto decoded = decode(bytes, identity);
    // The message continues a sentence that offer() starts with the file's name, as in "picture
    // cache '...' is stale (...)".
    if (!decoded)
        return fail("is " + decoded.message());
    return decoded;
}

void picture_file_cache::offer(result<pictures> read)
{
    // A failure leaves m_loaded as it was; with nothing loaded, take() finds nothing and the
    // caller paints.
    if (!read) {
        m_log("picture cache '" + printable(m_file.string()) + "' " + read.message() + "; painting the pictures afresh");
        return;
    }
    m_loaded = read.take();
}

std::optional<kept_picture> picture_file_cache::take(const std::string& key)
{
    if (m_done)
        return std::nullopt;
    auto it = std::find_if(m_loaded.begin(), m_loaded.end(), [&](const auto& p) { return p.first == key; });
    if (it == m_loaded.end())
        return std::nullopt;
    kept_picture p = std::move(it->second);
    // The entry leaves m_loaded for good, so a second take of the key gives none. A picture taken
    // but never noted is also missing from the next file written, as first_frame_done() merges
    // only m_noted and what is still loaded.
    m_loaded.erase(it);
    m_taken.insert(key);
    return p;
}

void picture_file_cache::note(std::string key, kept_picture picture)
{
    if (m_done)
        return;
    // One key that take() did not hand out is enough to have the file rewritten. Keys are not
    // compared with those already noted, so a key noted twice is stored twice.
    if (!m_taken.count(key))
        m_painted = true;
    m_noted.emplace_back(std::move(key), std::move(picture));
}

result<void> picture_file_cache::first_frame_done()
{
    if (m_done)
        return {};
    // Set before the write, so a failed write is not tried again: later calls return success at
    // once.
    m_done = true;
    pictures kept = std::move(m_noted);
    pictures earlier = std::move(m_loaded);
    m_noted.clear();
    m_loaded.clear();
    m_taken.clear();
    // When the file gave every picture noted, it is left untouched.
    if (!m_painted || kept.empty())
        return {};
    std::size_t bytes = 0;
    for (const auto& [key, p] : kept)
        bytes += p.pixels.pixels().size();
    // Earlier pictures fill what the frame's own leave of the budget; the frame's own are not cut.
    // With 10 MiB drawn and earlier ones of 3 and 1 MiB, the first would make 13 and is skipped,
    // but the second still fits the 12, which is why the loop goes on instead of stopping.
    for (auto& entry : earlier) {
        const auto& key = entry.first;
        auto& p = entry.second;
        const bool again = std::any_of(kept.begin(), kept.end(), [&](const auto& k) { return k.first == key; });
        if (again || bytes + p.pixels.pixels().size() > budget)
            continue;
        bytes += p.pixels.pixels().size();
        kept.emplace_back(std::move(entry.first), std::move(p));
    }
    // Written whole beside and then moved over the old one: a reader never sees
    // half a file, and two copies of the app started together never write into one.
    const std::filesystem::path part =
        m_file.string() + "." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".part";
    if (result<void> written = write_whole_file("picture cache", part.string(), encode(m_identity, kept)); !written)
        return written;
    std::error_code ec;
    std::filesystem::rename(part, m_file, ec);
    if (ec) {
        // Kept before the clean-up, because remove() overwrites ec with its own outcome.
        const std::string why = ec.message();
        std::filesystem::remove(part, ec);
        return fail("cannot write picture cache '" + printable(m_file.string()) + "': " + why);
    }
    return {};
}

std::uint64_t file_identity(const std::filesystem::path& file)
{
    std::error_code ec;
    // The path goes in first, so a file whose size cannot be read still gives a hash, of its path
    // alone. A time that cannot be read counts as 0.
    std::uint64_t h = mix(mix_start, file.string());
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec)
        return h;
    const auto when = std::filesystem::last_write_time(file, ec);
    return mix(mix(h, static_cast<std::uint64_t>(size)), static_cast<std::int64_t>(ec ? 0 : when.time_since_epoch().count()));
}

}
