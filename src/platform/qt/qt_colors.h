// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as the program stores them (red in the lowest byte) and as Qt wants them.
#pragma once

#include <QColor>
#include <cstdint>

namespace fundscape {

inline QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

inline int32_t FromQColor(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

}  // namespace fundscape
