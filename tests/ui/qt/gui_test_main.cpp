// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the GUI tests headless, with the program's fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "ui/qt/accessibility.h"
#include "ui/qt/fonts.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  // The emboldened face the program keeps between starts goes to a folder of
  // the test run's own, not the user's cache.
  QTemporaryDir cache;
  if (cache.isValid()) qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
  QApplication app(argc, argv);
  fundscape::RegisterTahoma();
  fundscape::InstallAccessibleInterfaces();
  QApplication::setFont(fundscape::DefaultFont());
  return RUN_ALL_TESTS();
}
