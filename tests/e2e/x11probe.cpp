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
//   x11probe ink WIN X Y W H RRGGBB MIN MAX TIMEOUT_MS
//                                            waits until MIN to MAX pixels of that box of
//                                            WIN are RRGGBB; prints when and how many
//   x11probe find WIN TIMEOUT_MS DX,DY,RRGGBB...
//                                            waits until a place (X, Y) of WIN has every
//                                            pixel (X + DX, Y + DY) of the pattern in its
//                                            colour; prints X Y, the topmost then leftmost
//   x11probe trace WIN TIMEOUT_MS DX,DY,RRGGBB...
//                                            follows the pattern: prints "MS X Y" each time
//                                            it is seen at a new place, until it has been
//                                            seen and is gone for 300 ms (status 0) or
//                                            time is up
//   x11probe steps WIN TIMEOUT_MS STEP...     waits for each STEP in turn, the next looked for
//                                            at once once one holds, and prints a line for
//                                            each as it holds, "MS WHAT": what was seen, the
//                                            count (ink), the colour (pixel, notpixel) or the
//                                            place (find); for the first that does not hold
//                                            in time "- WHAT" with what was seen last. STEP:
//                                              ink:X,Y,W,H,RRGGBB,MIN,MAX
//                                              pixel:X,Y,RRGGBB   notpixel:X,Y,RRGGBB
//                                              find:DX,DY,RRGGBB/DX,DY,RRGGBB/...
//                                            so that a run's moments are seen in their order
//                                            however slowly the test goes meanwhile
//   x11probe snap WIN FILE                   keeps what WIN shows now in FILE
//   x11probe changed WIN FILE [X Y W H]      the box around what differs from FILE in WIN
//                                            by more than a few steps, as X Y W H, specks
//                                            left out as for bounds; with a box, what lies
//                                            in it is not looked at
//   x11probe colorbox WIN RRGGBB             the box around the pixels of exactly RRGGBB
//   x11probe outer WIN                       the window holding WIN that is a child of the
//                                            root (a manager's frame, or WIN), as X Y W H
// WIN is a window id or "root". Each looks at least once, also with a TIMEOUT_MS of 0.
// Exit status 0 when seen, 1 on timeout, 2 on bad use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

struct PatternPixel {
  int dx, dy;
  unsigned long rgb;
};

std::optional<std::vector<PatternPixel>> ParsePattern(int count, char** args) {
  std::vector<PatternPixel> pattern;
  for (int i = 0; i < count; ++i) {
    PatternPixel p{};
    char hex[7] = {};
    if (std::sscanf(args[i], "%d,%d,%6s", &p.dx, &p.dy, hex) != 3) return std::nullopt;
    p.rgb = std::strtoul(hex, nullptr, 16);
    pattern.push_back(p);
  }
  if (pattern.empty()) return std::nullopt;
  return pattern;
}

// The whole of WIN as it is on the screen now, or null when it cannot be read.
XImage* Snapshot(Display* d, Window w) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, w, &attributes)) return nullptr;
  return XGetImage(d, w, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
}

// The topmost, then leftmost place of the image where the whole pattern shows.
std::optional<std::pair<int, int>> FindPattern(XImage* image, const std::vector<PatternPixel>& pattern) {
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const bool all = std::all_of(pattern.begin(), pattern.end(), [&](const PatternPixel& p) {
        const int px = x + p.dx, py = y + p.dy;
        return px >= 0 && py >= 0 && px < image->width && py < image->height &&
               (XGetPixel(image, px, py) & 0xFFFFFF) == p.rgb;
      });
      if (all) return std::make_pair(x, y);
    }
  }
  return std::nullopt;
}

// A window named by its id, or "root".
Window WindowArg(Display* d, const char* name) {
  return std::string(name) == "root" ? DefaultRootWindow(d) : std::strtoul(name, nullptr, 0);
}

