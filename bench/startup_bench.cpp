// SPDX-License-Identifier: MIT
// Start-up: from the start of the process to the first painted splash window, against a
// bare Qt window of the same size (frameless, filled with one colour), and against one
// that also draws the splash's captions (so that loading fonts is on both sides); and the peak
// memory then. Every start is a fresh process: this program runs itself again in a child
// mode, handing over the monotonic time taken just before the spawn, and the child
// reports once the first frame of its window has been painted. All run on the platform the
// environment names, never offscreen by default: the program shows its windows on X11 or
// Wayland only.
//
//   bench_startup [RUNS]                   the figures: medians over RUNS starts each (15)
//   bench_startup --child program|bare|text NS  one start, reported on standard output
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench_support.h"
#include "dispatcher.h"
#include "form.h"
#include "form_runtime.h"
#include "frm_splash.h"
#include "program.h"
#include "window_loaded.h"

extern char** environ;

namespace {

constexpr int kSplashWidth = 429, kSplashHeight = 255;

// Watches the first frame of one window, through the application's events: its own
// paintEvent and those of the widgets in it, each timed once the painting has returned. On
// the next turn of the event loop the frame is complete: the child prints the time of the
// last painting and its peak memory, and ends.
class FirstFrame : public QObject {
 public:
  // `isWindow` tells the watched window's widget; `ready` when a frame is the one that
  // counts (for the splash: once it shows the gradient, which its first Resize paints).
  explicit FirstFrame(
      std::function<bool(const QWidget& window)> isWindow, std::function<bool()> ready = [] { return true; })
      : isWindow_(std::move(isWindow)), ready_(std::move(ready)) {
    qApp->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || reported_ || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!isWindow_(*widget->window()) || !ready_()) return false;
    static_cast<QObject*>(widget)->event(event);  // paint now, so the time is taken after it
    paintedNs_ = bench::MonotonicNs();
    if (!scheduled_) {
      scheduled_ = true;
      QMetaObject::invokeMethod(
          this, [this] { Report(); }, Qt::QueuedConnection);
    }
    return true;
  }

 private:
  void Report() {
    reported_ = true;
    std::printf("painted_ns=%lld hwm_kib=%ld\n", static_cast<long long>(paintedNs_),
                bench::PeakResidentKiB());
    std::fflush(stdout);
    std::_Exit(0);
  }

  std::function<bool(const QWidget&)> isWindow_;
  std::function<bool()> ready_;
  bool scheduled_ = false, reported_ = false;
  int64_t paintedNs_ = 0;
};

class BareWindow : public QWidget {
 public:
  explicit BareWindow(bool withText) : withText_(withText) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 192));
    if (!withText_) return;
    // The splash's captions in its fonts: how much of a start goes to loading fonts.
    QFont font("Liberation Sans");
    font.setPixelSize(24);
    p.setFont(font);
    p.drawText(130, 110, "Arlen Vostrick");
    font.setPixelSize(16);
    p.setFont(font);
    p.drawText(130, 140, "QVAN 2730: Section 601");
    font.setBold(true);
    p.setFont(font);
    p.drawText(330, 230, "Launch!");
  }

 private:
  bool withText_;
};

int RunChild(const std::string& mode) {
  if (mode == "program") {
    // The program's own entry, watched from the moment its application stands.
    qAddPreRoutine([] {
      new FirstFrame(
          [](const QWidget& window) {
            return forms::IsLoaded<FrmSplash>() && &window == forms::RuntimeOf(frmSplash()).Widget();
          },
          [] { return forms::RuntimeOf(frmSplash()).Surface().pixelColor(0, 0) == QColor(20, 20, 90); });
    });
    forms::Run(TheProgram());
  }
  auto app = bench::MakeApplication("talvor-launch");
  BareWindow window(mode == "text");
  window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  window.setFixedSize(kSplashWidth, kSplashHeight);
  FirstFrame watch([&window](const QWidget& shown) { return &shown == &window; });
  window.show();
  return app->exec();
}

struct Start {
  double ms;    // spawn to the first painted frame
  long hwmKiB;  // peak resident memory then
};

std::optional<Start> StartChild(const char* self, const char* mode, bool showErrors) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  if (!showErrors) posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  char spawnText[32];
  const int64_t spawnNs = bench::MonotonicNs();
  std::snprintf(spawnText, sizeof spawnText, "%lld", static_cast<long long>(spawnNs));
  char* argv[] = {const_cast<char*>(self), const_cast<char*>("--child"), const_cast<char*>(mode), spawnText,
                  nullptr};
  pid_t pid;
  const int spawned = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return std::nullopt;
  }
  std::string output;
  char buffer[256];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);

  long long paintedNs = 0;
  long hwm = 0;
  if (std::sscanf(output.c_str(), "painted_ns=%lld hwm_kib=%ld", &paintedNs, &hwm) != 2) return std::nullopt;
  return Start{(paintedNs - spawnNs) / 1e6, hwm};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) return RunChild(argv[2]);

  const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 15;
  const char* self = "/proc/self/exe";
  char selfPath[4096];
  const ssize_t length = readlink(self, selfPath, sizeof selfPath - 1);
  if (length > 0) selfPath[length] = '\0', self = selfPath;

  const char* modes[] = {"program", "bare", "text"};
  constexpr int kModes = 3;
  std::vector<double> ms[kModes], mib[kModes];
  // One start of each first, not counted: it warms the file cache and shows any error.
  for (int m = 0; m < kModes; ++m)
    if (!StartChild(self, modes[m], true)) {
      std::fprintf(stderr, "bench_startup: the %s child reported nothing\n", modes[m]);
      return 1;
    }
  for (int run = 0; run < runs; ++run)
    for (int m = 0; m < kModes; ++m)  // alternating, so that drift in the machine hits both alike
      if (auto start = StartChild(self, modes[m], false)) {
        ms[m].push_back(start->ms);
        mib[m].push_back(start->hwmKiB / 1024.0);
      }

  auto minOf = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
  auto maxOf = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
  if (ms[0].empty() || ms[1].empty() || ms[2].empty()) {
    std::fprintf(stderr, "bench_startup: no start reported\n");
    return 1;
  }
  const double programMs = bench::Median(ms[0]), bareMs = bench::Median(ms[1]);
  const double programMiB = bench::Median(mib[0]), bareMiB = bench::Median(mib[1]);
  std::printf("Start-up, process start to the first painted window (platform %s, median of %zu/%zu starts)\n",
              bench::PlatformName(), ms[0].size(), ms[1].size());
  std::printf("  talvor-launch splash  %8.2f ms   (min %.2f, max %.2f)\n", programMs, minOf(ms[0]),
              maxOf(ms[0]));
  std::printf("  bare Qt window        %8.2f ms   (min %.2f, max %.2f)\n", bareMs, minOf(ms[1]),
              maxOf(ms[1]));
  std::printf("  ratio                 %8.2f x    (goal: within 1.2x)\n", programMs / bareMs);
  const double textMs = bench::Median(ms[2]);
  std::printf("  bare window with text %8.2f ms   (the same captions: fonts loaded)\n", textMs);
  std::printf("  ratio to that         %8.2f x\n", programMs / textMs);
  std::printf("Peak memory at the first paint (VmHWM, median)\n");
  std::printf("  talvor-launch splash  %8.2f MiB\n", programMiB);
  std::printf("  bare Qt window        %8.2f MiB\n", bareMiB);
  std::printf("  difference            %8.2f MiB  (goal: within 10 MiB)\n", programMiB - bareMiB);
  return 0;
}
