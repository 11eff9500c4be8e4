// SPDX-License-Identifier: MIT
#include "start_limits.h"

#include <malloc.h>
#include <sys/resource.h>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "user_line.h"

namespace forms {

namespace {

// Qt, its event loop and the display connection hold about ten descriptors, and plugins,
// fonts and pictures open more for a moment; below this, pictures and plugins fail to
// load one by one, and with a few less GLib aborts on its first pipe.
constexpr rlim_t kDescriptorsNeeded = 32;
constexpr rlim_t kDescriptorsWanted = 256;

// The address space (ulimit -v) a whole run takes at its peak (VmPeak) when every thread
// allocates from one malloc arena: about 115 MB on X11, 139 MB at a scale of 2, 126 MB on
// Wayland. A margin for more fonts, a theme and an input method comes on top. Below the
// peak, fontconfig fails while it reads its configuration (text in boxes, or a crash
// inside it), Qt cannot start its threads, and the X server's shared images cannot be
// mapped (a line for every frame).
constexpr rlim_t kAddressSpaceNeededKb = 180000;

// Scale factors a window can be drawn at: below, the windows shrink to nothing; above,
// their surfaces outgrow what a window system will map.
constexpr double kLowestScale = 0.25;
constexpr double kHighestScale = 8;

bool CheckDescriptors() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
      limit.rlim_cur >= kDescriptorsNeeded)
    return true;
  // A low soft limit is raised as far as the hard limit lets it.
  rlimit raised = limit;
  raised.rlim_cur =
      limit.rlim_max == RLIM_INFINITY ? kDescriptorsWanted : std::min(limit.rlim_max, kDescriptorsWanted);
  if (raised.rlim_cur >= kDescriptorsNeeded && setrlimit(RLIMIT_NOFILE, &raised) == 0) return true;
  TellUser(
      QStringLiteral("cannot start: only %1 file descriptors are allowed (ulimit -n); it needs %2")
          .arg(limit.rlim_max == RLIM_INFINITY ? limit.rlim_cur : std::max(limit.rlim_cur, limit.rlim_max))
          .arg(kDescriptorsNeeded));
  return false;
}

bool CheckAddressSpace() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
  // A low soft limit is raised as far as the hard limit lets it.
  if (limit.rlim_cur < limit.rlim_max) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_AS, &raised) == 0) limit = raised;
  }
  if (limit.rlim_cur == RLIM_INFINITY) return true;
  if (limit.rlim_cur / 1024 < kAddressSpaceNeededKb) {
    TellUser(
        QStringLiteral("cannot start: only %1 KB of address space are allowed (ulimit -v); it needs %2 KB")
            .arg(limit.rlim_cur / 1024)
            .arg(kAddressSpaceNeededKb));
    return false;
  }
  // Each thread's own malloc arena reserves 64 MB of address space at once: under a limit,
  // every thread allocates from the one arena instead.
  mallopt(M_ARENA_MAX, 1);
  return true;
}

bool SoundScale(const QString& text) {
  bool ok = false;
  const double factor = text.trimmed().toDouble(&ok);
  return ok && std::isfinite(factor) && factor >= kLowestScale && factor <= kHighestScale;
}

// QT_SCALE_FACTOR is one factor; QT_SCREEN_SCALE_FACTORS a list, each "factor" or
// "screen=factor", split by ';'.
void CheckScale(const char* variable, bool list) {
  const QString value = qEnvironmentVariable(variable);
  if (value.isEmpty()) return;
  const QStringList factors = list ? value.split(u';', Qt::SkipEmptyParts) : QStringList{value};
  const bool sound = std::all_of(factors.begin(), factors.end(), [](const QString& f) {
    return SoundScale(f.contains(u'=') ? f.section(u'=', -1) : f);
  });
  if (sound) return;
  TellUser(QStringLiteral(
               "ignoring %1=%2: a scale factor is a number from %3 to %4; drawing at the screen's own scale")
               .arg(QString::fromLatin1(variable), value)
               .arg(kLowestScale)
               .arg(kHighestScale));
  qunsetenv(variable);
}

}  // namespace

bool CheckStartEnvironment() {
  if (!CheckDescriptors() || !CheckAddressSpace()) return false;
  CheckScale("QT_SCALE_FACTOR", false);
  CheckScale("QT_SCREEN_SCALE_FACTORS", true);
  return true;
}

}  // namespace forms
