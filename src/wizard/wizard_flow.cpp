// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/wizard_flow.h"

#include <charconv>

#include "model/number_text.h"
#include "platform/dialogs.h"
#include "wizard/wizard_ids.h"
#include "wizard/one_time_list.h"

namespace fundscape {

namespace {

// A single as the shortest decimal that reads back as it: 1234.56, not 1234.56005859375.
double Shortest(float value) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  double out = 0;
  // Read back as a double so the short decimal survives; reading it as a float would bring the
  // long binary tail back when widened.
  std::from_chars(buf, end, out);
  return out;
}

// Null on pages without a list, which is how FillGrid and GridChanged know to do nothing.
std::string* ListOf(WizardAnswers& a, WizardField field) {
  if (field == WizardField::LumpIncome) return &a.LumpIncome;
  if (field == WizardField::LumpExpense) return &a.LumpExpense;
  return nullptr;
}

// The answer an option page shows and sets, with the value of its first button.
int32_t* OptionAnswer(WizardAnswers& a, WizardField field) {
  switch (field) {
    case WizardField::Risk: return &a.Risk;
    case WizardField::MedicalInflation: return &a.MedicalInflation;
    case WizardField::SSCount: return &a.SSCount;
    default: return nullptr;
  }
}

// The value option button n (0..2) stands for.
int32_t OptionValue(WizardField field, int n) {
  switch (field) {
    case WizardField::Risk: return n + 1;
    // The first button is Yes, so the stored value runs against the button order: button 0 gives
    // 1, button 1 gives 0.
    case WizardField::MedicalInflation: return n == 0 ? 1 : 0;
    default: return n;
  }
}

}  // namespace

// answers_ refers to the caller's record, which must outlive the flow: each change is stored there
// at once, before the user applies anything. saved_ is a separate copy and has to be taken before
// the first change, or Cancel would restore edited values.
WizardFlow::WizardFlow(WizardAnswers& answers, bool basic) : answers_(answers), saved_(answers), basic_(basic) {}

std::string WizardFlow::TextBoxText() const {
  switch (Current().field) {
    case WizardField::AgeNow: return PlainNumberText(answers_.AgeNow);
    case WizardField::RetAge: return PlainNumberText(answers_.RetAge);
    // The money answers are shown with thousands separators, so TextChanged has to strip them
    // before reading the number back.
    case WizardField::CurrentNW: return FormatPicture(answers_.CurrentNW, "###,###,##0");
    case WizardField::MonthlyIncome: return FormatPicture(answers_.MonthlyIncome, "###,###,##0");
    case WizardField::RetWork: return FormatPicture(answers_.RetWork, "###,###,##0");
    default: return std::string();
  }
}

int WizardFlow::CheckedOption() const {
  const WizardPage page = Current();
  const int32_t* answer = OptionAnswer(answers_, page.field);
  if (answer == nullptr) return 0;
  for (int n = 0; n < static_cast<int>(page.options.size()); ++n)
    if (OptionValue(page.field, n) == *answer) return cmd::kWizardOption1 + n;
  return 0;
}

void WizardFlow::FillGrid(GridCells& grid) const {
  // answers_ is a reference, so this const method can still get a pointer to the non-const list;
  // it only reads through it.
  if (std::string* list = ListOf(answers_, Current().field)) FillOneTimeGrid(*list, grid);
}

void WizardFlow::TextChanged(std::string_view text) {
  // Whatever the box holds replaces the page's answer on each call, including half-typed numbers;
  // no range is checked here.
  const std::string plain = MS(text);
  switch (Current().field) {
    case WizardField::AgeNow: answers_.AgeNow = TextToInt(plain); break;
    case WizardField::RetAge: answers_.RetAge = TextToInt(plain); break;
    case WizardField::CurrentNW: answers_.CurrentNW = TextToInt(plain); break;
    case WizardField::MonthlyIncome: answers_.MonthlyIncome = static_cast<float>(TextToNumber(plain)); break;
    case WizardField::RetWork: answers_.RetWork = static_cast<float>(TextToNumber(plain)); break;
    default: break;
  }
}

void WizardFlow::OptionClicked(int id) {
  const WizardPage page = Current();
  const int n = id - cmd::kWizardOption1;
  int32_t* answer = OptionAnswer(answers_, page.field);
  // Ignores ids that are not buttons of the current page. The medical page has two options, so id
  // 550 gives n = 2 and changes nothing.
  if (answer == nullptr || n < 0 || n >= static_cast<int>(page.options.size())) return;
  *answer = OptionValue(page.field, n);
}

void WizardFlow::GridChanged(const GridCells& grid) {
  if (std::string* list = ListOf(answers_, Current().field)) *list = OneTimeGridList(grid);
}

void WizardFlow::GridMenu(int item, int currentRow, GridCells& grid) {
  if (Current().input != WizardInput::Grid) return;
  OneTimeGridMenu(item, currentRow, grid);
  // The menu action works on the cells, so the stored list must be rebuilt from them afterwards or
  // it would keep the cleared rows.
  GridChanged(grid);
}

bool WizardFlow::Next() {
  // The page number stays put on the complete page; applying the results is left to the caller
  // that receives true.
  if (Current().complete) return true;
  if (page_ < LastWizardPage(basic_)) ++page_;
  return false;
}

void WizardFlow::Prev() {
  if (page_ > 0) --page_;
}

// Puts back the whole record, so changes made on every page of this run are undone together. The
// page number is not changed.
void WizardFlow::Cancel() { answers_ = saved_; }

std::string WizardInputsText(const WizardAnswers& a) {
  auto summary = [](std::string list) {
    const auto first = list.find_first_not_of(' ');
    // The list is padded to a fixed length, so the blanks at both ends are trimmed first. An
    // all-blank list is handled apart because substr would throw when given npos as its start.
    list = first == std::string::npos ? std::string() : list.substr(first, list.find_last_not_of(' ') - first + 1);
    std::string out;
    for (std::size_t i = 0; i < list.size();) {
      // Walks the text and swaps separators for readable spacing: "Travel:::75:::10000" becomes
      // "Travel   75   10000", and ";;;" between entries becomes " + ".
      const std::string_view rest = std::string_view(list).substr(i);
      if (rest.starts_with(kPartSeparator)) {
        out += "   ";
        i += kPartSeparator.size();
      } else if (rest.starts_with(kEntrySeparator)) {
        out += " + ";
        i += kEntrySeparator.size();
      } else {
        out += list[i++];
      }
    }
    return out;
  };
  std::string text;
  auto line = [&text](std::string_view label, const std::string& value) {
    text.append(label).append("\t").append(value).append("\r\n");
  };
  line("Age Now:      ", PlainNumberText(a.AgeNow));
  line("Age Ret:     ", PlainNumberText(a.RetAge));
  line("Current NW:  ", PlainNumberText(a.CurrentNW));
  line("Monthly Inc: ", PlainNumberText(Shortest(a.MonthlyIncome)));
  line("Risk:        ", "\t" + PlainNumberText(a.Risk));
  line("Ret Work:    ", PlainNumberText(Shortest(a.RetWork)));
  line("Ret SSCount: ", PlainNumberText(a.SSCount));
  line("Ret Lump INC:", summary(a.LumpIncome));
  line("Ret Lump EXP:", summary(a.LumpExpense));
  return text;
}

void ShowWizardInputs(const WizardAnswers& answers, Dialogs& dialogs) {
  dialogs.MsgBoxX(WizardInputsText(answers), mb::kInfo, "Wizard Input Values");
}

}  // namespace fundscape
