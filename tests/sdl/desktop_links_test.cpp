// The desktop's links: a store link becomes the store's web page on the
// store host and goes to the desktop's opener, which is not waited for; an
// opener that cannot start, or that ends with a failure, is reported.
#include "backends/sdl/desktop_shell.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace bram::sdl {
namespace {

namespace fs = std::filesystem;

// One call of the failure callback, kept so that a test can count the reports and check both the
// address and the reason.
struct failure {
    std::string url;
    std::string why;
};

class desktop_links : public ::testing::Test {
protected:
    desktop_links() { fs::create_directories(dir); }
    ~desktop_links() override { fs::remove_all(dir); }

    // An opener that writes the address it was given to a file, then ends with `status`.
    std::vector<std::string> opener(int status) const
    {
        // With `sh -c`, the first argument after the script is `$0`, here the file to write, so
        // the address has to arrive as the next one, `$1`. The quotes keep its `?` and `&` from
        // the shell, and `printf %s` adds no newline, so the file holds exactly the address.
        return {"sh", "-c", "printf %s \"$1\" > \"$0\"; exit " + std::to_string(status), (dir / "opened.txt").string()};
    }
    // Gives an empty string while the file does not exist, which the wait below takes as "not
    // opened yet".
    std::string opened() const
    {
        std::ifstream in(dir / "opened.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Passes of the loop until the opener has written the address, and a
    // few more for its end to be collected.
    void passes_until_opened(desktop_shell& shell)
    {
        // Waits at most 300 passes of 10 ms, about 3 seconds, and stops at the first text in the
        // file.
        for (int k = 0; k < 300 && opened().empty(); ++k) {
            shell.pass_ended();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The address is written before the shell exits, so a failing status could still be on its
        // way; these 200 ms let it reach `failures`.
        for (int k = 0; k < 20; ++k) {
            shell.pass_ended();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    void open(desktop_shell& shell, const std::string& url)
    {
        // Both callbacks hold `this`, so the shell must not outlive the fixture; the tests keep it
        // as a local of the test body.
        shell.open_url(
            url, [this](const std::string& s) { log.push_back(s); },
            [this](const std::string& u, const std::string& why) { failures.push_back({u, why}); });
    }

    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("bram-links-" + std::to_string(::getpid()));
    std::vector<std::string> log;
    std::vector<failure> failures;
};

TEST_F(desktop_links, a_store_link_goes_to_the_opener_as_the_store_s_web_page)
{
    desktop_shell shell("store.example.org", opener(0));
    open(shell, "market://details?id=com.Morvanta.Pebblewick");
    passes_until_opened(shell);
    EXPECT_EQ(opened(), "https://store.example.org/store/apps/details?id=com.Morvanta.Pebblewick");
    EXPECT_TRUE(failures.empty());
    // Stops the test here when nothing was logged, as `log[0]` would then be out of range.
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[0].find("handed over 'https://store.example.org/"), std::string::npos) << log[0];
}

TEST_F(desktop_links, an_opener_that_fails_or_cannot_start_and_a_refused_link_are_reported)
{
    struct row {
        const char* what;
        std::vector<std::string> command;
        const char* url;
        const char* why; // a part of the reason given
    };
    // The two refused links get an opener that would end with 0, so their failure cannot come from
    // its exit status.
    const std::vector<row> rows = {
        {"the opener ends with a failure", opener(4), "market://details?id=com.morvanta.Tessaloom", "status 4"},
        {"no such opener", {"/nonexistent/bram-opener"}, "market://details?id=com.morvanta.Tessaloom", "cannot start"},
        {"a scheme the desktop does not open", opener(0), "javascript:alert(1)", "not a link"},
        {"a store link without a store host", opener(0), "market://details?id=a", "not a link"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        failures.clear();
        fs::remove(dir / "opened.txt");
        // `rfind` at position 0 is a prefix test. Only the last row's id starts with `a`, so it
        // alone gets an empty host; a new row with such an id would get one too.
        desktop_shell shell(std::string(r.url).rfind("market://details?id=a", 0) == 0 ? "" : "store.example.org", r.command);
        open(shell, r.url);
        // A failure reported during `open` itself skips this loop; one known only when the opener
        // ends needs the passes.
        for (int k = 0; k < 300 && failures.empty(); ++k) {
            shell.pass_ended();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].why.find(r.why), std::string::npos) << failures[0].why;
        EXPECT_FALSE(failures[0].url.empty());
    }
}

TEST(url_opener, collects_openers_that_ended_and_leaves_running_ones)
{
    // The sleep keeps the opener running through the first `collect`, and status 3 makes its end a
    // failure to be noted.
    url_opener slow({"sh", "-c", "sleep 0.3; exit 3"});
    std::string why;
    ASSERT_TRUE(slow.start("https://example.org/", why)) << why;
    std::vector<std::string> failed;
    auto note = [&](const std::string& address, const std::string& reason) { failed.push_back(address + " " + reason); };
    slow.collect(note);
    EXPECT_EQ(slow.running(), 1u) << "a running opener is not waited for";
    EXPECT_TRUE(failed.empty());
    for (int k = 0; k < 300 && slow.running(); ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        slow.collect(note);
    }
    EXPECT_EQ(slow.running(), 0u);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0], "https://example.org/ sh ended with status 3");
}

}
}
