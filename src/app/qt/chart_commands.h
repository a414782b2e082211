// SPDX-License-Identifier: GPL-3.0-or-later
// The chart output commands of the main window: copy (558), print (559) and
// the summary box (611). The window shows the status texts itself.
#pragma once

namespace fundscape {

class FeatureHost;

void InstallChartCommands(FeatureHost& host);

}  // namespace fundscape
