// SPDX-License-Identifier: MIT
// The whole sequence on the real clock: the program starts, "Launch!" is pressed, and each
// of the 87 ticks (11 countdown, 76 ascent) is timed against its place on the nominal
// timeline, counted from the launch window's Load. The clock tells its tick observer of
// every tick just before the tick's handler runs; the program itself is left as it is.
// Once Exit has shown and painted, it is pressed, which ends the run.
//
//   bench_run [--busy]   with --busy every core is kept busy meanwhile
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "application.h"
#include "bench_support.h"
#include "busy_machine.h"
#include "control_access.h"
#include "dispatcher.h"
#include "form_runtime.h"
#include "form_widget.h"
#include "frm_splash.h"
#include "frm_talvor.h"
#include "program.h"
#include "program_state.h"
#include "real_clock.h"

namespace {

// The nominal timeline after Load, ms: countdown steps at 1 s, 2 s ... 11 s, then the
// ascent's ticks from the stage table, the last of which shows Exit.
std::vector<double> NominalMs() {
  std::vector<double> ms;
  for (int k = 1; k <= 11; ++k) ms.push_back(1000.0 * k);
  const double firstSteps[] = {500, 600, 1070, 1470, 1800, 2080};
  for (double t : firstSteps) ms.push_back(11000 + t);
  for (int n = 6; n <= 74; ++n) ms.push_back(11000 + 2280 + 100.0 * (n - 6));
  ms.push_back(11000 + 9180);
  return ms;
}
constexpr double kExitNominalMs = 20180;

struct Tick {
  bool countdown;
  int64_t atUs;
};

// Times when Exit is shown and when its first painting returns; then presses it.
class ExitWatch : public QObject {
 public:
  explicit ExitWatch(QWidget* button) : button_(button) { button->installEventFilter(this); }
  int64_t shownUs = 0, paintedUs = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != button_) return false;
    if (event->type() == QEvent::Show && !shownUs) shownUs = bench::SteadyUs();
    if (event->type() == QEvent::Paint && shownUs && !paintedUs) {
      static_cast<QObject*>(button_)->event(event);  // paint now, so the time is taken after it
      paintedUs = bench::SteadyUs();
      QMetaObject::invokeMethod(
          this, [this] { static_cast<QAbstractButton*>(button_)->click(); }, Qt::QueuedConnection);
      return true;
    }
    return false;
  }

 private:
  QWidget* button_;
};

// Notes when a window other than `known` is made: the first event Qt sends to its widget,
// from inside the window's construction (its Load runs next).
class WindowMadeWatch : public QObject {
 public:
  explicit WindowMadeWatch(const QWidget* known) : known_(known) { qApp->installEventFilter(this); }
  ~WindowMadeWatch() override { qApp->removeEventFilter(this); }
  int64_t madeUs = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent*) override {
    if (!madeUs && watched != known_ && dynamic_cast<forms::FormWidget*>(watched)) madeUs = bench::SteadyUs();
    return false;
  }

 private:
  const QWidget* known_;
};

}  // namespace

int main(int argc, char** argv) {
  std::optional<bench::BusyMachine> busy;
  if (bench::TakeBusyFlag(argc, argv)) busy.emplace();  // before any thread of Qt's exists
  bench::DefaultToOffscreen();
  auto app = bench::MakeApplication("talvor-launch");
  auto program = std::make_unique<forms::ProgramState>(std::make_unique<forms::RealClock>());
  forms::Clock& clock = program->Clock();

  std::vector<Tick> ticks;
  ticks.reserve(128);
  int64_t loadUs = 0;
  FrmTalvor* talvor = nullptr;
  std::unique_ptr<ExitWatch> exitWatch;
  clock.SetTickObserver([&](const forms::TimerClient& timer, forms::Micros, forms::Micros) {
    const int64_t now = bench::SteadyUs();
    ticks.push_back({talvor && &timer == forms::ControlAccess::ClientOf(talvor->tmrDown), now});
  });

  const double cpuBefore = bench::CpuSeconds();
  forms::StartProgram(*program, TheProgram());
  // Press "Launch!" once the splash is on screen, as a user would.
  QWidget* splash = forms::RuntimeOf(frmSplash()).Widget();
  for (int i = 0; i < 1000 && !(splash->windowHandle() && splash->windowHandle()->isExposed()); ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::processEvents();
  {
    const WindowMadeWatch made(splash);  // the launch window, made inside the click
    static_cast<QAbstractButton*>(forms::WidgetOf(frmSplash().cmdLaunch))->click();
    loadUs = made.madeUs;
  }
  talvor = &frmTalvor();
  exitWatch = std::make_unique<ExitWatch>(forms::WidgetOf(talvor->cmdExit));
  QTimer::singleShot(60'000, [] { QCoreApplication::exit(2); });  // a run that never ends
  const int status = app->exec();
  const double cpuRun = bench::CpuSeconds() - cpuBefore;
  const double exitShown = exitWatch && exitWatch->shownUs ? (exitWatch->shownUs - loadUs) / 1000.0 : NAN;
  const double exitPainted =
      exitWatch && exitWatch->paintedUs ? (exitWatch->paintedUs - loadUs) / 1000.0 : NAN;
  exitWatch.reset();
  program.reset();  // the windows and the clock go before the application does

  const std::vector<double> nominal = NominalMs();
  std::printf("Whole run on the real clock (platform %s%s); times in ms after frmTalvor's Load\n",
              bench::PlatformName(), busy ? ", every core busy" : "");
  std::printf("  tick          nominal      actual   deviation\n");
  double worst = 0;
  int overOneMs = 0, overHalfMs = 0, countdown = 0, ascent = 0;
  for (size_t i = 0; i < ticks.size(); ++i) {
    const Tick& t = ticks[i];
    const int step = t.countdown ? ++countdown : ascent++;  // countdown k = 1..11, ascent n = 0..75
    const double actual = (t.atUs - loadUs) / 1000.0;
    const double expected = i < nominal.size() ? nominal[i] : NAN;
    const double deviation = actual - expected;
    worst = std::max(worst, std::abs(deviation));
    overOneMs += std::abs(deviation) > 1.0;
    overHalfMs += std::abs(deviation) > 0.5;
    std::printf("  %-9s %2d %10.0f %11.3f %+10.3f\n", t.countdown ? "countdown" : "ascent", step, expected,
                actual, deviation);
  }
  std::printf("  ticks: %d countdown + %d ascent = %zu (nominal 11 + 76 = 87)%s\n", countdown, ascent,
              ticks.size(), status == 0 ? "" : "; the run did not end through Exit");
  std::printf(
      "  max |deviation|: %.3f ms; ticks more than 0.5 ms off: %d, more than 1 ms: %d   (goal: none)\n",
      worst, overHalfMs, overOneMs);
  std::printf("  Exit shown at %.3f ms (nominal %.0f, %+.3f ms), painted at %.3f ms   (goal: within 1 ms)\n",
              exitShown, kExitNominalMs, exitShown - kExitNominalMs, exitPainted);
  std::printf("  CPU time, user + sys, start-up window to exit: %.3f s   (goal: under 0.2 s)\n", cpuRun);
  std::printf("  CPU time of the whole process: %.3f s\n", bench::CpuSeconds());
  return 0;
}
