// Runs the GUI tests headless, with the program's fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "ui/accessibility.h"
#include "ui/fonts.h"

// Sets the platform before QApplication reads it, keeping one the caller chose, and sets up the
// fonts afterwards, since Qt's fonts need the application object.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  fundscape::RegisterTahoma();
  fundscape::InstallAccessibleInterfaces();
  QApplication::setFont(fundscape::DefaultFont());
  return RUN_ALL_TESTS();
}
