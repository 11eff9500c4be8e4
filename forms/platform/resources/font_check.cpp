// SPDX-License-Identifier: MIT
#include "font_check.h"

#include <sys/resource.h>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QStringList>
#include <optional>

#include "fonts.h"
#include "user_line.h"

namespace forms {

namespace {

// How close to its limit the address space came, at its peak, when something failed for
// want of it: the largest request that fails at the limit is a thread's stack, 8 MB.
constexpr qint64 kNearLimitKb = 16 * 1024;

// The address-space limit (ulimit -v) in KB when the process has come within reach of it:
// whatever failed to load may have failed for that.
std::optional<qint64> ReachedAddressLimitKb() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return {};
  const QByteArray text = status.readAll();
  const qsizetype at = text.indexOf("VmPeak:");
  if (at < 0) return {};
  const qint64 peakKb =
      text.mid(at + 7, text.indexOf('\n', at) - at - 7).trimmed().split(' ').front().toLongLong();
  const auto limitKb = static_cast<qint64>(limit.rlim_cur / 1024);
  if (peakKb + kNearLimitKb < limitKb) return {};
  return limitKb;
}

}  // namespace

void WarnOfMissingFonts() {
  QStringList fellBack, wanted;
  for (const auto& [family, substitutes] : FontMappings()) {
    const QString got = QFontInfo(QFont(family)).family();
    if (got.compare(family, Qt::CaseInsensitive) == 0 || substitutes.contains(got, Qt::CaseInsensitive))
      continue;
    fellBack << family + QStringLiteral(" fell back to ") +
                    (got.isEmpty() ? QStringLiteral("no font at all") : u'"' + got + u'"');
    for (const QString& s : substitutes)
      if (!wanted.contains(s)) wanted << s;
  }
  if (fellBack.isEmpty()) return;
  if (const auto limitKb = ReachedAddressLimitKb())
    TellUser(QStringLiteral("fonts could not be loaded, the address space ran out at its limit of %1 KB "
                            "(ulimit -v): ")
                 .arg(*limitKb) +
             fellBack.join(QStringLiteral(", ")));
  else
    TellUser(QStringLiteral("fonts missing, text may not show as it should: ") +
             fellBack.join(QStringLiteral(", ")) + QStringLiteral(" (wanted: ") +
             wanted.join(QStringLiteral(", ")) + u')');
}

}  // namespace forms
