// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_help.h"

#include <initializer_list>

namespace fundscape {

namespace {

// Builds the help text and shows it in a message box. Join appends the pieces in list order with
// nothing between them, so each piece carries its own trailing blank or line break. The title and
// the text are local statics: the first call builds them and later calls return a reference to the
// same string, which ShowGridHelp hands to the dialogs object it is given.
std::string Join(std::initializer_list<const char*> pieces) {
  std::string text;
  for (const char* piece : pieces) text += piece;
  return text;
}

}  // namespace

// "Advance" and "Setting are" as the program has always shown them.
const std::string& GridHelpTitle() {
  static const std::string title = "Advance Financial Plan Input Instructions";
  return title;
}

const std::string& GridHelpText() {
  // One line break; two in a row leave an empty line. As a variable it can't merge with
  // neighbouring literals, so it needs a comma on both sides.
  static const char* const n = "\r\n";
  // Initialised once, even when several threads call at the same time.
  static const std::string text = Join({
      "The Advanced Financial Plan allows up to 100 lines of input, where each line consists ",
      "of a description and the age at which the additional (optional) 10 inputs on the line ",
      "become effective. ", n, n,
      "The input lines can be placed in any order. Fundscape always sorts the lines ",
      "by age before using them to generate results. ", n, n,
      "Setting are persistent, meaning that when a monthly input is entered, the input continues ",
      "to apply in all subsequent months/years until explicitly changed by another input line. ",
      "For example, in the following excerpt from the input image above ... ", n, n,
      "    Desc            Age  Int%", n, " Current Age   30    5.0", n, " Retirement     65    4.0", n, n,
      "The interest rate of 5.0 applies for years 30-64. The interest rate of 4.0 applies for years ",
      "65-100 (100 is the maximum year of both the Basic and Advanced retirement plans). ", n, n,
      "Lump Sum inputs (income or expense) are yearly values and apply only to the year specified by the ",
      "Age on the input line. ", n, n,
      "There is a minimum of 2 lines required for the Advanced Financial Plan inputs. One line must ",
      "have a description of 'Current Age', 'Now', or 'Today'. The Age on that line is considered to ",
      "be the starting age of the Advanced Financial Plan. A second line must have the description ",
      "of 'Retire' or 'Retirement'. The Age on that line is considered to be the retirement age of ",
      "the Advanced Financial Plan.",
  });
  return text;
}

// The caller keeps ownership of the dialogs object, which is used only during this call.
void ShowGridHelp(Dialogs& dialogs) { dialogs.MsgBoxX(GridHelpText(), mb::kInfo, GridHelpTitle()); }

}  // namespace fundscape
