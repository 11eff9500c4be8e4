// SPDX-License-Identifier: MIT
// Looks at a real X server for the end-to-end test, fast enough to time what it sees:
//   x11probe window NAME TIMEOUT_MS          id of the first mapped window titled NAME
//   x11probe pixel WIN X Y RRGGBB TIMEOUT_MS  waits until the pixel at (X, Y) of WIN is
//                                            RRGGBB and prints when, on the monotonic clock
//   x11probe notpixel WIN X Y RRGGBB TIMEOUT_MS  the same, until it is anything else
//   x11probe now                             the monotonic clock, in ms
//   x11probe cover X Y W H MS                maps a plain window over that part of the
//                                            screen for MS ms, then takes it away
//   x11probe rgb WIN X Y                     the pixel's colour as RRGGBB
//   x11probe bounds WIN RRGGBB               the box around what is not RRGGBB in WIN
//                                            (a compositor's windows on its plain
//                                            background), as X Y W H; the pointer and
//                                            other specks narrower than 32 pixels left out
// Exit status 0 when seen, 1 on timeout, 2 on bad use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MonotonicMs() {
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

std::optional<Window> FindMapped(Display* d, Window w, const std::string& name) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(d, w, &attributes) && attributes.map_state == IsViewable) {
    char* title = nullptr;
    if (XFetchName(d, w, &title) && title) {
      const bool match = name == title;
      XFree(title);
      if (match) return w;
    }
  }
  Window root, parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned int i = 0; i < count && !found; ++i) found = FindMapped(d, children[i], name);
  if (children) XFree(children);
  return found;
}

std::optional<unsigned long> Rgb(Display* d, Window w, int x, int y) {
  XImage* image = XGetImage(d, w, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return pixel;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "now") {
    std::printf("%.1f\n", MonotonicMs());
    return 0;
  }
  if (argc < 3) return 2;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x11probe: cannot open display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  const std::string what = argv[1];
  const auto start = Clock::now();
  if (what == "window" && argc == 4) {
    const double timeout = std::atof(argv[3]);
    while (MsSince(start) < timeout) {
      if (auto w = FindMapped(d, DefaultRootWindow(d), argv[2])) {
        std::printf("%lu\n", *w);
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 1;
  }
  if ((what == "pixel" || what == "notpixel") && argc == 7) {
    const Window w = std::strtoul(argv[2], nullptr, 0);
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
    const unsigned long wanted = std::strtoul(argv[5], nullptr, 16);
    const double timeout = std::atof(argv[6]);
    while (MsSince(start) < timeout) {
      const auto seen = Rgb(d, w, x, y);
      if (seen && ((*seen == wanted) == (what == "pixel"))) {
        std::printf("%.1f\n", MonotonicMs());
        return 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 1;
  }
  if (what == "cover" && argc == 7) {
    XSetWindowAttributes attributes;
    attributes.override_redirect = True;  // placed exactly, no window manager in between
    attributes.background_pixel = WhitePixel(d, DefaultScreen(d));
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), std::atoi(argv[2]), std::atoi(argv[3]),
                                       std::atoi(argv[4]), std::atoi(argv[5]), 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(d, cover);
    XSync(d, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[6])));
    XDestroyWindow(d, cover);
    XSync(d, False);
    return 0;
  }
  if (what == "bounds" && argc == 4) {
    const Window w = std::strtoul(argv[2], nullptr, 0);
    const unsigned long background = std::strtoul(argv[3], nullptr, 16);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes)) return 1;
    XImage* image = XGetImage(d, w, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) return 1;
    // Only runs of kMinRun pixels or more count, so that the pointer is left out.
    constexpr int kMinRun = 32;
    int left = attributes.width, top = attributes.height, right = -1, bottom = -1;
    for (int y = 0; y < attributes.height; ++y) {
      int run = 0;
      for (int x = 0; x < attributes.width; ++x) {
        run = (XGetPixel(image, x, y) & 0xFFFFFF) != background ? run + 1 : 0;
        if (run < kMinRun) continue;
        left = std::min(left, x - run + 1), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    XDestroyImage(image);
    if (right < 0) return 1;
    std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
    return 0;
  }
  if (what == "rgb" && argc == 5) {
    const Window w = std::strtoul(argv[2], nullptr, 0);
    const auto seen = Rgb(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
    if (!seen) return 1;
    std::printf("%06lx\n", *seen);
    return 0;
  }
  return 2;
}
