// SPDX-License-Identifier: GPL-3.0-or-later
// What the print dialog chose: the printer the chart page goes to.
#pragma once

#include <QAbstractPrintDialog>
#include <QPrinter>

#include "platform/dialogs.h"

namespace fundscape {

// Fixed so that device-pixel positions on the page mean the same length on
// every printer.
inline constexpr int kPrintResolution = 600;

struct PrintTarget {
  PrintTarget() : printer(QPrinter::HighResolution) { printer.setResolution(kPrintResolution); }

  QPrinter printer;
};

// The print dialog offers the printer choice and printing to a file (PDF),
// with no page ranges and no selection.
inline QAbstractPrintDialog::PrintDialogOptions ChartPrintDialogOptions() {
  return QAbstractPrintDialog::PrintToFile;
}

}  // namespace fundscape
