// SPDX-License-Identifier: MIT
// The real clock's lateness: a small window with one 100 ms Timer, 100 ticks through the
// QApplication event loop, each tick's wall time (steady_clock) against its nominal due
// time on the timer's own timeline.
//
//   bench_timer [--busy] [INTERVAL_MS [TICKS]]   (100 ms, 100 ticks); with --busy every
//                                                core is kept busy meanwhile
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench_support.h"
#include "busy_machine.h"
#include "control_access.h"
#include "form.h"
#include "layout.h"
#include "program_state.h"
#include "real_clock.h"

int main(int argc, char** argv) {
  std::optional<bench::BusyMachine> busy;
  if (bench::TakeBusyFlag(argc, argv)) busy.emplace();  // before any thread of Qt's exists
  const int intervalMs = argc > 1 ? std::clamp(std::atoi(argv[1]), 1, 65535) : 100;
  const size_t tickCount = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
  bench::DefaultToOffscreen();
  auto app = bench::MakeApplication("talvor-launch");
  forms::ProgramState program(std::make_unique<forms::RealClock>());
  forms::Clock& clock = program.Clock();

  const forms::FormLayout layout{
      .name = "frmTick",
      .clientWidth = 1500,
      .clientHeight = 1500,
      .controls =
          {{.kind = forms::ControlKind::Timer, .name = "tmrTick", .enabled = false, .interval = intervalMs}},
  };
  forms::Form form(layout);
  auto& timer = form.ControlNamed<forms::Timer>("tmrTick");
  std::vector<int64_t> ticks;
  ticks.reserve(tickCount);
  timer.OnTimer([&] {
    ticks.push_back(bench::SteadyUs());
    if (ticks.size() == tickCount) {
      timer.Enabled(false);
      QCoreApplication::quit();
    }
  });

  // The clock's timeline and steady_clock's differ by a constant: read it once, then
  // the first due time and every one after it are known on steady_clock's timeline.
  const int64_t offsetUs = bench::SteadyUs() - clock.Now();
  timer.Enabled(true);
  const int64_t firstDueUs = *forms::ControlAccess::NextTickAt(timer) + offsetUs;
  app->exec();

  std::vector<double> lateMs;
  for (size_t i = 0; i < ticks.size(); ++i)
    lateMs.push_back((ticks[i] - (firstDueUs + static_cast<int64_t>(i) * intervalMs * 1000)) / 1000.0);
  int overOneMs = 0, overHalfMs = 0;
  double maxMs = lateMs.empty() ? 0 : lateMs.front(), minMs = maxMs;
  for (double ms : lateMs) {
    overOneMs += ms > 1.0;
    overHalfMs += ms > 0.5;
    maxMs = std::max(maxMs, ms);
    minMs = std::min(minMs, ms);
  }
  std::printf("Real clock, %zu ticks of a %d ms Timer (platform %s%s): lateness against the due time\n",
              lateMs.size(), intervalMs, bench::PlatformName(), busy ? ", every core busy" : "");
  std::printf("  max   %8.3f ms\n", maxMs);
  std::printf("  mean  %8.3f ms\n", bench::Mean(lateMs));
  std::printf("  p99   %8.3f ms\n", bench::Percentile(lateMs, 99));
  std::printf("  min   %8.3f ms\n", minMs);
  std::printf("  ticks more than 0.5 ms late: %d, more than 1 ms: %d   (goal: none)\n", overHalfMs,
              overOneMs);
  return 0;
}
