// The preference file at its default place: something that is not a
// regular file there is left alone, and the child still plays with settings
// that last for the run.
#include "app/application.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace bram {
namespace {

namespace fs = std::filesystem;

// Points XDG_DATA_HOME at a temporary tree where prefs.db is a folder with a file in it, then
// starts an application without naming a preference file. A setting must still read back during
// the run, and the refusal must reach both the log and stderr. Once the application is gone and
// the environment restored, the tree is checked for change.
TEST(application, a_folder_at_the_default_preference_place_is_left_alone)
{
    const fs::path data = fs::temp_directory_path() / ("bram-xdg-" + std::to_string(::getpid()));
    fs::create_directories(data / "brambleton" / "prefs.db");
    std::ofstream(data / "brambleton" / "prefs.db" / "photo.jpg") << "the user's";
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer; old itself still tells an unset variable
    // from an empty one.
    const std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);

    app_options o;
    o.ads = ads_mode::off;
    o.content_dir = BRAM_CONTENT_DIR;
    ::testing::internal::CaptureStderr();
    {
        // The inner block destroys the application before stderr and the folder are examined, so
        // its shutdown is covered too.
        application app(o);
        app.w().prefs().set_int("bgm", 1);
        EXPECT_EQ(app.w().prefs().get_int("bgm"), 1);
        EXPECT_TRUE(app.log().contains("cannot use \"" + (data / "brambleton" / "prefs.db").string() + "\" (it is a folder)"));
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("cannot keep preferences in '" + (data / "brambleton" / "prefs.db").string() + "' (it is a folder)"),
              std::string::npos)
        << err;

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
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(data / "brambleton"))
        ++entries;
    EXPECT_EQ(entries, 1u) << "nothing set aside or created beside it";
    fs::remove_all(data);
}

}
}
