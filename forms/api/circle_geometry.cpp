// SPDX-License-Identifier: MIT
#include "circle_geometry.h"

#include <cmath>
#include <numbers>

#include "basic.h"

namespace forms {

// Turns two optional signed angles into a positive start, a sweep and radius flags, reading the
// signs before fabs drops them.
CircleFigure DescribeCircle(std::optional<double> start, std::optional<double> end) {
  constexpr double kTwoPi = 2 * std::numbers::pi;
  CircleFigure figure;
  if (!start && !end) {
    figure.sweep = kTwoPi;
    return figure;
  }
  const double s = start.value_or(0), e = end.value_or(kTwoPi);
  if (std::fabs(s) > kTwoPi + 1e-9 || std::fabs(e) > kTwoPi + 1e-9) errors::Raise(errors::kInvalidCall);
  figure.fullCircle = false;
  figure.startRadius = s < 0;
  figure.endRadius = e < 0;
  figure.startAngle = std::fabs(s);
  double sweep = std::fabs(e) - std::fabs(s);
  // From 3 to 1 the difference is -2, so the sweep becomes about 4.28.
  if (sweep <= 0) sweep += kTwoPi;  // passes angle 0; equal angles give the whole turn
  figure.sweep = sweep;
  return figure;
}

}  // namespace forms
