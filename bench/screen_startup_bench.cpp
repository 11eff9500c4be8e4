// SPDX-License-Identifier: MIT
// Start-up as a user sees it on a real screen: from the exec of a process to the map of
// its window, to its first frame on the screen, and to the whole splash painted (the
// gradient's edges, the red face of "Launch!" and ink in every caption), all read back
// from the screen's pixels by this process, polling every 250 us. On X11 (an X server with
// a window manager) the map is the window manager's; on Wayland (weston on its X11
// backend, its output filling the X screen on a plain background) the compositor places
// the window where it likes and only what it shows can be seen, so there is no map
// apart from the first frame. The installed program takes turns, start by start, with
// the bare and the floor window (reference_windows.h), and with an earlier build of the
// program where one is given, so that drift in the machine hits them all alike.
//
//   bench_screen_startup [OPTIONS] PROGRAM [RUNS]        medians over RUNS starts of each (21)
//   bench_screen_startup [OPTIONS] --frames DIR PROGRAM  one start of PROGRAM: every distinct
//                                                        frame on the screen from the map to
//                                                        fully painted, as PNG
//   bench_screen_startup --child bare|floor    one reference window (the starts above use it)
// OPTIONS: --wayland RRGGBB WxH  the windows go to a Wayland compositor (WAYLAND_DISPLAY
//                             names it) whose output, W x H at the X screen's top-left,
//                             shows that background where it shows no window
//          --previous PROGRAM an earlier build of the program, started in turn with the rest
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "reference_windows.h"
#include "screen_watch.h"
#include "splash_look.h"

extern char** environ;

namespace {

using bench::MonotonicNs;
namespace splash = bench::splash;

constexpr int64_t kPollNs = 250'000;
constexpr int64_t kGiveUpNs = 10'000'000'000;
constexpr int64_t kSettleNs = 150'000'000;

// What one reading of the screen shows where the window is.
struct Look {
  bool changed = false;        // anything differs from the screen before the start
  bool plainBack = false;      // the plain back colour shows at the window's edges
  bool gradientEdges = false;  // the first and last columns are the gradient's, top to bottom
  bool launchFace = false;
  bool allCaptions = false;  // ink in every caption
  bool Splash() const { return gradientEdges && launchFace && allCaptions; }
};

// The rectangles read each time, in window pixels: the first and last columns, the
// button, and the labels.
std::vector<QRect> Probes() {
  std::vector<QRect> rects{QRect(0, 0, 1, splash::kSize.height()),
                           QRect(splash::kSize.width() - 1, 0, 1, splash::kSize.height()), splash::kButton};
  for (const splash::Caption& caption : splash::kCaptions)
    if (!splash::kButton.contains(caption.rect)) rects.push_back(caption.rect);
  return rects;
}

bool All(const QImage& image, QColor color) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) != color) return false;
  return !image.isNull();
}

bool Any(const QImage& image, QColor color) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == color) return true;
  return false;
}

// Black text, antialiased or not, on any of the splash's colours.
bool Inked(const QImage& image, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb rgb = image.pixel(x, y);
      if (std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)}) < 0x60) return true;
    }
  return false;
}

Look LookAt(const std::vector<QImage>& now, const std::vector<QImage>& before) {
  Look look;
  for (size_t i = 0; i < before.size(); ++i) look.changed |= now[i] != before[i];
  const QImage &left = now[0], &right = now[1], &button = now[2];
  look.plainBack = Any(left, splash::kBackColor) || Any(right, splash::kBackColor);
  look.gradientEdges = All(left, splash::kGradientLeft) && All(right, splash::kGradientRight);
  const QPoint face = splash::kLaunchFacePoint - splash::kButton.topLeft();
  look.launchFace = !button.isNull() && button.pixelColor(face) == splash::kLaunchFace;
  look.allCaptions = true;
  size_t label = 3;
  for (const splash::Caption& caption : splash::kCaptions) {
    if (splash::kButton.contains(caption.rect))
      look.allCaptions &= Inked(button, caption.rect.translated(-splash::kButton.topLeft()));
    else
      look.allCaptions &= Inked(now[label], now[label].rect()), ++label;
  }
  return look;
}

std::string Describe(const Look& look) {
  if (!look.changed) return "nothing of the window yet";
  std::string text = look.gradientEdges ? "gradient" : look.plainBack ? "plain back colour" : "no gradient";
  text += look.launchFace ? ", red Launch! face" : ", no Launch! face";
  text += look.allCaptions ? ", every caption inked" : ", captions missing";
  return text;
}

