// SPDX-License-Identifier: GPL-3.0-or-later
// The program's version text, shown in the window title and the about box.
#pragma once

namespace fundscape {

inline constexpr const char* kVersionText = "3.06";

}  // namespace fundscape
