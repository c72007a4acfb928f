// Where the binary finds its content: beside its own folder, and the binary
// itself found on PATH when /proc cannot say.
#include "app/content_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace bram {
namespace {

namespace fs = std::filesystem;

TEST(content_path, the_content_sits_at_the_same_place_from_the_binarys_folder)
{
    // The ".." steps out of the binary's own folder: /usr/bin/brambleton gives /usr/bin, then
    // /usr, then /usr/share/brambleton/content. Paths compare as written, so the result must come
    // back with the ".." already folded away.
    const char* rel = "../share/brambleton/content";
    EXPECT_EQ(content_beside("/usr/bin/brambleton", rel), fs::path("/usr/share/brambleton/content"));
    EXPECT_EQ(content_beside("/opt/b/bin/brambleton", rel), fs::path("/opt/b/share/brambleton/content"));
    EXPECT_EQ(content_beside("/home/me/build/app/brambleton", rel), fs::path("/home/me/build/share/brambleton/content"));
}

TEST(content_path, a_bare_name_is_found_in_the_first_path_folder_that_has_it_as_a_file)
{
    // The process id keeps two runs of the test at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("content_path_test_" + std::to_string(::getpid()));
    for (const char* d : {"a", "b", "c", "c/bram_probe"})
        fs::create_directories(root / d);
    std::ofstream(root / "b" / "bram_probe") << "#!/bin/sh\n";
    std::ofstream(root / "c" / "other") << "#!/bin/sh\n";
    const std::string a = (root / "a").string(), b = (root / "b").string(), c = (root / "c").string();
    struct x {
        std::string list;
        fs::path found;
    };
    // In the fourth case neither folder has the file, so the result is an empty path. In the last,
    // the empty entry between the colons must not end the search before b.
    const x cases[] = {
        {a + ":" + b, root / "b" / "bram_probe"},
        {c + ":" + b, root / "b" / "bram_probe"}, // c/bram_probe is a folder, not the program
        {b + ":" + c, root / "b" / "bram_probe"},
        {a + ":" + c, {}},
        {a + "::" + b, root / "b" / "bram_probe"},
    };
    for (const auto& t : cases)
        EXPECT_EQ(find_on_path("bram_probe", t.list), t.found) << t.list;
    EXPECT_EQ(find_on_path("other", b + ":" + c), root / "c" / "other");
    fs::remove_all(root);
}

}
}