enum class Subject { kProgram, kPrevious, kFloor, kBare };
const char* NameOf(Subject s) {
  switch (s) {
    case Subject::kProgram: return "talvor-launch";
    case Subject::kPrevious: return "previous build";
    case Subject::kFloor: return "floor window";
    case Subject::kBare: break;
  }
  return "bare Qt window";
}

// Where the windows go: an X server's window manager, or a Wayland compositor's output.
struct Screen {
  std::optional<QColor> waylandBackground;
  QRect output;  // the compositor's, on the X screen
  bool OnWayland() const { return waylandBackground.has_value(); }
};

struct Start {
  double mapMs = 0, firstMs = 0, paintedMs = 0;
  bool plainBackFrame = false;    // a frame with the plain back colour and no gradient
  bool captionlessFrame = false;  // a frame of the window without every caption
  bool lostAfterwards = false;    // fully painted, then not, while it was watched
};

class Starter {
 public:
  Starter(bench::ScreenWatch& watch, const Screen& screen, std::string program, std::string previous,
          std::string self)
      : watch_(watch),
        screen_(screen),
        program_(std::move(program)),
        previous_(std::move(previous)),
        self_(std::move(self)) {
    const QSize size = watch_.ScreenSize();
    origin_ =
        QPoint((size.width() - splash::kSize.width()) / 2, (size.height() - splash::kSize.height()) / 2);
    for (const QRect& r : Probes()) probes_.push_back(r.translated(origin_));
    empty_ = watch_.Read(probes_);
  }

