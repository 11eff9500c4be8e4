// SPDX-License-Identifier: MIT
// One painting of the splash gradient at the design size (429x255 pixels, 6435 lines),
// the program started as usual with the manual clock.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "application.h"
#include "bench_support.h"
#include "dispatcher.h"
#include "form_runtime.h"
#include "frm_splash.h"
#include "manual_clock.h"
#include "program.h"
#include "program_state.h"
#include "registry.h"

namespace {

void Label(benchmark::State& state) {
  const QSize size = forms::RuntimeOf(frmSplash()).Surface().size();
  state.SetLabel(std::to_string(size.width()) + "x" + std::to_string(size.height()) + " px");
}

// As the program paints it, from its Resize or Click handler: inside the dispatcher,
// which hands the window the area to show again once the handler is done.
void BM_PaintGradient(benchmark::State& state) {
  FrmSplash& splash = frmSplash();
  forms::Dispatcher& events = forms::RuntimeOf(splash).Program().Events();
  for (auto _ : state) events.Dispatch("frmSplash.Click", [&] { splash.PaintGradient(); });
  Label(state);
}
BENCHMARK(BM_PaintGradient)->Unit(benchmark::kMicrosecond);

// Called outside any handler, where each line hands its own area to the window at once.
void BM_PaintGradientOutsideHandler(benchmark::State& state) {
  FrmSplash& splash = frmSplash();
  for (auto _ : state) splash.PaintGradient();
  Label(state);
}
BENCHMARK(BM_PaintGradientOutsideHandler)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  bench::DefaultToOffscreen();
  benchmark::Initialize(&argc, argv);
  auto app = bench::MakeApplication("talvor-launch");
  auto program = std::make_unique<forms::ProgramState>(std::make_unique<forms::ManualClock>());
  forms::StartProgram(*program, TheProgram());
  std::printf("Splash gradient, one painting (platform %s; goal: under 1 ms = 1000 us)\n",
              bench::PlatformName());
  std::fflush(stdout);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  program.reset();  // the windows and the clock go before the application does
  return 0;
}
