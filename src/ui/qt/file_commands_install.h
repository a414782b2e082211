// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands, the recent files and the close and session rules of the
// main window.
#pragma once

namespace fundscape {

class MainWindow;
class PlanController;

// Registers New, Open, Save, Save As, the recent files and Clear History, the
// start-up plan and the system-command rule.
void InstallFileCommands(MainWindow& window, PlanController& plan);

}  // namespace fundscape