  // One start; with `framesDir`, every distinct picture of the window saved there.
  std::optional<Start> Run(Subject subject, bool showErrors, const QString& framesDir = {}) {
    if (!AwaitEmptyScreen()) {
      std::fprintf(stderr, "bench_screen_startup: the screen never cleared after the last start\n");
      return std::nullopt;
    }
    watch_.ForgetMaps();
    found_.reset();
    const int64_t spawnNs = MonotonicNs();
    const pid_t pid = Spawn(subject, showErrors);
    if (pid <= 0) return std::nullopt;

    Start start;
    std::optional<int64_t> firstNs, paintedNs;
    QImage lastFrame;
    int frames = 0;
    // Once fully painted, the splash is watched a while longer: it must stay so.
    auto watching = [&](int64_t now) {
      return paintedNs ? subject != Subject::kBare && now - *paintedNs < kSettleNs
                       : now - spawnNs < kGiveUpNs;
    };
    for (int64_t now = spawnNs; watching(now);) {
      watch_.Wait(kPollNs);
      // Wherever the window manager or the compositor has put the window: until it is
      // mapped, nothing shows.
      const std::optional<QRect> window = Window();
      if (!window) continue;
      std::vector<QRect> probes;
      for (const QRect& r : Probes()) probes.push_back(r.translated(window->topLeft()));
      if (!framesDir.isEmpty()) probes.push_back(QRect(window->topLeft(), splash::kSize));
      std::vector<QImage> images = watch_.Read(probes);
      now = MonotonicNs();
      const Look look = LookAt(images, empty_);
      if (!framesDir.isEmpty() && images.back() != lastFrame) {
        lastFrame = images.back();
        const double ms = (now - spawnNs) / 1e6;
        const QString file = QString("%1/frame-%2.png").arg(framesDir).arg(++frames, 2, 10, QChar('0'));
        lastFrame.save(file);
        std::printf("  frame %2d at %7.2f ms, window at %d,%d: %s  (%s)\n", frames, ms, window->x(),
                    window->y(), Describe(look).c_str(), qPrintable(file));
      }
      if (!look.changed) continue;
      if (!firstNs) firstNs = now;
      const bool done = subject == Subject::kBare ? All(images[0], splash::kBackColor) : look.Splash();
      if (paintedNs) {
        start.lostAfterwards |= !done;
      } else if (done) {
        paintedNs = now;
      } else if (subject != Subject::kBare) {
        start.plainBackFrame |= look.plainBack && !look.gradientEdges;
        start.captionlessFrame |= !look.allCaptions;
      }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    const std::optional<int64_t> mapNs = screen_.OnWayland() ? firstNs : watch_.MappedAtNs();
    if (!mapNs || !firstNs || !paintedNs) {
      std::fprintf(stderr, "bench_screen_startup: %s: %s\n", NameOf(subject),
                   !mapNs     ? "no window mapped"
                   : !firstNs ? "nothing seen on the screen"
                              : "never fully painted");
      return std::nullopt;
    }
    start.mapMs = (*mapNs - spawnNs) / 1e6;
    start.firstMs = (*firstNs - spawnNs) / 1e6;
    start.paintedMs = (*paintedNs - spawnNs) / 1e6;
    if (!framesDir.isEmpty())
      std::printf("  %s at %.2f ms, first frame at %.2f ms, fully painted at %.2f ms\n",
                  screen_.OnWayland() ? "first seen" : "mapped", start.mapMs, start.firstMs, start.paintedMs);
    return start;
  }

 private:
  std::optional<QRect> Window() {
    if (!screen_.OnWayland()) return watch_.MappedGeometry();
    if (!found_) {
      found_ = watch_.FindOnBackground(screen_.output, *screen_.waylandBackground, splash::kSize);
    }
    return found_;
  }

  bool Empty() {
    return screen_.OnWayland() ? watch_.OnlyBackground(screen_.output, *screen_.waylandBackground)
                               : watch_.Read(probes_) == empty_;
  }

  bool AwaitEmptyScreen() {
    for (int i = 0; i < 2000; ++i) {
      if (Empty()) return true;
      watch_.Wait(1'000'000);
    }
    return false;
  }

  pid_t Spawn(Subject subject, bool showErrors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (!showErrors) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string& path = subject == Subject::kProgram    ? program_
                              : subject == Subject::kPrevious ? previous_
                                                              : self_;
    const char* mode = subject == Subject::kFloor ? "floor" : "bare";
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    if (subject == Subject::kFloor || subject == Subject::kBare)
      argv.insert(argv.end(), {const_cast<char*>("--child"), const_cast<char*>(mode)});
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
      std::fprintf(stderr, "bench_screen_startup: cannot start %s: %s\n", path.c_str(),
                   std::strerror(failed));
    return failed ? 0 : pid;
  }

  bench::ScreenWatch& watch_;
  const Screen screen_;
  std::string program_, previous_, self_;
  std::optional<QRect> found_;  // on Wayland: where the window showed
  QPoint origin_;
  std::vector<QRect> probes_;
  std::vector<QImage> empty_;  // the bare root there, one colour, so the same anywhere
};

std::string SelfPath() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "/proc/self/exe";
  path[length] = '\0';
  return path;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_screen_startup [--wayland RRGGBB WxH] [--previous PROGRAM] PROGRAM [RUNS]\n"
               "       bench_screen_startup [--wayland RRGGBB WxH] --frames DIR PROGRAM\n");
  return 2;
}

