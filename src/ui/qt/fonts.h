// SPDX-License-Identifier: GPL-3.0-or-later
// The program's fonts: Tahoma where the system has it, else the sans-serif face.
#pragma once

#include <QFont>

namespace fundscape {

struct Fonts {
  QFont title;        // 14 pt bold: the charts
  QFont regular;      // 10 pt: results tables, grid, charts
  QFont regularBold;  // 10 pt bold: tab control, Basic panel, charts
};

// Registers the Tahoma faces that Debian's fonts-wine ships, when present.
void RegisterTahoma();

// The default font of every window and control the program makes.
QFont DefaultFont();

Fonts CreateFonts();

}  // namespace fundscape
