// SPDX-License-Identifier: MIT
// What a Circle call draws: angles in radians counter-clockwise from 3 o'clock as seen on
// screen; the arc runs from |start| to |end|; a negative value draws the radius line at
// that end (0 is not negative, and neither is -0); equal angles give the full circle.
#pragma once

#include <optional>

namespace forms {

struct CircleFigure {
  double startAngle = 0;   // radians
  double sweep = 0;        // radians, counter-clockwise, in (0, 2*pi]
  bool fullCircle = true;  // no arc ends at all
  bool startRadius = false;
  bool endRadius = false;
  // Closed figures (a whole circle, or a pie with both radius lines) take the fill.
  bool Filled() const { return fullCircle || (startRadius && endRadius); }
};

// Raises the invalid-call error for an angle beyond 2*pi.
CircleFigure DescribeCircle(std::optional<double> start, std::optional<double> end);

}  // namespace forms