std::string Range(const std::vector<double>& values) {
  if (values.empty()) return "-";
  char text[64];
  std::snprintf(text, sizeof text, "%.2f-%.2f", *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end()));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0)
    return std::strcmp(argv[2], "floor") == 0 ? bench::RunFloorWindow() : bench::RunBareWindow();
  Screen screen;
  std::string previous;
  QString framesDir;
  std::vector<const char*> rest;
  for (int i = 1; i < argc; ++i) {
    const bool valued = i + 1 < argc;
    if (std::strcmp(argv[i], "--wayland") == 0 && i + 2 < argc) {
      const QColor background(QString("#") + argv[++i]);
      int width = 0, height = 0;
      if (!background.isValid() || std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 ||
          height <= 0)
        return Usage();
      screen.waylandBackground = background;
      screen.output = QRect(0, 0, width, height);
    } else if (std::strcmp(argv[i], "--previous") == 0 && valued) {
      previous = argv[++i];
    } else if (std::strcmp(argv[i], "--frames") == 0 && valued) {
      framesDir = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  if (framesDir.isEmpty() ? rest.empty() || rest.size() > 2 : rest.size() != 1 || !previous.empty())
    return Usage();
  auto watch = bench::ScreenWatch::Connect();
  if (!watch) {
    std::fprintf(stderr, "bench_screen_startup: no X server (is DISPLAY set?)\n");
    return 1;
  }
  const auto named = [](const char* variable) {
    const char* value = getenv(variable);
    return std::string(value ? value : "?");
  };
  const std::string where = screen.OnWayland() ? "the Wayland compositor " + named("WAYLAND_DISPLAY") +
                                                     " on the X server " + named("DISPLAY")
                                               : "the X server " + named("DISPLAY");
  Starter starter(*watch, screen, rest[0], previous, SelfPath());

  if (!framesDir.isEmpty()) {
    QDir().mkpath(framesDir);
    starter.Run(Subject::kProgram, true);  // warms the file cache
    std::printf("One start of %s, on %s:\n", rest[0], where.c_str());
    return starter.Run(Subject::kProgram, true, framesDir) ? 0 : 1;
  }

  std::vector<Subject> subjects{Subject::kProgram, Subject::kPrevious, Subject::kFloor, Subject::kBare};
  if (previous.empty()) subjects.erase(subjects.begin() + 1);
  const int runs = rest.size() == 2 ? std::max(1, std::atoi(rest[1])) : 21;
  // One start of each first, not counted: it warms the file cache and shows any error.
  for (Subject s : subjects)
    if (!starter.Run(s, true)) return 1;
  std::map<Subject, std::vector<Start>> starts;
  for (int run = 0; run < runs; ++run)
    for (Subject s : subjects)
      if (auto start = starter.Run(s, false)) starts[s].push_back(*start);

  auto values = [&](Subject s, double Start::*field) {
    std::vector<double> list;
    for (const Start& start : starts[s]) list.push_back(start.*field);
    return list;
  };
  auto median = [&](Subject s, double Start::*field) { return bench::Median(values(s, field)); };
  std::string counts;
  for (Subject s : subjects) counts += (counts.empty() ? "" : "/") + std::to_string(starts[s].size());
  std::printf("Start-up on %s, from exec, medians of %s starts (%s)\n", where.c_str(), counts.c_str(),
              previous.empty() ? "program/floor/bare" : "program/previous/floor/bare");
  std::printf("                     exec->%s   exec->first frame   exec->fully painted   (painted min-max)\n",
              screen.OnWayland() ? "seen" : "map ");
  for (Subject s : subjects)
    std::printf("  %-16s %9.2f ms %14.2f ms %17.2f ms       (%s)\n", NameOf(s), median(s, &Start::mapMs),
                median(s, &Start::firstMs), median(s, &Start::paintedMs),
                Range(values(s, &Start::paintedMs)).c_str());
  auto ratios = [&](const char* name, Subject a, Subject b) {
    // The ratio of the medians, and the range of the ratios of starts side by side.
    const std::vector<double> mine = values(a, &Start::paintedMs), theirs = values(b, &Start::paintedMs);
    std::vector<double> paired;
    for (size_t i = 0; i < std::min(mine.size(), theirs.size()); ++i) paired.push_back(mine[i] / theirs[i]);
    std::printf("  %-16s %9.2f x  %14.2f x  %17.2f x       (start by start %s, median %.2f)\n", name,
                median(a, &Start::mapMs) / median(b, &Start::mapMs),
                median(a, &Start::firstMs) / median(b, &Start::firstMs),
                median(a, &Start::paintedMs) / median(b, &Start::paintedMs), Range(paired).c_str(),
                bench::Median(paired));
  };
  ratios("program / bare", Subject::kProgram, Subject::kBare);
  if (!previous.empty()) {
    ratios("previous / bare", Subject::kPrevious, Subject::kBare);
    ratios("program/previous", Subject::kProgram, Subject::kPrevious);
  }
  ratios("floor / bare", Subject::kFloor, Subject::kBare);
  ratios("program / floor", Subject::kProgram, Subject::kFloor);
  for (Subject s : subjects) {
    if (s == Subject::kBare) continue;
    const auto& list = starts[s];
    const auto plain =
        std::count_if(list.begin(), list.end(), [](const Start& x) { return x.plainBackFrame; });
    const auto bare =
        std::count_if(list.begin(), list.end(), [](const Start& x) { return x.captionlessFrame; });
    const auto lost =
        std::count_if(list.begin(), list.end(), [](const Start& x) { return x.lostAfterwards; });
    std::printf(
        "  %s, of %zu starts: a frame of plain back colour before the splash in %ld, a frame lacking "
        "captions "
        "in %ld, the splash lost again within %lld ms of being whole in %ld\n",
        NameOf(s), list.size(), static_cast<long>(plain), static_cast<long>(bare),
        static_cast<long long>(kSettleNs / 1'000'000), static_cast<long>(lost));
  }
  return 0;
}
