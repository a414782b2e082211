// Connects the other parts of the program (Basic panel, results tables, file
// commands, chart output, grid, wizard, update) to a main window.
#pragma once

namespace fundscape {

class MainWindow;

void InstallParts(MainWindow& window);

}  // namespace fundscape
