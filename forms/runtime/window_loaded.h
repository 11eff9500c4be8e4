// SPDX-License-Identifier: MIT
// Whether a window class's instance exists in the program that stands, without creating
// it: what a test or a tool looks at. A window's code reaches a window by using it.
#pragma once

#include <typeinfo>

#include "window_instance.h"

namespace forms {

template <typename F>
bool IsLoaded() {
  return detail::FindForm(typeid(F)) != nullptr;
}

}  // namespace forms
