// SPDX-License-Identifier: GPL-3.0-or-later
// The Basic Plan panel's values as texts, and their way into and out of the
// Basic Plan record. The panel widgets show and collect these texts.
#pragma once

#include <cstdint>
#include <string>

#include "model/plan_records.h"

namespace fundscape {

struct BasicPanelTexts {
  std::string AgeNow;        // "Current/Retirement Age:", first box
  std::string RetAge;        // "Current/Retirement Age:", second box
  std::string CurrentNW;     // "Current Net Worth:"
  std::string PreSavings;    // "Monthly Savings:"
  std::string PreInterest;   // "Interest/Inflation:", first box
  std::string PreInflation;  // "Interest/Inflation:", second box
  bool UseFixedNW = false;   // "Fixed Retirement NW:" check box
  std::string RetFixedNW;    // "Fixed Retirement NW:" box
  std::string RetIncome;     // "Monthly Income:"
  std::string RetExpenses;   // "Monthly Expenses:"
  std::string RetInterest;   // "Interest:"
  std::string RetInflation;  // "Inflation:"
};

// One bit per box, for the boxes GetBasicInputs rewrote.
enum BasicBox : uint32_t {
  kBoxAgeNow = 1u << 0,
  kBoxRetAge = 1u << 1,
  kBoxCurrentNW = 1u << 2,
  kBoxPreSavings = 1u << 3,
  kBoxPreInterest = 1u << 4,
  kBoxPreInflation = 1u << 5,
  kBoxRetFixedNW = 1u << 6,
  kBoxRetIncome = 1u << 7,
  kBoxRetExpenses = 1u << 8,
  kBoxRetInterest = 1u << 9,
  kBoxRetInflation = 1u << 10,
};

// Reads the panel texts into the record and corrects them: ages limited to
// 1..100 and the retirement age to at least the current age, negative
// amounts and rates 0. A corrected value's text is replaced by its plain
// number text (" 1", " 0"); returns the BasicBox bits of the replaced texts.
uint32_t GetBasicInputs(BasicPlanRecord& B, BasicPanelTexts& panel);

// The record's input fields as the panel shows them.
BasicPanelTexts LoadBasicInputs(const BasicPlanRecord& B);

// The two read-only Then labels (RetIncomeThen and RetExpensesThen).
struct BasicThenTexts {
  std::string RetIncomeThen;
  std::string RetExpensesThen;
};
BasicThenTexts GetBasicThenTexts(const BasicPlanRecord& B);

}  // namespace fundscape
