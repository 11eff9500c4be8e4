// SPDX-License-Identifier: MIT
// Test entry: one QApplication for the whole run, on the platform the environment names
// (offscreen unless told otherwise), with the program's font mapping. --expect-pixel-ratio=R
// names the screen the entry means to run on: every case that shows windows then fails
// where the windows get another ratio (a scale that did not reach the test).
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <string>

#include "application.h"
#include "expected_screen.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto app = forms::MakeApplication("talvor-tests");
  const std::string ratioFlag = "--expect-pixel-ratio=";
  for (int i = 1; i < argc; ++i)
    if (std::string arg = argv[i]; arg.rfind(ratioFlag, 0) == 0)
      ExpectedPixelRatio() = std::stod(arg.substr(ratioFlag.size()));
  return RUN_ALL_TESTS();
}
