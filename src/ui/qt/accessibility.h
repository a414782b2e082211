// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told beyond Qt's defaults: the main window is a
// window, and toolbar buttons run their commands through their actions and
// show the items of their drop-down popups.
#pragma once

namespace fundscape {

// Installs the program's accessible interfaces; call once after the
// application object exists.
void InstallAccessibleInterfaces();

}  // namespace fundscape
