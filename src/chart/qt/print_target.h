// What the print dialog chose: the printer the chart page goes to.
#pragma once

#include <QPrinter>

#include "storage/dialogs.h"

namespace fundscape {

struct PrintTarget {
  // Fixed at 600 dpi so that device-pixel positions on the page mean the same
  // length on every printer.
  PrintTarget() : printer(QPrinter::HighResolution) { printer.setResolution(600); }

  QPrinter printer;
};

}  // namespace fundscape