// The whole of a window's picture, pixel by pixel, as 0xRRGGBB.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::optional<Picture> Grab(Display* d, Window w) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, w, &attributes)) return std::nullopt;
  XImage* image = XGetImage(d, w, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  Picture picture{attributes.width, attributes.height, {}};
  picture.pixels.reserve(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(XGetPixel(image, x, y) & 0xFFFFFF);
  XDestroyImage(image);
  return picture;
}

// The box around the pixels that `differs` picks, counting only runs of kMinRun pixels or
// more along a row, so that the pointer and other specks are left out.
template <typename Differs>
bool PrintBox(const Picture& picture, int minRun, Differs differs) {
  int left = picture.width, top = picture.height, right = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    int run = 0;
    for (int x = 0; x < picture.width; ++x) {
      run = differs(x, y) ? run + 1 : 0;
      if (run < minRun) continue;
      left = std::min(left, x - run + 1), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return false;
  std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
  return true;
}

// One of the steps' questions about what WIN shows now: whether it holds, and what was seen.
struct Step {
  enum class Kind { kInk, kPixel, kNotPixel, kFind } kind;
  int x = 0, y = 0, width = 1, height = 1;
  unsigned long rgb = 0;
  long least = 0, most = 0;
  std::vector<PatternPixel> pattern;
};

std::optional<Step> ParseStep(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string kind = text.substr(0, colon), rest = text.substr(colon + 1);
  Step step{};
  char hex[7] = {};
  if (kind == "ink") {
    step.kind = Step::Kind::kInk;
    if (std::sscanf(rest.c_str(), "%d,%d,%d,%d,%6[0-9a-fA-F],%ld,%ld", &step.x, &step.y, &step.width,
                    &step.height, hex, &step.least, &step.most) != 7)
      return std::nullopt;
  } else if (kind == "pixel" || kind == "notpixel") {
    step.kind = kind == "pixel" ? Step::Kind::kPixel : Step::Kind::kNotPixel;
    if (std::sscanf(rest.c_str(), "%d,%d,%6[0-9a-fA-F]", &step.x, &step.y, hex) != 3) return std::nullopt;
  } else if (kind == "find") {
    step.kind = Step::Kind::kFind;
    std::vector<std::string> words;
    for (size_t from = 0; from <= rest.size();) {
      const size_t slash = std::min(rest.find('/', from), rest.size());
      words.push_back(rest.substr(from, slash - from));
      from = slash + 1;
    }
    std::vector<char*> args;
    for (std::string& word : words) args.push_back(word.data());
    const auto pattern = ParsePattern(static_cast<int>(args.size()), args.data());
    if (!pattern) return std::nullopt;
    step.pattern = *pattern;
    return step;
  } else {
    return std::nullopt;
  }
  step.rgb = std::strtoul(hex, nullptr, 16);
  return step;
}

// Looks once: whether the step holds, with what was seen ("" where WIN could not be read).
std::pair<bool, std::string> Look(Display* d, Window w, const Step& step) {
  char seen[64] = "";
  if (step.kind == Step::Kind::kFind) {
    XImage* image = Snapshot(d, w);
    if (!image) return {false, ""};
    const auto place = FindPattern(image, step.pattern);
    XDestroyImage(image);
    if (!place) return {false, "none"};
    std::snprintf(seen, sizeof seen, "%d %d", place->first, place->second);
    return {true, seen};
  }
  XImage* image = XGetImage(d, w, step.x, step.y, step.width, step.height, AllPlanes, ZPixmap);
  if (!image) return {false, ""};
  if (step.kind == Step::Kind::kInk) {
    long count = 0;
    for (int j = 0; j < step.height; ++j)
      for (int i = 0; i < step.width; ++i) count += (XGetPixel(image, i, j) & 0xFFFFFF) == step.rgb;
    XDestroyImage(image);
    std::snprintf(seen, sizeof seen, "%ld", count);
    return {count >= step.least && count <= step.most, seen};
  }
  const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  std::snprintf(seen, sizeof seen, "%06lx", pixel);
  return {(pixel == step.rgb) == (step.kind == Step::Kind::kPixel), seen};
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
    const Window w = WindowArg(d, argv[2]);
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
    const Window w = WindowArg(d, argv[2]);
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
  if (what == "ink" && argc == 11) {
    const Window w = WindowArg(d, argv[2]);
    const int x = std::atoi(argv[3]), y = std::atoi(argv[4]), width = std::atoi(argv[5]),
              height = std::atoi(argv[6]);
    const unsigned long wanted = std::strtoul(argv[7], nullptr, 16);
    const long least = std::atol(argv[8]), most = std::atol(argv[9]);
    const double timeout = std::atof(argv[10]);
    long count = -1;
    do {
      if (XImage* image = XGetImage(d, w, x, y, width, height, AllPlanes, ZPixmap)) {
        count = 0;
        for (int j = 0; j < height; ++j)
          for (int i = 0; i < width; ++i) count += (XGetPixel(image, i, j) & 0xFFFFFF) == wanted;
        XDestroyImage(image);
        if (count >= least && count <= most) {
          std::printf("%.1f %ld\n", MonotonicMs(), count);
          return 0;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (MsSince(start) < timeout);
    std::printf("- %ld\n", count);  // what was last seen, for the failure's message
    return 1;
  }
  if ((what == "find" || what == "trace") && argc >= 5) {
    const Window w = WindowArg(d, argv[2]);
    const double timeout = std::atof(argv[3]);
    const auto pattern = ParsePattern(argc - 4, argv + 4);
    if (!pattern) return 2;
    std::optional<std::pair<int, int>> last;
    auto lastSeen = Clock::now();
    do {
      XImage* image = Snapshot(d, w);
      if (!image) return 1;
      const auto place = FindPattern(image, *pattern);
      XDestroyImage(image);
      if (what == "find" && place) {
        std::printf("%d %d\n", place->first, place->second);
        return 0;
      }
      if (what == "trace") {
        if (place && place != last) {
          std::printf("%.1f %d %d\n", MonotonicMs(), place->first, place->second);
          std::fflush(stdout);
        }
        // Gone means unseen for 300 ms: a frame reaches the screen band by band, and a
        // look between two bands may miss a picture that is still there.
        if (place) {
          last = place;
          lastSeen = Clock::now();
        } else if (last && MsSince(lastSeen) > 300) {
          return 0;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (MsSince(start) < timeout);
    return 1;
  }
  if (what == "steps" && argc >= 5) {
    const Window w = WindowArg(d, argv[2]);
    const double timeout = std::atof(argv[3]);
    std::vector<Step> steps;
    for (int i = 4; i < argc; ++i) {
      const auto step = ParseStep(argv[i]);
      if (!step) return 2;
      steps.push_back(*step);
    }
    std::string last;
    bool looked = false;
    for (const Step& step : steps) {
      for (;;) {
        const auto [holds, seen] = Look(d, w, step);
        if (!seen.empty()) last = seen;
        if (!seen.empty() && !looked) {
          looked = true;
          std::printf("%.1f looked\n", MonotonicMs());
        }
        if (holds) {
          std::printf("%.1f %s\n", MonotonicMs(), seen.c_str());
          std::fflush(stdout);
          break;
        }
        if (MsSince(start) >= timeout) {
          std::printf("- %s\n", last.empty() ? "unreadable" : last.c_str());
          return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    return 0;
  }
  if (what == "snap" && argc == 4) {
    const auto picture = Grab(d, WindowArg(d, argv[2]));
    FILE* file = picture ? std::fopen(argv[3], "wb") : nullptr;
    if (!file) return 1;
    std::fprintf(file, "%d %d\n", picture->width, picture->height);
    std::fwrite(picture->pixels.data(), sizeof(uint32_t), picture->pixels.size(), file);
    std::fclose(file);
    return 0;
  }
  if (what == "changed" && (argc == 4 || argc == 8)) {
    const auto now = Grab(d, WindowArg(d, argv[2]));
    FILE* file = now ? std::fopen(argv[3], "rb") : nullptr;
    if (!file) return 1;
    Picture before;
    const bool read =
        std::fscanf(file, "%d %d", &before.width, &before.height) == 2 && std::fgetc(file) == '\n';
    if (read) {
      before.pixels.resize(static_cast<size_t>(before.width) * before.height);
      if (std::fread(before.pixels.data(), sizeof(uint32_t), before.pixels.size(), file) !=
          before.pixels.size())
        before.pixels.clear();
    }
    std::fclose(file);
    if (!read || before.pixels.empty() || before.width != now->width || before.height != now->height)
      return 1;
    // A compositor may draw its background again with other dithering: a few steps of
    // difference are not a window.
    const int leftOut[4] = {argc == 8 ? std::atoi(argv[4]) : 0, argc == 8 ? std::atoi(argv[5]) : 0,
                            argc == 8 ? std::atoi(argv[6]) : 0, argc == 8 ? std::atoi(argv[7]) : 0};
    const auto differs = [&](int x, int y) {
      if (x >= leftOut[0] && x < leftOut[0] + leftOut[2] && y >= leftOut[1] && y < leftOut[1] + leftOut[3])
        return false;
      const uint32_t a = now->At(x, y), b = before.At(x, y);
      for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12)
          return true;
      return false;
    };
    return PrintBox(*now, 32, differs) ? 0 : 1;
  }
  if (what == "colorbox" && argc == 4) {
    const auto picture = Grab(d, WindowArg(d, argv[2]));
    const uint32_t wanted = std::strtoul(argv[3], nullptr, 16);
    return picture && PrintBox(*picture, 1, [&](int x, int y) { return picture->At(x, y) == wanted; }) ? 0
                                                                                                       : 1;
  }
  if (what == "outer" && argc == 3) {
    Window w = WindowArg(d, argv[2]), root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    while (XQueryTree(d, w, &root, &parent, &children, &count)) {
      if (children) XFree(children);
      if (parent == root || parent == 0) break;
      w = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, w, &attributes)) return 1;
    std::printf("%d %d %d %d\n", attributes.x, attributes.y, attributes.width, attributes.height);
    return 0;
  }
  if (what == "rgb" && argc == 5) {
    const Window w = WindowArg(d, argv[2]);
    const auto seen = Rgb(d, w, std::atoi(argv[3]), std::atoi(argv[4]));
    if (!seen) return 1;
    std::printf("%06lx\n", *seen);
    return 0;
  }
  return 2;
}
