// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/basic_inputs.h"

#include "model/number_text.h"

namespace fundscape {

namespace {

// Carries the Basic Plan inputs between the panel's texts and the record. Reading strips commas,
// parses the boxes and limits the values before storing them; where it replaces a text, it also
// sets that box's bit in the returned mask. Loading formats the record so that amounts and rates
// read back unchanged.
double Number(const std::string& text) { return TextToNumber(MS(text)); }
// Applied before the loop over `v`, so a retirement income of "-5" is already 0 there: its text
// stays and no bit is set.
double AtLeastZero(double v) { return v > 0 ? v : 0.0; }

}  // namespace

uint32_t GetBasicInputs(BasicPlanRecord& B, BasicPanelTexts& panel) {
  uint32_t rewritten = 0;
  // Fractional ages round with halves to the even number: "64.5" gives 64, and the text stays as
  // typed.
  int32_t ageNow = TextToInt(MS(panel.AgeNow));
  int32_t retAge = TextToInt(MS(panel.RetAge));
  double v[9] = {
      Number(panel.CurrentNW),           Number(panel.PreSavings),
      Number(panel.PreInterest),         Number(panel.PreInflation),
      Number(panel.RetFixedNW),          AtLeastZero(Number(panel.RetIncome)),
      AtLeastZero(Number(panel.RetExpenses)), AtLeastZero(Number(panel.RetInterest)),
      AtLeastZero(Number(panel.RetInflation)),
  };
  B.UseFixedNW = panel.UseFixedNW ? 1 : 0;

  // An empty or unreadable age parses as 0 and so becomes 1.
  if (ageNow < 1) {
    ageNow = 1;
    panel.AgeNow = PlainNumberText(ageNow);
    rewritten |= kBoxAgeNow;
  }
  // The projection table ends at 100.
  if (ageNow > kLastAge) {
    ageNow = kLastAge;
    panel.AgeNow = PlainNumberText(ageNow);
    rewritten |= kBoxAgeNow;
  }
  if (retAge > kLastAge) {
    retAge = kLastAge;
    panel.RetAge = PlainNumberText(retAge);
    rewritten |= kBoxRetAge;
  }
  // Comes after both upper limits, so the retirement age cannot be raised past 100. Ages 120 and
  // 65 become 100 and 65 first, then 100 and 100.
  if (ageNow > retAge) {
    retAge = ageNow;
    panel.RetAge = PlainNumberText(retAge);
    rewritten |= kBoxRetAge;
  }
  B.AgeNow = ageNow;
  B.RetAge = retAge;

  // `v`, `boxes` and `bits` share one order, as do the assignments after the loop; a change to one
  // must be made in all.
  std::string* boxes[9] = {&panel.CurrentNW,  &panel.PreSavings, &panel.PreInterest,
                           &panel.PreInflation, &panel.RetFixedNW, &panel.RetIncome,
                           &panel.RetExpenses, &panel.RetInterest, &panel.RetInflation};
  const uint32_t bits[9] = {kBoxCurrentNW, kBoxPreSavings,  kBoxPreInterest,
                            kBoxPreInflation, kBoxRetFixedNW, kBoxRetIncome,
                            kBoxRetExpenses, kBoxRetInterest, kBoxRetInflation};
  for (int i = 0; i < 9; ++i) {
    if (v[i] < 0) {
      v[i] = 0;
      *boxes[i] = PlainNumberText(0);
      rewritten |= bits[i];
    }
  }
  B.CurrentNW = v[0];
  B.PreSavings = v[1];
  B.PreInterest = v[2];
  B.PreInflation = v[3];
  B.RetFixedNW = v[4];
  B.RetIncome = v[5];
  B.RetExpenses = v[6];
  B.RetInterest = v[7];
  B.RetInflation = v[8];
  return rewritten;
}

// The panel's texts are read into the record at the next recalculation, so a
// value the picture would round (the lists offer 0.25 for "#.0") is shown with
// the decimals it needs; otherwise the plan would change unasked.
BasicPanelTexts LoadBasicInputs(const BasicPlanRecord& B) {
  BasicPanelTexts t;
  t.AgeNow = FormatPicture(B.AgeNow, "#0");
  t.RetAge = FormatPicture(B.RetAge, "#0");
  t.CurrentNW = PictureTextKeepingValue(B.CurrentNW, "##,###,##0");
  t.PreSavings = PictureTextKeepingValue(B.PreSavings, "##,##0");
  // A rate of 0.25 would show as 0.3 with this picture, which does not read back, so it is shown
  // as 0.25.
  t.PreInterest = PictureTextKeepingValue(B.PreInterest, "#.0");
  t.PreInflation = PictureTextKeepingValue(B.PreInflation, "#.0");
  t.UseFixedNW = B.UseFixedNW != 0;
  t.RetFixedNW = PictureTextKeepingValue(B.RetFixedNW, "##,###,##0");
  t.RetIncome = PictureTextKeepingValue(B.RetIncome, "##,##0");
  t.RetExpenses = PictureTextKeepingValue(B.RetExpenses, "##,##0");
  t.RetInterest = PictureTextKeepingValue(B.RetInterest, "#.0");
  t.RetInflation = PictureTextKeepingValue(B.RetInflation, "#.0");
  return t;
}

BasicThenTexts GetBasicThenTexts(const BasicPlanRecord& B) {
  // These are never read back by GetBasicInputs, so rounding to whole numbers cannot alter the
  // plan.
  return {FormatPicture(B.RetIncomeThen, "##,###,##0"), FormatPicture(B.RetExpensesThen, "##,###,##0")};
}

}  // namespace fundscape
