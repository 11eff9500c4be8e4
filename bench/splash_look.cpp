// SPDX-License-Identifier: MIT
#include "splash_look.h"

#include <cmath>

namespace bench::splash {

QColor GradientColumn(int x) {
  constexpr double kWidthTwips = 6435;
  const int line = x * 15 + 14;
  auto channel = [line](double from, double across) {
    const auto step = static_cast<float>(across / kWidthTwips);
    // Only the step is rounded to float; the product and sum stay in double.
    return static_cast<int>(std::nearbyint(static_cast<float>(line) * static_cast<double>(step) + from));
  };
  return QColor(channel(20, 0), channel(20, 120), channel(90, 150));
}

}  // namespace bench::splash
