// The real binary's --progress-report matching a reference picture of a
// fixture record within a tolerance.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace bram::sdl {
namespace {

namespace fs = std::filesystem;

// 2026-03-15 20:00 UTC.
constexpr std::int64_t now = 1773604800;
constexpr std::int64_t day = 86400;

std::string run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : command + " failed";
}

// How neat the fixture's i-th completion of a glyph, `age` half days old,
// was: the English letters growing neater, the shapes less neat, the
// numbers steady, the first Tamil letter measured once and the consonant
// not at all.
std::string fixture_accuracy(std::string_view screen, int i, int age)
{
    if (screen.starts_with("English"))
        return std::to_string(0.3 + 0.04 * age);
    if (screen.starts_with("Shape"))
        return std::to_string(1.6 - 0.04 * age);
    if (screen.starts_with("Number"))
        return "0.8";
    if (screen == "Tamil_3" && i == 0)
        return "0.6";
    return "NULL";
}

// The fixture record: a few weeks of practice ending on 15 March 2026.
void write_fixture(const fs::path& file)
{
    std::string sql = "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
                      "CREATE TABLE completions(screen TEXT NOT NULL, time INTEGER NOT NULL, accuracy REAL);"
                      "CREATE TABLE glyphs_opened(screen TEXT PRIMARY KEY);"
                      "PRAGMA user_version = 2;";
    const std::pair<const char*, int> glyphs[] = {{"English_1", 12}, {"English_2", 4}, {"English_Small_5", 1},
                                                  {"Number_7", 3},   {"Shape_1", 10},  {"Tamil_3", 2},
                                                  {"mei_1", 1},      {"Tamil_ayutha_yeluthu", 5}};
    int k = 0;
    for (const auto& [screen, n] : glyphs)
        for (int i = 0; i < n; ++i, ++k) {
            const int age = (k * 7) % 40; // half days before now
            sql += "INSERT INTO completions VALUES('" + std::string(screen) + "', "
                + std::to_string(now - static_cast<std::int64_t>(age) * day / 2) + ", " + fixture_accuracy(screen, i, age)
                + ");";
        }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(progress_report, the_report_of_a_fixture_record_matches_its_reference_picture)
{
    const fs::path dir = fs::temp_directory_path() / ("bram-progress-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    write_fixture(dir / "prefs.db");
    const fs::path made = dir / "report.png";
    const fs::path reference = fs::path(BRAM_SOURCE_DIR) / "tests/data/progress/reference.png";
    ASSERT_EQ(run("TZ=UTC " + std::string(BRAM_APP_PATH) + " --prefs " + (dir / "prefs.db").string()
                  + " --clock 2026-03-15T20:00 --progress-report " + made.string()),
              "");
    // BRAM_WRITE_REFERENCE=1 makes the reference anew after a deliberate change of the picture.
    if (std::getenv("BRAM_WRITE_REFERENCE"))
        fs::copy_file(made, reference, fs::copy_options::overwrite_existing);

    SDL_Surface* a = IMG_Load(made.c_str());
    SDL_Surface* b = IMG_Load(reference.c_str());
    ASSERT_NE(a, nullptr) << IMG_GetError();
    ASSERT_NE(b, nullptr) << IMG_GetError();
    SDL_Surface* ra = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* rb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_EQ(ra->w, rb->w);
    ASSERT_EQ(ra->h, rb->h);
    // Text may be drawn a little differently by another font build: a few
    // pixels may differ a lot, the picture as a whole only a little.
    long off = 0;
    double total = 0;
    for (int y = 0; y < ra->h; ++y) {
        const auto* pa = static_cast<const std::uint8_t*>(ra->pixels) + y * ra->pitch;
        const auto* pb = static_cast<const std::uint8_t*>(rb->pixels) + y * rb->pitch;
        for (int x = 0; x < ra->w * 4; x += 4) {
            int worst = 0;
            for (int ch = 0; ch < 3; ++ch) {
                const int d = std::abs(pa[x + ch] - pb[x + ch]);
                worst = std::max(worst, d);
                total += d;
            }
            off += worst > 48 ? 1 : 0;
        }
    }
    const double pixels = static_cast<double>(ra->w) * ra->h;
    EXPECT_LT(static_cast<double>(off) / pixels, 0.005) << off << " pixels differ by more than 48";
    EXPECT_LT(total / (pixels * 3), 1.5);
    SDL_FreeSurface(ra);
    SDL_FreeSurface(rb);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    fs::remove_all(dir);
}

}
}
