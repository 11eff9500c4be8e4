/*
 * Turns stored font descriptions into Qt fonts and registers the free families Qt tries when a
 * Windows font is not installed.
 */
#include "fonts.h"

#include <cmath>

namespace forms {

void InstallFontSubstitutions() {
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
  QFont::insertSubstitutions("Tahoma", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "DejaVu Sans"});
}

QFont ToQFont(const FontSpec& spec) {
  QFont font(QString::fromStdString(spec.name));
  // 8.25 pt gives 11 pixels and 12 pt gives 16; at least 1, because Qt refuses a pixel size of 0.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(spec.sizePt * 96.0 / 72.0))));
  font.setWeight(spec.bold ? QFont::Bold : QFont::Normal);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikethrough);
  return font;
}

FontSpec DefaultFont() { return FontSpec{.name = "MS Sans Serif", .sizePt = 8.25}; }

}  // namespace forms
