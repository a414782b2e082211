// SPDX-License-Identifier: GPL-3.0-or-later
// The control ids of the online update's progress window.
#pragma once

namespace fundscape::cmd {

inline constexpr int kUpdateProgressLabel = 7000;
inline constexpr int kUpdateProgressBar = 7001;

}  // namespace fundscape::cmd
