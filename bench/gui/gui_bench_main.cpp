// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the GUI benchmarks headless, with the program's fonts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>

#include "ui/qt/fonts.h"

int main(int argc, char** argv) {
  // A platform already set in the environment wins; the choice must precede QApplication, which
  // reads it when constructed.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  fundscape::RegisterTahoma();
  QApplication::setFont(fundscape::DefaultFont());
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the library's own flags from argv, so any left over ends the run with
  // 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
