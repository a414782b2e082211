// SPDX-License-Identifier: GPL-3.0-or-later
// The Basic panel, the two results tables, the recalculation and the file
// commands, installed into a main window.
#pragma once

namespace fundscape {

class MainWindow;
class PlanController;

// Builds the panel and the tables on the window's pages, and registers the
// hooks and commands that use them. The parts live as long as the window.
PlanController& InstallPlanFeature(MainWindow& window);

}  // namespace fundscape
