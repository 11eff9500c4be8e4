// SPDX-License-Identifier: MIT
#include "font_setup.h"

#include <QFontDatabase>
#include <QStringList>
#include <system_error>

#include "font_configuration.h"

namespace forms {

FontSetUp::FontSetUp(std::function<void()> then) {
  const auto fill = [then = std::move(then)] {
    UseProgramFontConfiguration();
    QFontDatabase::families();
    if (then) then();
  };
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
