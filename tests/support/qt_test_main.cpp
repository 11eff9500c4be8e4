// SPDX-License-Identifier: MIT
// Test entry: one QApplication for the whole run, on the platform the environment names
// (offscreen unless told otherwise), with the program's font mapping.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const auto app = forms::MakeApplication("talvor-tests");
  return RUN_ALL_TESTS();
}
