// SPDX-License-Identifier: MIT
#include "bench_support.h"

#include "application.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace bench {

// Gives the benchmarks their clock readings, process resource figures, Qt platform choice and
// summary statistics. The functions share no variables, but the platform choice travels through
// the QT_QPA_PLATFORM environment variable: DefaultToOffscreen has to run before MakeApplication,
// because Qt reads the variable while the application is constructed. The statistics return NAN
// for an empty sample.
int64_t MonotonicNs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Widened before the multiplication, so that the product is 64-bit even where time_t is
  // narrower.
  return int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

int64_t SteadyUs() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void DefaultToOffscreen() {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

const char* PlatformName() {
  const char* name = std::getenv("QT_QPA_PLATFORM");
  return name ? name : "default";
}

std::unique_ptr<QApplication> MakeApplication(const char* name) { return forms::MakeApplication(name); }

double Median(std::vector<double> values) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // An even count averages the two middle values: 1, 2, 3, 10 gives (2 + 3) / 2 = 2.5.
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return NAN;
  std::sort(values.begin(), values.end());
  const auto rank = static_cast<size_t>(std::ceil(p / 100 * values.size()));
  // Ranks count from 1: p = 50 of 5 values gives ceil(2.5) = 3, index 2. For p = 0 the rank is 0,
  // and without the clamp the index would wrap around.
  return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

double Mean(const std::vector<double>& values) {
  if (values.empty()) return NAN;
  return std::accumulate(values.begin(), values.end(), 0.0) / values.size();
}

long PeakResidentKiB() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return -1;
  // Stays -1 when the file opens but holds no VmHWM line.
  long kib = -1;
  char line[256];
  while (std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
  std::fclose(status);
  return kib;
}

double CpuSeconds() {
  rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace bench
