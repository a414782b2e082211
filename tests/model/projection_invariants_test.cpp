// SPDX-License-Identifier: GPL-3.0-or-later
// The long run: many random but valid plans through both projections, each
// checked against the invariants of the records.
#include "projection_invariants.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <cstdint>
#include <string>

#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "plan_test_helpers.h"

namespace fundscape {
namespace {

// 100,000 plans of each kind in all, in shards that ctest can run side by side.
constexpr int kShards = 4;
constexpr int kPlansPerShard = 25000;

// Cheap enough that the projections, not the dice, take the time.
class RandomPlans {
 public:
  explicit RandomPlans(uint64_t seed) : state_(seed) {}

  // What GetBasicInputs lets through: ages 1..100 in order, nothing negative.
  void Basic(BasicPlanRecord& B) {
    ResetBasic(B);
    B.AgeNow = Int(1, 100);
    B.RetAge = Int(B.AgeNow, 100);
    B.CurrentNW = Amount(5e6);
    B.PreSavings = Amount(2e4);
    B.PreInterest = Amount(20);
    B.PreInflation = Amount(12);
    B.UseFixedNW = Int(0, 1);
    B.RetFixedNW = Amount(5e6);
    B.RetIncome = Amount(2e4);
    B.RetExpenses = Amount(4e4);
    B.RetInterest = Amount(20);
    B.RetInflation = Amount(12);
  }

  // Any grid the user can type with sensible values: the previous plan with
  // a few lines typed anew and a few emptied, and now and then a fresh one;
  // ages 0..100 or none, special lines anywhere, values given or not.
  void Advanced(AdvancedPlanRecord& A) {
    if (Int(0, 19) == 0) ResetAdvanced(A);
    for (int n = Int(1, 8); n > 0; --n) Line(A.Lines[Int(1, 100)]);
    for (int n = Int(0, 3); n > 0; --n) A.Lines[Int(1, 100)] = PlanLine{};
  }

 private:
  void Line(PlanLine& L) {
    static constexpr const char* kDescriptions[] = {"Current Age", "now", "Today", "Retirement", "retire",
                                                    "Trip",        "",    "House", "Care"};
    StoreText(L.Desc, kDescriptions[Int(0, std::size(kDescriptions) - 1)]);
    if (Int(0, 9) == 0) {
      StoreText(L.Age, "");
    } else {
      Value(L.Age, 100, false);
    }
    Maybe(L.IntPct, 15, true);
    Maybe(L.InfPct, 10, true);
    Maybe(L.AltInfPct, 10, true);
    Maybe(L.LumpInc, 200000, false);
    Maybe(L.SocSec, 3000, false);
    Maybe(L.Work, 8000, false);
    Maybe(L.Other, 2000, false);
    Maybe(L.LumpExp, 100000, false);
    Maybe(L.Exp, 6000, false);
    Maybe(L.AltExp, 2000, false);
  }

  uint64_t Next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  int Int(int low, int high) { return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1)); }

  // Mostly a real amount, sometimes exactly 0 or the largest.
  double Amount(double high) {
    switch (Int(0, 9)) {
      case 0: return 0;
      case 1: return high;
      default: return high * static_cast<double>(Next() >> 11) / 9007199254740992.0;
    }
  }

  // A whole number up to `high`, with one decimal for the rates.
  template <std::size_t N>
  void Value(char (&field)[N], int high, bool decimal) {
    char text[16];
    int n = 0;
    char digits[12];
    int whole = Int(0, high);
    int d = 0;
    do {
      digits[d++] = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole != 0);
    while (d > 0) text[n++] = digits[--d];
    if (decimal) {
      text[n++] = '.';
      text[n++] = static_cast<char>('0' + Int(0, 9));
    }
    StoreText(field, std::string_view(text, static_cast<std::size_t>(n)));
  }

  // Given half of the time.
  template <std::size_t N>
  void Maybe(char (&field)[N], int high, bool decimal) {
    if (Int(0, 1) == 0) {
      StoreText(field, "");
    } else {
      Value(field, high, decimal);
    }
  }

  uint64_t state_;
};

class ProjectionInvariants : public ::testing::TestWithParam<int> {};

TEST_P(ProjectionInvariants, HoldForManyRandomValidPlans) {
  RandomPlans plans(20260101 + static_cast<uint64_t>(GetParam()));
  auto basic = std::make_unique<BasicPlanRecord>();
  auto advanced = std::make_unique<AdvancedPlanRecord>();
  BasicPlanRecord& B = *basic;
  AdvancedPlanRecord& A = *advanced;
  int broken = 0;
  for (int i = 0; i < kPlansPerShard && broken < 5; ++i) {
    plans.Basic(B);
    CalculateBasic(B);
    std::string fault = testing::BasicProjectionFault(B);
    for (int a = 0; a <= kLastAge && fault.empty(); ++a)
      if (B.Years[a].EndNW < 0) fault = "negative EndNW at " + std::to_string(a);
    if (!fault.empty()) {
      ADD_FAILURE() << "Basic plan " << i << ": " << fault;
      ++broken;
    }
    plans.Advanced(A);
    CalculateAdvanced(A);
    fault = testing::AdvancedProjectionFault(A);
    if (!fault.empty()) {
      ADD_FAILURE() << "Advanced plan " << i << ": " << fault;
      ++broken;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, ProjectionInvariants, ::testing::Range(0, kShards));

}  // namespace
}  // namespace fundscape
