// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/basic_panel_lists.h"

#include "model/number_text.h"

namespace fundscape {

namespace {

// Both ends are included and each item starts with a space: Ages(18, 75) gives 58 items, " 18" to
// " 75". A from above to gives an empty list.
std::vector<std::string> Ages(int from, int to) {
  std::vector<std::string> items;
  for (int a = from; a <= to; ++a) items.push_back(" " + std::to_string(a));
  return items;
}

// This list and the ones below run in ascending order, which WheelSnapIndex relies on when it
// takes the first match; a new value must go in at its sorted place.
const std::vector<std::string> kCurrentNW = {
    "0",       "1,000",   "5,000",   "10,000",  "20,000",    "30,000",    "40,000",
    "50,000",  "75,000",  "100,000", "200,000", "300,000",   "400,000",   "500,000",
    "750,000", "1,000,000", "1,500,000", "2,000,000", "2,500,000", "3,000,000", "4,000,000"};

const std::vector<std::string> kSavings = {"100",  "200",  "300",  "400",  "500",  "600",
                                           "700",  "800",  "900",  "1000", "1500", "2000",
                                           "2500", "3000", "3500", "4000", "4500", "5000"};

const std::vector<std::string> kInterest = {
    "0",   "0.1", "0.25", "0.5", "0.75", "1.0", "1.5", "2.0", "2.5",  "3.0",
    "3.5", "4.0", "4.5",  "5.0", "5.5",  "6.0", "6.5", "7.0", "7.5",  "8.0",
    "8.5", "9.0", "9.5",  "10.0", "11.0", "12.0", "13.0", "14.0", "15.0"};

const std::vector<std::string> kInflation = {"0",   "0.5", "1.0",  "1.5",  "2.0",  "2.5",  "3.0",
                                             "3.5", "4.0", "4.5",  "5.0",  "6.0",  "7.0",  "8.0",
                                             "9.0", "10.0", "11.0", "12.0", "13.0", "14.0", "15.0"};

const std::vector<std::string> kFixedNW = {
    "0",         "1,000",     "5,000",     "10,000",    "20,000",    "30,000",    "40,000",
    "50,000",    "75,000",    "100,000",   "200,000",   "300,000",   "400,000",   "500,000",
    "600,000",   "700,000",   "800,000",   "900,000",   "1,000,000", "1,500,000", "2,000,000",
    "2,500,000", "3,000,000", "3,500,000", "4,000,000", "4,500,000", "5,000,000"};

const std::vector<std::string> kIncome = {
    "0",     "100",   "200",   "300",   "400",   "500",   "600",   "700",   "800",
    "900",   "1,000", "1,100", "1,200", "1,300", "1,400", "1,500", "2,000", "3,000",
    "4,000", "5,000", "6,000", "7,000", "8,000", "9,000", "10,000"};

const std::vector<std::string> kExpenses = {
    "0",     "500",   "1,000", "1,500",  "2,000",  "2,500",  "3,000",
    "3,500", "4,000", "4,500", "5,000",  "6,000",  "7,000",  "8,000",
    "9,000", "10,000", "11,000", "12,000", "13,000", "14,000", "15,000"};

// The wheel compares in single precision, as the values were always compared.
float WheelValue(const std::string& text) { return static_cast<float>(TextToNumber(MS(text))); }

}  // namespace

// Returns a reference to a list that lives as long as the program, so nothing is copied; an
// unknown id gets the empty list. The lists outside this function are built during static
// initialization, so another file's static initializer must not count on them being ready.
const std::vector<std::string>& BasicPanelItems(int id) {
  static const std::vector<std::string> kCurrentAge = Ages(18, 75);
  static const std::vector<std::string> kRetAge = Ages(40, 90);
  static const std::vector<std::string> kNone;
  switch (id) {
    case 534: return kCurrentAge;
    case 535: return kRetAge;
    case 536: return kCurrentNW;
    case 537: return kSavings;
    // Two controls share each of these lists, so an edit to kInterest or kInflation changes both.
    case 538:
    case 543: return kInterest;
    case 539:
    case 544: return kInflation;
    case 540: return kFixedNW;
    case 541: return kIncome;
    case 542: return kExpenses;
    default: return kNone;
  }
}

// Turning up takes the first item at or above the value, turning down the last at or below it. In
// kInterest, "2.2" goes up to index 8 ("2.5") and down to index 7 ("2.0"). A value equal to an
// item gives that item's own index, not its neighbour's, so moving on from it is left to the
// caller.
int WheelSnapIndex(const std::vector<std::string>& items, const std::string& text, int delta) {
  const float v = WheelValue(text);
  // A signed count lets the downward loop end when i reaches -1; an unsigned index would wrap
  // round instead.
  const int n = static_cast<int>(items.size());
  if (delta > 0) {
    for (int i = 0; i < n; ++i)
      if (WheelValue(items[static_cast<std::size_t>(i)]) >= v) return i;
  } else if (delta < 0) {
    for (int i = n - 1; i >= 0; --i)
      if (WheelValue(items[static_cast<std::size_t>(i)]) <= v) return i;
  }
  // Reached when delta is zero, the list is empty or no item lies on that side of the value;
  // callers must check for -1 before indexing.
  return -1;
}

}  // namespace fundscape
