// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of the Basic wizard (0 to 6) and the Advanced wizard (0 to 11):
// question, input and the answer each page reads and writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fundscape {

enum class WizardInput { None, Text, Options, Grid };

// The answer a page shows and changes.
enum class WizardField { None, AgeNow, RetAge, CurrentNW, MonthlyIncome, Risk, RetWork, MedicalInflation, SSCount,
                         LumpIncome, LumpExpense };

struct WizardRect {
  int x, y, width, height;
  bool operator==(const WizardRect&) const = default;
};

struct WizardOption {
  int id;  // 548, 549, 550
  std::string_view text;
  WizardRect place;
};

struct WizardPage {
  std::string question;
  WizardInput input = WizardInput::None;
  WizardField field = WizardField::None;
  WizardRect label{190, 20, 240, 70};
  WizardRect textBox{210, 70, 80, 25};
  std::vector<WizardOption> options;
  std::string_view gridSpec;  // the grid's creation string
  WizardRect grid{185, 50, 250, 75};
  bool hasPrev = true;
  bool complete = false;      // Next reads "Apply" and applies
};

int LastWizardPage(bool basic);

// Page 0 .. LastWizardPage(basic); a page outside gives the welcome page.
WizardPage WizardPageOf(bool basic, int page);

std::string WizardTitle(bool basic);

// The wizard window's place: centred on the main window's width, 125 below the
// top of its client area (given in screen coordinates), then moved and, where
// the screen is smaller than the window, shrunk to lie within `screen`.
inline constexpr int kWizardWidth = 450;
inline constexpr int kWizardHeight = 165;
WizardRect PlaceWizardWindow(int mainClientX, int mainClientY, int mainWidth, const WizardRect& screen);

}  // namespace fundscape
