// SPDX-License-Identifier: MIT
// The stored fonts are Windows fonts; they are mapped once onto metric-compatible free
// fonts. Sizes are points at 96 dpi, so 12 pt is 16 logical pixels on any screen.
#pragma once

#include <QFont>
#include <QStringList>
#include <thread>
#include <vector>

#include "layout.h"

namespace forms {

struct FontMapping {
  QString stored;
  QStringList free;  // in the order they are tried
};
const std::vector<FontMapping>& FontMappings();

void InstallFontSubstitutions();

// Fills Qt's font database on a thread of its own while the first window is made and the
// window system maps it: fontconfig reads its configuration and caches and every installed
// font is registered, so the first text painted finds that done. Qt's font database may be
// filled from any thread; whoever needs it meanwhile waits for it. (The fonts themselves
// are opened where they are drawn: Qt keeps them for each thread apart.) Joins the thread
// when it goes.
class FontSetUp {
 public:
  FontSetUp();
  ~FontSetUp();
  FontSetUp(const FontSetUp&) = delete;
  FontSetUp& operator=(const FontSetUp&) = delete;

 private:
  std::thread thread_;
};

QFont ToQFont(const FontSpec& stored);
// The font a window or control has when its layout stores none.
FontSpec DefaultFont();

}  // namespace forms
