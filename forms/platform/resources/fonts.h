// SPDX-License-Identifier: MIT
// The stored fonts are Windows fonts; they are mapped once onto metric-compatible free
// fonts. Sizes are points at 96 dpi, so 12 pt is 16 logical pixels on any screen.
#pragma once

#include <QFont>
#include <QStringList>
#include <vector>

#include "layout.h"

namespace forms {

struct FontMapping {
  QString stored;
  QStringList free;  // in the order they are tried
};
const std::vector<FontMapping>& FontMappings();

void InstallFontSubstitutions();

QFont ToQFont(const FontSpec& stored);
// The font a window or control has when its layout stores none.
FontSpec DefaultFont();

}  // namespace forms
