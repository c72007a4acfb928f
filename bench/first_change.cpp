// Watches the X screen from another client and prints, as nanoseconds since
// the epoch, when the pixels in the middle of the screen first change: the
// moment a window's first frame is really on the screen.
//   usage: first_change [timeout_seconds]    (prints "ready" once it watches)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

long long epoch_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The middle square of the root window's pixels.
std::vector<unsigned long> sample(Display* d, Window root, int x, int y, int side)
{
    std::vector<unsigned long> px;
    XImage* img = XGetImage(d, root, x, y, static_cast<unsigned>(side), static_cast<unsigned>(side), AllPlanes, ZPixmap);
    if (!img)
        return px;
    px.reserve(static_cast<std::size_t>(side) * side);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
            px.push_back(XGetPixel(img, i, j));
    XDestroyImage(img);
    return px;
}

}

int main(int argc, char** argv)
{
    const double timeout = argc > 1 ? std::atof(argv[1]) : 10.0;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        std::fprintf(stderr, "first_change: cannot open the display\n");
        return 2;
    }
    const int screen = DefaultScreen(d);
    const Window root = RootWindow(d, screen);
    const int side = 32;
    const int x = DisplayWidth(d, screen) / 2 - side / 2;
    const int y = DisplayHeight(d, screen) / 2 - side / 2;
    const auto before = sample(d, root, x, y, side);
    std::printf("ready\n");
    std::fflush(stdout);
    const long long end = epoch_ns() + static_cast<long long>(timeout * 1e9);
    while (epoch_ns() < end) {
        if (sample(d, root, x, y, side) != before) {
            std::printf("%lld\n", epoch_ns());
            XCloseDisplay(d);
            return 0;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
    std::fprintf(stderr, "first_change: nothing changed in %.1f s\n", timeout);
    XCloseDisplay(d);
    return 1;
}
