// The real binary on a bare X server (Xvfb, no window manager): full screen
// fills the screen at once and a later change of the window's size lays the
// frame out again. Another X client reads the screen back, so what is
// checked is what a person would see, not only the app's own picture.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Last: the X headers define macros (None, Bool, Status) that clash with the ones above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;

// An Xvfb of its own on a free display; skips the test where there is none.
class bare_x : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "bram-x11-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        stop(app_pid);
        if (display)
            XCloseDisplay(display);
        stop(xvfb_pid);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    static void stop(pid_t& pid)
    {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }

    // False when Xvfb is not installed or does not start.
    bool start_x(int width, int height)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return false;
        xvfb_pid = fork();
        if (xvfb_pid == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
            freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it takes clients.
        std::string number;
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            return false;
        display_name = ":" + number;
        display = XOpenDisplay(display_name.c_str());
        return display != nullptr;
    }

    // Starts the app on the X server with the script; the test goes on while it runs.
    // With `opengl` the app may load the system's OpenGL driver, whose leaks at exit are not ours to find.
    void start_app(const std::string& args, const std::string& script, const std::string& gl = "llvmpipe (injected)",
        bool opengl = false)
    {
        std::ofstream(dir / "script.txt") << script;
        std::string cmd = std::string(BRAM_APP_PATH) + " --ads off --prefs " + (dir / "prefs.db").string() +
            " --script " + (dir / "script.txt").string() + " " + args + " >" + (dir / "out.txt").string() + " 2>" +
            (dir / "err.txt").string();
        app_pid = fork();
        if (app_pid == 0) {
            setenv("DISPLAY", display_name.c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            // What the machine's OpenGL is, as the probe would have found it.
            if (!gl.empty())
                setenv("BRAM_GL_RENDERER", gl.c_str(), 1);
            if (opengl) {
                const char* asan = std::getenv("ASAN_OPTIONS");
                setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
            }
            execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    // Waits until the file is there and whole (the app writes it in one go), or the app has ended.
    bool wait_for(const std::string& name)
    {
        for (int i = 0; i < 400; ++i) {
            std::error_code ec;
            if (fs::exists(dir / name, ec)) {
                std::this_thread::sleep_for(200ms);
                return true;
            }
            int status = 0;
            if (waitpid(app_pid, &status, WNOHANG) == app_pid) {
                app_pid = -1;
                return fs::exists(dir / name, ec);
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    int wait_app()
    {
        int status = 0;
        for (int i = 0; i < 600 && waitpid(app_pid, &status, WNOHANG) != app_pid; ++i)
            std::this_thread::sleep_for(50ms);
        app_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string text(const std::string& name)
    {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    json dump(const std::string& name) { return json::parse(text(name)); }

    // The app's one top-level window.
    Window app_window()
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        Window found = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        for (unsigned i = 0; i < count; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

    fs::path dir;
    std::string display_name;
    Display* display = nullptr;
    pid_t xvfb_pid = -1;
    pid_t app_pid = -1;
};

#define START_X_OR_SKIP(w, h)                                                                                         \
    do {                                                                                                               \
        if (!start_x(w, h))                                                                                            \
            GTEST_SKIP() << "no Xvfb here (apt-get install xvfb)";                                                     \
    } while (0)

struct rgb_image {
    int width = 0, height = 0;
    std::vector<Uint32> px; // 0xRRGGBB
};

rgb_image load_png(const fs::path& file)
{
    rgb_image out;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (!loaded)
        return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
    SDL_FreeSurface(loaded);
    out.width = s->w;
    out.height = s->h;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            out.px.push_back(static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFF);
    SDL_FreeSurface(s);
    return out;
}

rgb_image read_screen(Display* d)
{
    rgb_image out;
    const int screen = DefaultScreen(d);
    out.width = DisplayWidth(d, screen);
    out.height = DisplayHeight(d, screen);
    XImage* img = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(out.width),
        static_cast<unsigned>(out.height), AllPlanes, ZPixmap);
    if (!img)
        return {};
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.px.push_back(static_cast<Uint32>(XGetPixel(img, x, y)) & 0xFFFFFF);
    XDestroyImage(img);
    return out;
}

// Every drawn entity of the dump lies within the view of a camera 10 units
// high on a screen of that shape: nothing is cut off.
void expect_inside_view(const json& d, double aspect)
{
    const double half_h = 5.0, half_w = 5.0 * aspect;
    int drawn = 0;
    for (const auto& e : d["entities"]) {
        if (!e["active"].get<bool>())
            continue;
        double x = e["position"][0], y = e["position"][1];
        for (const auto& c : e["components"]) {
            double hw = 0, hh = 0;
            const json& f = c["fields"];
            if (c["class"] == "sprite_renderer" && f["enabled"].get<bool>()) {
                hw = std::abs(f["size"][0].get<double>()) / 2;
                hh = std::abs(f["size"][1].get<double>()) / 2;
            } else if (c["class"] != "mesh_renderer" || !f["enabled"].get<bool>()) {
                continue;
            }
            ++drawn;
            EXPECT_LE(std::abs(x) + hw, half_w + 1e-3) << e["path"] << " sticks out at the side";
            EXPECT_LE(std::abs(y) + hh, half_h + 1e-3) << e["path"] << " sticks out at the top or bottom";
        }
    }
    EXPECT_GT(drawn, 8) << "the main menu's title and buttons";
}

TEST_F(bare_x, full_screen_without_a_window_manager_fills_the_screen_with_the_whole_main_menu)
{
    // A screen shape other than the window's 1280x800 default.
    START_X_OR_SKIP(1600, 900);
    start_app("--log", "frames 20\nscreenshot " + (dir / "menu.png").string() + "\ndump " + (dir / "menu.json").string() +
            "\nframes 600\n");
    ASSERT_TRUE(wait_for("menu.json")) << text("err.txt");

    Window w = app_window();
    ASSERT_NE(w, 0u) << "no window on the screen";
    XWindowAttributes a;
    ASSERT_TRUE(XGetWindowAttributes(display, w, &a));
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.y, 0);
    EXPECT_EQ(a.width, 1600);
    EXPECT_EQ(a.height, 900);

    // What the app drew is what the screen shows, all of it.
    rgb_image drawn = load_png(dir / "menu.png");
    rgb_image shown = read_screen(display);
    ASSERT_EQ(drawn.width, 1600);
    ASSERT_EQ(drawn.height, 900);
    ASSERT_EQ(shown.px.size(), drawn.px.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < shown.px.size(); ++i)
        differ += shown.px[i] != drawn.px[i];
    EXPECT_LT(differ, shown.px.size() / 1000) << "pixels of the screen that are not the app's frame";

    json d = dump("menu.json");
    EXPECT_EQ(d["screen"], "Intro");
    expect_inside_view(d, 1600.0 / 900.0);
    EXPECT_NE(text("err.txt").find("borderless window over the whole screen"), std::string::npos) << text("err.txt");
}

TEST_F(bare_x, a_window_resized_from_outside_is_laid_out_for_its_new_size)
{
    START_X_OR_SKIP(1600, 1000);
    start_app("--windowed", "frames 20\nscreenshot " + (dir / "before.png").string() + "\ndump " +
            (dir / "before.json").string() + "\nframes 150\nscreenshot " + (dir / "after.png").string() + "\ndump " +
            (dir / "after.json").string() + "\n");
    ASSERT_TRUE(wait_for("before.json")) << text("err.txt");
    Window w = app_window();
    ASSERT_NE(w, 0u);
    // A 4:3 window where a 16:10 one was.
    XResizeWindow(display, w, 1000, 750);
    XSync(display, False);
    ASSERT_EQ(wait_app(), 0) << text("err.txt");

    rgb_image before = load_png(dir / "before.png");
    rgb_image after = load_png(dir / "after.png");
    EXPECT_EQ(before.width, 1280);
    EXPECT_EQ(before.height, 800);
    EXPECT_EQ(after.width, 1000);
    EXPECT_EQ(after.height, 750);
    json b = dump("before.json"), d = dump("after.json");
    expect_inside_view(b, 1280.0 / 800.0);
    expect_inside_view(d, 1000.0 / 750.0);
    // The buttons held to the edge moved in with it.
    auto x_of = [](const json& dump, const std::string& path) {
        for (const auto& e : dump["entities"])
            if (e["path"] == path)
                return e["position"][0].get<double>();
        return 0.0;
    };
    EXPECT_LT(x_of(d, "Buttons/Share"), x_of(b, "Buttons/Share") - 0.5);
}

TEST_F(bare_x, the_renderer_follows_what_opengl_is_here_unless_the_option_says_otherwise)
{
    START_X_OR_SKIP(1280, 800);
    struct c {
        std::string args;
        std::string gl;
        std::string reason;
        bool accelerated;
    };
    const c cases[] = {
        {"", "llvmpipe (LLVM 15.0.6, 256 bits)", "software: OpenGL here is the software rasteriser 'llvmpipe", false},
        {"", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", "accelerated: OpenGL here runs on 'NVIDIA GeForce", true},
        {"--renderer software", "NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", "software chosen with --renderer", false},
        {"--renderer accelerated", "llvmpipe (LLVM 15.0.6, 256 bits)", "accelerated chosen with --renderer", true},
    };
    for (const auto& x : cases) {
        start_app("--windowed --log " + x.args, "frames 2\n", x.gl, x.accelerated);
        ASSERT_EQ(wait_app(), 0) << text("err.txt");
        const std::string log = text("err.txt");
        EXPECT_NE(log.find(x.reason), std::string::npos) << x.args << " " << x.gl << ":\n" << log;
        if (x.accelerated) // an OpenGL renderer, or the software one with the reason it had to be
            EXPECT_TRUE(log.find("drawing with 'opengl") != std::string::npos ||
                log.find("no accelerated renderer (") != std::string::npos)
                << log;
        else
            EXPECT_NE(log.find("drawing with 'software'"), std::string::npos) << log;
    }
}

TEST_F(bare_x, what_opengl_there_is_is_found_out_once_by_a_child_and_remembered_beside_the_preferences)
{
    START_X_OR_SKIP(1280, 800);
    // No injected answer: the first start asks a child process and draws in software meanwhile.
    start_app("--windowed --log", "frames 90\n", "");
    ASSERT_EQ(wait_app(), 0) << text("err.txt");
    EXPECT_NE(text("err.txt").find("software until this machine's OpenGL is known"), std::string::npos)
        << text("err.txt");
    // The child writes its answer even when the app has ended before it.
    for (int i = 0; i < 100 && !fs::exists(dir / "opengl-probe.txt"); ++i)
        std::this_thread::sleep_for(50ms);
    const std::string memory = text("opengl-probe.txt");
    ASSERT_NE(memory.find("video=x11\n"), std::string::npos) << memory;
    const auto gl_at = memory.find("gl=");
    ASSERT_NE(gl_at, std::string::npos) << memory;
    const std::string gl = memory.substr(gl_at + 3, memory.find('\n', gl_at) - gl_at - 3);

    // The next start takes the remembered answer and says so, with no child of its own.
    start_app("--windowed --log", "frames 2\n", "");
    ASSERT_EQ(wait_app(), 0) << text("err.txt");
    const std::string log = text("err.txt");
    EXPECT_EQ(log.find("until this machine's OpenGL is known"), std::string::npos) << log;
    if (gl.empty())
        EXPECT_NE(log.find("OpenGL is not available here"), std::string::npos) << log;
    else
        EXPECT_NE(log.find("'" + gl + "'"), std::string::npos) << log;
}

}
