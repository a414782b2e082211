// SPDX-License-Identifier: GPL-3.0-or-later
// The rates and ratios the wizard does not ask for, one row per risk level,
// from files/defaults.txt or built in.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace fundscape {

class Dialogs;

inline constexpr int kRiskFields = 10;
inline constexpr std::size_t kRiskFieldChars = 5;

// What each field of a row means to the transfers.
enum RiskField : int {
  kPreInterestField = 1,
  kPreInflationField = 2,
  kPreAltInflationField = 3,
  kSavedShareField = 4,
  kRetInterestField = 5,
  kRetInflationField = 6,
  kRetAltInflationField = 7,
  kSocSecField = 8,
  kExpenseShareField = 9,
  kMedicalShareField = 10,
};

using RiskRow = std::array<std::string, kRiskFields>;  // each exactly 5 characters

struct RiskSettings {
  std::array<RiskRow, 3> rows;  // Minimal, Typical, Best Case

  RiskSettings();  // the built-in table

  // Field 1..10 of risk level 1..3, as stored; out of range levels and fields give "".
  const std::string& Field(int level, int field) const;
  // Its numeric value (commas removed; 0 when not a number).
  float Value(int level, int field) const;
};

// The built-in row of risk level 1..3.
RiskRow BuiltInRiskRow(int level);

// The rows of a defaults file's text: one line per level, fields split at every
// single space, each cut or padded to 5 characters, fields past the tenth
// ignored. A level without a line keeps its built-in row.
RiskSettings ParseRiskDefaults(std::string_view text);

// Three short lines; anything larger is not such a file.
inline constexpr std::size_t kRiskDefaultsFileLimit = 64 * 1024;

// Reads `file`; a missing or unreadable file, one that is not a regular file
// or is larger than the limit gives the built-in table.
void LoadDefaults(RiskSettings& settings, const std::filesystem::path& file);

// The "Risk Settings" box's text: each row's fields side by side, rows on lines.
std::string RiskSettingsText(const RiskSettings& settings);
void ShowRiskSettings(const RiskSettings& settings, Dialogs& dialogs);

}  // namespace fundscape
