// SPDX-License-Identifier: GPL-3.0-or-later
// Connects the other parts of the program (Basic panel, results tables, file
// commands, chart output, grid, wizard, update) to a main window. A part
// offers one Install function taking the window (InstallGridWindow in
// grid/qt/grid_window.h, InstallWizardWindow in wizard/qt/wizard_window.h,
// InstallUpdateWindow in update/qt/update_window.h) that places its widgets
// with AttachControl and wires RegisterCommand and the hooks.
#pragma once

namespace fundscape {

class GridWidget;
class MainWindow;
class QtPlanWindow;

// What was installed, for the program's tools and tests; each lives as long as the window.
struct InstalledParts {
  QtPlanWindow* plan = nullptr;
  GridWidget* grid = nullptr;
};

InstalledParts InstallParts(MainWindow& window);

}  // namespace fundscape
