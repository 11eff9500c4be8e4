// SPDX-License-Identifier: MIT
// Names for parameterised cases: gtest allows letters, digits and underscores only, and a
// name must read the same in every listing (never a raw dump of the parameter's bytes).
#pragma once

#include <cctype>
#include <string>

// "-32768.5 overflows" becomes "minus32768_5_overflows".
inline std::string CaseName(const std::string& text) {
  std::string name;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (c == '-')
      name += "minus";
    else if (c != '+' && (name.empty() || name.back() != '_'))
      name += '_';
  }
  if (!name.empty() && name.back() == '_') name.pop_back();
  return name;
}
