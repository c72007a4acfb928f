// The real binary's --progress-report matching a reference picture of a
// fixture record within a tolerance, and failing where it cannot read the
// record or write the picture.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_image.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace bram::sdl {
namespace {

namespace fs = std::filesystem;

// 2026-03-15 20:00 UTC.
constexpr std::int64_t now = 1773604800;
constexpr std::int64_t day = 86400;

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

// Where the picture differs from the reference picture more than another
// font build would make it; empty when it matches.
std::string differs_from_reference(const fs::path& made)
{
    const fs::path reference = fs::path(BRAM_SOURCE_DIR) / "tests/data/progress/reference.png";
    SDL_Surface* a = IMG_Load(made.c_str());
    if (!a)
        return "cannot read " + made.string() + ": " + IMG_GetError();
    SDL_Surface* b = IMG_Load(reference.c_str());
    if (!b) {
        SDL_FreeSurface(a);
        return "cannot read " + reference.string() + ": " + IMG_GetError();
    }
    SDL_Surface* ra = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* rb = SDL_ConvertSurfaceFormat(b, SDL_PIXELFORMAT_RGBA32, 0);
    std::string verdict;
    if (ra->w != rb->w || ra->h != rb->h) {
        verdict = "the sizes differ";
    } else {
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
        if (static_cast<double>(off) / pixels >= 0.005)
            verdict = std::to_string(off) + " pixels differ by more than 48";
        else if (total / (pixels * 3) >= 1.5)
            verdict = "the mean difference is " + std::to_string(total / (pixels * 3));
    }
    SDL_FreeSurface(ra);
    SDL_FreeSurface(rb);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return verdict;
}

class report : public ::testing::Test {
protected:
    report()
    {
        dir = fs::temp_directory_path() / ("bram-progress-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        write_fixture(dir / "prefs.db");
    }
    ~report() override { fs::remove_all(dir); }

    // Runs the report of the fixture record into `target` under the locale
    // given; returns the exit status.
    int run_report(const std::string& target, const std::string& locale = "C")
    {
        const std::string cmd = "TZ=UTC LANGUAGE= LC_ALL= LC_MESSAGES= LANG=" + locale + " timeout 60 " + std::string(BRAM_APP_PATH) + " --prefs " +
            (dir / "prefs.db").string() + " --clock 2026-03-15T20:00 --progress-report " + target + " 2>" +
            (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string err() const
    {
        std::ifstream in(dir / "err.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
};

TEST_F(report, the_report_of_a_fixture_record_matches_its_reference_picture)
{
    const fs::path made = dir / "report.png";
    ASSERT_EQ(run_report(made.string()), 0) << err();
    // BRAM_WRITE_REFERENCE=1 makes the reference anew after a deliberate change of the picture.
    if (std::getenv("BRAM_WRITE_REFERENCE"))
        fs::copy_file(made, fs::path(BRAM_SOURCE_DIR) / "tests/data/progress/reference.png",
                      fs::copy_options::overwrite_existing);
    EXPECT_EQ(differs_from_reference(made), "");
}

// Under a Tamil locale the report's texts are Tamil; the grid, the bars and
// the colours are the same picture.
TEST_F(report, under_a_tamil_locale_the_report_is_in_tamil)
{
    const fs::path made = dir / "report-ta.png";
    ASSERT_EQ(run_report(made.string(), "ta_IN.UTF-8"), 0) << err();
    EXPECT_NE(differs_from_reference(made), "");
    if (std::getenv("BRAM_WRITE_REFERENCE"))
        fs::copy_file(made, fs::path(BRAM_SOURCE_DIR) / "docs/sheets/progress-report-ta.png",
                      fs::copy_options::overwrite_existing);
}

// A report never pictures a record it could not read, nor stands for a
// picture it could not write: a file another program keeps locked past the
// wait, or a full disk (/dev/full fails every write), exits 1 with a
// message; a lock that goes within the wait gives the whole record.
TEST_F(report, a_locked_record_or_a_failed_write_is_no_report)
{
    struct c {
        const char* what;
        int locked_ms; // how long another program holds the file locked; -1 for the whole run
        std::string target;
        int status;
        std::string says;
    };
    const c cases[] = {
        {"locked throughout", -1, "report.png", 1, "is locked by another program"},
        {"locked for a second", 1000, "report.png", 0, ""},
        {"a full disk", 0, "/dev/full", 1, "cannot write progress report '/dev/full'"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        const std::string target = x.target.front() == '/' ? x.target : (dir / x.target).string();
        fs::remove(dir / "report.png");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &db), SQLITE_OK);
        if (x.locked_ms != 0) {
            ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        int status = -1;
        std::thread app([&] { status = run_report(target); });
        if (x.locked_ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(x.locked_ms));
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
        app.join();
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(status, x.status) << err();
        EXPECT_NE(err().find(x.says), std::string::npos) << err();
        if (x.status == 0) {
            EXPECT_EQ(differs_from_reference(target), "");
        } else {
            EXPECT_FALSE(fs::exists(dir / "report.png"));
        }
    }
}

}
}
