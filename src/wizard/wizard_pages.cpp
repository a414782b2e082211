// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/wizard_pages.h"

#include <algorithm>

#include "wizard/wizard_ids.h"

namespace fundscape {

namespace {

// Builds each wizard page as a fresh value holding its question, input kind, answer field and
// control positions. Pages 1 to 5 are common to both wizards; after them the basic one finishes at
// page 6, while the advanced one continues to page 11. Small builders set what differs from the
// defaults of WizardPage, and WizardFlow steps through the page numbers and uses the field to find
// the matching answer. The window's title and its place on the screen are also worked out here.
WizardOption Option(int n, std::string_view text, int x) {
  // The third button of a row is wider.
  return {cmd::kWizardOption1 + n, text, {x, 70, n == 2 ? 80 : 70, 20}};
}

WizardPage TextPage(std::string question, WizardField field) {
  WizardPage p;
  p.question = std::move(question);
  p.input = WizardInput::Text;
  p.field = field;
  return p;
}

WizardPage OptionPage(std::string question, WizardField field, std::vector<WizardOption> options) {
  WizardPage p;
  p.question = std::move(question);
  p.input = WizardInput::Options;
  p.field = field;
  p.options = std::move(options);
  return p;
}

WizardPage GridPage(std::string question, WizardField field, std::string_view creation) {
  WizardPage p;
  p.question = std::move(question);
  p.input = WizardInput::Grid;
  p.field = field;
  // Ends at 10 + 40 = 50, exactly where the default grid rectangle starts; the default label would
  // reach down to 90 and overlap the grid.
  p.label = {190, 10, 240, 40};
  // gridSpec is only a view, so the creation string must outlive the page; the callers pass
  // literals.
  p.gridSpec = creation;
  return p;
}

WizardPage CompletePage(std::string question) {
  WizardPage p;
  p.question = std::move(question);
  // This flag, not the page number, makes WizardFlow::Next report that the wizard should be
  // applied.
  p.complete = true;
  return p;
}

}  // namespace

// Must match the page numbers that WizardPageOf gives to CompletePage, since Next does not move
// beyond this number.
int LastWizardPage(bool basic) { return basic ? 6 : 11; }

WizardRect PlaceWizardWindow(int mainClientX, int mainClientY, int mainWidth, const WizardRect& screen) {
  WizardRect r{mainClientX + (mainWidth - 400) / 2, mainClientY + 125, std::min(kWizardWidth, screen.width),
               std::min(kWizardHeight, screen.height)};
  // The size was limited to the screen beforehand, so the upper bound cannot fall below the lower
  // one, which std::clamp requires. On a screen starting at 0 and 1024 wide, the largest x is 1024
  // - 450 = 574.
  r.x = std::clamp(r.x, screen.x, screen.x + screen.width - r.width);
  r.y = std::clamp(r.y, screen.y, screen.y + screen.height - r.height);
  return r;
}

std::string WizardTitle(bool basic) {
  return basic ? "Basic Financial Plan Wizard" : "Advanced Financial Plan Wizard";
}

WizardPage WizardPageOf(bool basic, int page) {
  switch (page) {
    case 1: return TextPage("What is your current age?", WizardField::AgeNow);
    case 2: return TextPage("At what age will you retire?", WizardField::RetAge);
    case 3: return TextPage("What is your current net worth?", WizardField::CurrentNW);
    case 4: return TextPage("How much do you make each month?", WizardField::MonthlyIncome);
    // "you you" as the question has always read.
    case 5:
      return OptionPage("How aggressive do you you want to be in assigning Financial Plan values?",
                        WizardField::Risk,
                        {Option(0, "Minimal", 185), Option(1, "Typical", 270), Option(2, "Best Case", 360)});
    default: break;
  }
  if (basic && page == 6) return CompletePage("The Basic Wizard is complete.\n\nApply Wizard results?");
  if (!basic) {
    switch (page) {
      case 6: {
        WizardPage p = TextPage(
            "What retirement monthly income, excluding Social Security, do you expect to receive during "
            "retirement?",
            WizardField::RetWork);
        // Starts at 85 instead of the default 70, which leaves 15 more units above the box for
        // this longer question.
        p.textBox = {210, 85, 80, 25};
        return p;
      }
      case 7:
        // The index given to each button decides what is stored: OptionValue turns Yes at 0 into 1
        // and No at 1 into 0.
        return OptionPage("Do you wish to use a higher inflation rate for estimating future medical expenses?",
                          WizardField::MedicalInflation, {Option(0, "Yes", 205), Option(1, "No", 280)});
      case 8:
        return OptionPage("Number of people covered by the plan that will receive Social Security?",
                          WizardField::SSCount,
                          {Option(0, "0", 195), Option(1, "1", 270), Option(2, "2", 350)});
      case 9:
        return GridPage("Enter one-time income amounts you expect to receive during retirement:",
                        WizardField::LumpIncome,
                        "d3/r3/c3/w1/z1/j1Desc,Age,Income$/m1Clear Row,Clear All/x15,120,40,75");
      case 10:
        return GridPage("Enter one-time expenses you expect to spend during retirement:", WizardField::LumpExpense,
                        "d3/r3/c3/w1/z1/j1Desc,Age,Expense$/m1Clear Row,Clear All/x15,120,40,75");
      case 11: return CompletePage("The Advanced Wizard is complete.\n\nApply Wizard results?");
      default: break;
    }
  }
  // Reached for page 0 and for numbers without a case above, such as 7 in the basic wizard. The
  // input stays None, so there is no answer to edit.
  WizardPage welcome;
  welcome.question = basic ? "Basic Financial Plan Wizard!\n\nYou're just 5 questions away from completing your "
                             "Basic Financial Plan!"
                           : "Advanced Financial Plan Wizard!\n\nYou're just a few questions away from completing "
                             "your Advanced Financial Plan!";
  welcome.hasPrev = false;
  return welcome;
}

}  // namespace fundscape
