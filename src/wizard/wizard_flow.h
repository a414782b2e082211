// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the wizard: the page on show, what its input shows, what the
// user's changes store, Prev and Next, and Cancel restoring the answers.
#pragma once

#include <string>
#include <string_view>

#include "wizard/wizard_answers.h"
#include "wizard/wizard_pages.h"

namespace fundscape {

class Dialogs;
class GridCells;

class WizardFlow {
 public:
  // Takes the copy that Cancel restores; starts on the welcome page.
  WizardFlow(WizardAnswers& answers, bool basic);

  bool Basic() const { return basic_; }
  int Page() const { return page_; }
  WizardPage Current() const { return WizardPageOf(basic_, page_); }

  // The text box's text on a text page, "" elsewhere.
  std::string TextBoxText() const;
  // The option button of the page's answer (548..550), 0 on other pages.
  int CheckedOption() const;
  // The grid page's list into rows 1 to 3.
  void FillGrid(GridCells& grid) const;

  // The user typed into the text box: commas removed, read as a number.
  void TextChanged(std::string_view text);
  void OptionClicked(int id);
  // A cell changed or a menu action ran: the grid's rows become the page's list.
  void GridChanged(const GridCells& grid);
  // The grid's menu item (1 "Clear Row", 2 "Clear All"), then GridChanged.
  void GridMenu(int item, int currentRow, GridCells& grid);

  // True when Next applies (the last page); otherwise moves up one page.
  bool Next();
  void Prev();
  // Cancel or the close box: the answers as they were on opening.
  void Cancel();

 private:
  WizardAnswers& answers_;
  WizardAnswers saved_;
  bool basic_;
  int page_ = 0;
};

// The "Wizard Input Values" box and its text.
std::string WizardInputsText(const WizardAnswers& answers);
void ShowWizardInputs(const WizardAnswers& answers, Dialogs& dialogs);

}  // namespace fundscape
