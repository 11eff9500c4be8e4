// SPDX-License-Identifier: MIT
// Preloaded into the program by the end-to-end test (LD_PRELOAD), so that the test reads
// the program's own clock: every wake-up the real clock arms on its timer descriptor is
// written to the file named by TALVOR_CLOCK_LOG as "NOW DUE", both in microseconds on the
// monotonic clock (which the test's probe reads too), DUE 0 where the clock disarms it.
// The clock arms the next tick's due time as soon as the ticks due have run, so each line
// tells when a tick ran (NOW) and when the next one is due; the first line comes from
// Load itself. Then the call goes on to the C library's timerfd_settime, unchanged.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long Micros(const timespec& t) { return t.tv_sec * 1000000LL + t.tv_nsec / 1000; }

int LogFile() {
  static const int fd = [] {
    const char* path = std::getenv("TALVOR_CLOCK_LOG");
    return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
  }();
  return fd;
}

}  // namespace

extern "C" int timerfd_settime(int fd, int flags, const itimerspec* value, itimerspec* old) {
  using Real = int (*)(int, int, const itimerspec*, itimerspec*);
  static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "timerfd_settime"));
  if (value && (flags & TFD_TIMER_ABSTIME) && LogFile() >= 0) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%lld %lld\n", Micros(now), Micros(value->it_value));
    if (length > 0 && write(LogFile(), line, static_cast<size_t>(length)) < 0) {
      // The test finds the line missing; the program goes on as it would.
    }
  }
  return real ? real(fd, flags, value, old) : -1;
}
