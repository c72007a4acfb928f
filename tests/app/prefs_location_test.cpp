// The preference file at its default place: something that is not a
// regular file there is left alone, and the child still plays with settings
// that last for the run. Preferences kept in memory only say so on stderr.
#include "app/application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace bram {
namespace {

namespace fs = std::filesystem;

TEST(application, a_folder_at_the_default_preference_place_is_left_alone)
{
    // The process id keeps test processes running at the same time out of each other's folders.
    const fs::path data = fs::temp_directory_path() / ("bram-xdg-" + std::to_string(::getpid()));
    // A folder takes the very name the preference file would have, so the path exists but cannot
    // be opened as a file.
    fs::create_directories(data / "brambleton" / "prefs.db");
    // The file inside is the witness: if the folder were emptied, replaced or moved, reading it
    // back at the end would fail.
    std::ofstream(data / "brambleton" / "prefs.db" / "photo.jpg") << "the user's";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer getenv returned; afterwards the old pointer
    // serves only to tell whether the variable was set.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);

    // No prefs path is given, so the default place under XDG_DATA_HOME is the one used.
    app_options o;
    o.ads = ads_mode::off;
    o.content_dir = BRAM_CONTENT_DIR;
    ::testing::internal::CaptureStderr();
    {
        // The inner scope destroys the application before the capture ends, so whatever its
        // destructor prints is captured too.
        application app(o);
        app.w().prefs().set_int("bgm", 1);
        EXPECT_EQ(app.w().prefs().get_int("bgm"), 1);
        EXPECT_TRUE(app.log().contains("cannot use \"" + (data / "brambleton" / "prefs.db").string() + "\" (it is a folder)"));
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot keep preferences in '" + (data / "brambleton" / "prefs.db").string() + "' (it is a folder)"),
              std::string::npos)
        << err;

    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this restore and the
    // removal of the folder.
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    EXPECT_TRUE(fs::is_directory(data / "brambleton" / "prefs.db"));
    std::ifstream in(data / "brambleton" / "prefs.db" / "photo.jpg");
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "the user's");
    std::size_t entries = 0;
    // Counts only the direct children of brambleton: prefs.db is the one entry, and photo.jpg, a
    // level deeper, is not counted.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(data / "brambleton"))
        ++entries;
    EXPECT_EQ(entries, 1u) << "nothing set aside or created beside it";
    fs::remove_all(data);
}

TEST(application, preferences_kept_in_memory_only_say_so_on_stderr_once)
{
    struct run {
        const char* name;
        // Without a value, HOME stays as the test process has it.
        std::optional<std::string> home; // at the default place, with no XDG_DATA_HOME
        std::optional<std::string> prefs;
        bool headless;
        std::string says; // empty: nothing on stderr
    };
    // On Linux, /proc refuses new folders even to root, so these cases fail the same way for any
    // user.
    const run runs[] = {
        {"a home folder that cannot be made", "/proc/bram-no-home", std::nullopt, false,
         "cannot keep preferences in '/proc/bram-no-home/.local/share/brambleton/prefs.db' (the folder "
         "\"/proc/bram-no-home/.local/share/brambleton\" cannot be created"},
        {"a --prefs folder that cannot be made", std::nullopt, "/proc/bram-no-such/prefs.db", true,
         "cannot keep preferences in '/proc/bram-no-such/prefs.db' (the folder \"/proc/bram-no-such\" cannot be created"},
        {"a headless run in its own temporary folder", std::nullopt, std::nullopt, true, ""},
    };
    const char* old_home = std::getenv("HOME");
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    // An optional keeps a variable that was unset apart from one set to an empty string, so each
    // is restored as it was.
    const std::optional<std::string> saved_home = old_home ? std::optional<std::string>(old_home) : std::nullopt;
    const std::optional<std::string> saved_xdg = old_xdg ? std::optional<std::string>(old_xdg) : std::nullopt;
    for (const run& r : runs) {
        SCOPED_TRACE(r.name);
        if (r.home)
            ::setenv("HOME", r.home->c_str(), 1);
        ::unsetenv("XDG_DATA_HOME");
        app_options o;
        o.ads = ads_mode::off;
        o.content_dir = BRAM_CONTENT_DIR;
        o.headless = r.headless;
        o.prefs = r.prefs;
        ::testing::internal::CaptureStderr();
        {
            application app(o);
            // A case that expects a message also expects memory-only preferences, and the silent
            // case expects the opposite.
            EXPECT_EQ(app.w().prefs().memory_only(), !r.says.empty());
        }
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (r.says.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find(r.says), std::string::npos) << err;
            // One newline in the whole capture means the message came once and no other line came
            // with it.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
        // Restored inside the loop, so the first case's unusable HOME does not carry over into the
        // later ones.
        for (const auto& [name, value] : {std::pair{"HOME", saved_home}, std::pair{"XDG_DATA_HOME", saved_xdg}}) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }
}

}
}
