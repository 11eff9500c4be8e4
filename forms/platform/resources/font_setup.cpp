// SPDX-License-Identifier: MIT
#include "font_setup.h"

#include <QFontDatabase>
#include <QStringList>
#include <system_error>

namespace forms {

FontSetUp::FontSetUp() {
  const auto fill = [] { QFontDatabase::families(); };
  try {
    thread_ = std::thread(fill);
  } catch (const std::system_error&) {
    fill();  // no thread to be had (a limit on memory or on threads): the same work, here
  }
}

FontSetUp::~FontSetUp() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace forms
