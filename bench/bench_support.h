// SPDX-License-Identifier: MIT
// What the benchmarks share: the monotonic time, a QApplication on the platform the
// environment names, and a few statistics.
#pragma once

#include <QApplication>
#include <cstdint>
#include <memory>
#include <vector>

namespace bench {

// CLOCK_MONOTONIC, the clock std::chrono::steady_clock reads on Linux.
int64_t MonotonicNs();
// std::chrono::steady_clock in microseconds: the wall time the timer figures are taken in.
int64_t SteadyUs();

// The offscreen platform unless QT_QPA_PLATFORM names another one.
void DefaultToOffscreen();
const char* PlatformName();

// A QApplication given only a name, as the program's own entry does.
std::unique_ptr<QApplication> MakeApplication(const char* name);

double Median(std::vector<double> values);
// Nearest rank: the smallest value with at least p percent of the values at or below it.
double Percentile(std::vector<double> values, double p);
double Mean(const std::vector<double>& values);

// VmHWM from /proc/self/status, in KiB; -1 if it cannot be read.
long PeakResidentKiB();
// User plus system time of this process so far.
double CpuSeconds();

}  // namespace bench
