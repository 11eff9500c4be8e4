// Test entry: one QApplication for the whole run, on the platform the environment names
// (offscreen unless told otherwise), with the program's font mapping.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "fonts.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  char name[] = "talvor-tests";
  char* qtArgv[] = {name, nullptr};
  QApplication app(qtArgc, qtArgv);
  QApplication::setQuitOnLastWindowClosed(false);
  forms::InstallFontSubstitutions();
  return RUN_ALL_TESTS();
}
