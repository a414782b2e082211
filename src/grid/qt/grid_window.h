// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan grid (517) on the Advanced page of a main window, with its
// commands, its context menu and its answer to the user's edits.
#pragma once

namespace fundscape {

class GridWidget;
class MainWindow;

// CreateGrid and the grid's commands, hooks and pending-edit commit. Install
// after the plan window, whose results table GoTo Year searches.
GridWidget& InstallGridWindow(MainWindow& window);

// The grid installed into `window`, or nullptr.
GridWidget* FindGridWindow(MainWindow& window);

}  // namespace fundscape
