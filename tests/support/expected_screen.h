// SPDX-License-Identifier: MIT
// The screen a test entry means to run on, from its command line
// (--expect-pixel-ratio=R); 0 when it names none.
#pragma once

inline double& ExpectedPixelRatio() {
  static double ratio = 0;
  return ratio;
}
