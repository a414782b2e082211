// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan grid (517) on the Advanced page of a main window, with its
// commands, its context menu and its answer to the user's edits.
#pragma once

class QWidget;

namespace fundscape {

class FeatureHost;
class GridWidget;
class MainWindow;
class PlanWindow;

// CreateGrid and the grid's commands, hooks and pending-edit commit. `plan` is
// what the row operations use of the window (GoTo Year searches its results
// table); the grid comes before `tabBefore` in the tab order.
GridWidget& InstallGridWindow(FeatureHost& window, PlanWindow& plan, QWidget* tabBefore);

// The grid installed into `window`, or nullptr.
GridWidget* FindGridWindow(MainWindow& window);

}  // namespace fundscape
