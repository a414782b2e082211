// SPDX-License-Identifier: GPL-3.0-or-later
// Connects the other parts of the program (Basic panel, results tables, file
// commands, chart output, grid, wizard, update) to a main window. A part
// offers one Install function taking the window (InstallGridWindow in
// grid/qt/grid_window.h, InstallWizardWindow in wizard/qt/wizard_window.h,
// InstallUpdateWindow in update/qt/update_window.h) that places its widgets
// with AttachControl and wires RegisterCommand and the hooks.
#pragma once

namespace fundscape {

class MainWindow;

void InstallParts(MainWindow& window);

}  // namespace fundscape
