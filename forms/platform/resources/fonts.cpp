// SPDX-License-Identifier: MIT
#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <cmath>

namespace forms {

// Stored Windows font names are mapped onto free families by one table, built on first use. Fonts
// made here keep the stored name, so the free families are tried only once the substitutions are
// installed in Qt.
const std::vector<FontMapping>& FontMappings() {
  static const std::vector<FontMapping> mappings = {
      {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
      {"Tahoma", {"Liberation Sans", "DejaVu Sans"}},
      {"MS Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
  };
  return mappings;
}

void InstallFontSubstitutions() {
  for (const FontMapping& m : FontMappings()) QFont::insertSubstitutions(m.stored, m.free);
}

QFont ToQFont(const FontSpec& stored) {
  QFont font(QString::fromStdString(stored.name));
  // 8.25 pt gives 8.25 * 96 / 72 = 11 pixels; Qt refuses sizes below 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(stored.sizePt * 96.0 / 72.0))));
  font.setWeight(stored.bold ? QFont::Bold : QFont::Normal);
  font.setItalic(stored.italic);
  font.setUnderline(stored.underline);
  font.setStrikeOut(stored.strikethrough);
  return font;
}

FontSpec DefaultFont() { return FontSpec{.name = "MS Sans Serif", .sizePt = 8.25}; }

}  // namespace forms
