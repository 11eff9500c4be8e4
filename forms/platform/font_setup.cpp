// SPDX-License-Identifier: MIT
#include "font_setup.h"

#include <QFontDatabase>
#include <QStringList>

namespace forms {

// Lists Qt's font families on a thread that the destructor waits for.
FontSetUp::FontSetUp() : thread_([] { QFontDatabase::families(); }) {}

FontSetUp::~FontSetUp() { thread_.join(); }

}  // namespace forms
