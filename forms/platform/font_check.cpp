// SPDX-License-Identifier: MIT
#include "font_check.h"

#include <QFont>
#include <QFontInfo>
#include <QStringList>

#include "fonts.h"
#include "user_line.h"

namespace forms {

// Compares each mapped font family with the one Qt resolves it to, and tells the user in a single
// message about those that end up as neither themselves nor a listed substitute.
void WarnOfMissingFonts() {
  QStringList fellBack, wanted;
  for (const auto& [family, substitutes] : FontMappings()) {
    const QString got = QFontInfo(QFont(family)).family();
    if (got.compare(family, Qt::CaseInsensitive) == 0 || substitutes.contains(got, Qt::CaseInsensitive))
      continue;
    fellBack << family + QStringLiteral(" fell back to ") +
                    (got.isEmpty() ? QStringLiteral("no font at all") : u'"' + got + u'"');
    // Families may share substitutes, so each name is kept once, in the order first met.
    for (const QString& s : substitutes)
      if (!wanted.contains(s)) wanted << s;
  }
  if (!fellBack.isEmpty())
    TellUser(QStringLiteral("fonts missing, text may not show as it should: ") +
             fellBack.join(QStringLiteral(", ")) + QStringLiteral(" (wanted: ") +
             wanted.join(QStringLiteral(", ")) + u')');
}

}  // namespace forms
