// SPDX-License-Identifier: GPL-3.0-or-later
// The command ids the settings and the recent-files history own.
#pragma once

namespace fundscape::cmd {

// Commands that toggle a setting of the settings table.
inline constexpr int kDetails = 567;
inline constexpr int kShowTips = 584;
inline constexpr int kSmallHeaders = 612;
inline constexpr int kDollarK = 613;
inline constexpr int kShowPie = 615;
inline constexpr int kShowAnnotation = 616;
inline constexpr int kShowExpenseP = 617;
inline constexpr int kShowYear = 618;
inline constexpr int kReverse = 619;
inline constexpr int kAutoLast = 620;
inline constexpr int kFixedScale = 621;
inline constexpr int kAutoSaveSession = 622;
inline constexpr int kGraphOnly = 623;

// The recent-files popup.
inline constexpr int kClearHistory = 624;
inline constexpr int kRecentSeparator = 583;  // the line above "Clear History" in the recent-files popup
inline constexpr int kFirstRecent = 1000;     // recent file i has id 1000 + i
inline constexpr int kRecentEmpty = 1001;     // "<empty>", shown greyed when the list is empty
inline constexpr int kLastRecent = 1009;

}  // namespace fundscape::cmd
