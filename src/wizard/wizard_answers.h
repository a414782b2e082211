// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's answers: one record for the program's run, never saved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fundscape {

// Risk levels.
inline constexpr int32_t kRiskMinimal = 1;
inline constexpr int32_t kRiskTypical = 2;
inline constexpr int32_t kRiskBestCase = 3;

// One-time lists: entries joined by ";;;", each description, age and amount
// joined by ":::"; kept as a text of exactly this many characters.
inline constexpr std::size_t kOneTimeListChars = 1000;
inline constexpr std::string_view kEntrySeparator = ";;;";
inline constexpr std::string_view kPartSeparator = ":::";

// A one-time list cut to, or padded with spaces to, its fixed length.
std::string FixedOneTimeList(std::string_view list);

// Members start with the start values.
struct WizardAnswers {
  int32_t AgeNow = 30;
  int32_t RetAge = 65;
  int32_t CurrentNW = 25000;
  float MonthlyIncome = 4000;
  int32_t Risk = kRiskTypical;
  float RetWork = 0;              // retirement monthly income, excluding Social Security
  int32_t MedicalInflation = 1;   // 1 yes, 0 no
  int32_t SSCount = 1;            // people receiving Social Security, 0 to 2
  std::string LumpIncome = FixedOneTimeList("Inheritance:::65:::25000;;;House Sale:::70:::150000");
  std::string LumpExpense = FixedOneTimeList("Wedding:::70:::20000;;;Travel:::75:::10000");

  bool operator==(const WizardAnswers&) const = default;
};

// Back to the start values.
void ResetWizard(WizardAnswers& answers);

}  // namespace fundscape
