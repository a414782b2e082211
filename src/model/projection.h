// SPDX-License-Identifier: GPL-3.0-or-later
// The projection seam: a plan turned once into plain yearly inputs, and the
// projection over those inputs and a path of yearly rates. The calculation of
// the record is the projection with the plan's own rates; a simulation runs the
// same projection again with other rates, without allocating.
#pragma once

#include <cstdint>

#include "model/plan_extension.h"
#include "model/plan_records.h"

namespace fundscape {

inline constexpr int kAges = kLastAge + 1;

// Yearly rates in percent, indexed by age 0..100. A path replaces the rows it
// covers; the rows outside it keep the plan's own.
struct RatePath {
  const double* interestPct;
  const double* inflationPct;
  const double* altInflationPct;  // read by the Advanced Plan only
};

// The Basic Plan as yearly inputs. Ages are already limited to the table.
struct PreparedBasic {
  int32_t ageNow;
  int32_t retAge;
  int32_t firstAge;   // RetAge with a fixed retirement net worth, else AgeNow
  int32_t useFixed;   // the record's UseFixedNW as stored
  double startNW;     // EndNW of the row before firstAge
  double currentNW;
  double preSavings;  // monthly, now dollars
  double retIncome;
  double retExpenses;
  double interestPct[kAges];  // the plan's own: PreInterest below RetAge, RetInterest from it on, less the fees
  double inflationPct[kAges];
  IncomeIndexing incomePace;  // of the retirement income, from the retirement age on
  bool operator==(const PreparedBasic&) const = default;
};

// One year of Advanced Plan cash flows in now dollars, as the carry-forward
// fill leaves them (monthly values widened from single precision).
struct AdvancedFlows {
  double nmSoc, nmWrk, nmOth, nmExp, nmAlt;
  double lumpInc, lumpExp;
  bool hasLumpInc;  // only after the current age
  bool hasLumpExp;
  bool operator==(const AdvancedFlows&) const = default;
};

// The Advanced Plan as yearly inputs: header values and every row's rates and
// flows, read from the lines once.
struct PreparedAdvanced {
  int32_t ageNow;
  int32_t retAge;
  double currentNW;
  double interestPct[kAges];
  double inflationPct[kAges];
  double altInflationPct[kAges];
  AdvancedFlows flows[kAges];
  // How Social Security, work and other income keep pace; an amount starts
  // at the current age and at each age its monthly value changes.
  IncomeIndexing socPace, wrkPace, othPace;
  bool operator==(const PreparedAdvanced&) const = default;
};

// The fees come off every year's interest rate here, so that a path drawn
// around the plan's own rates carries them too.
PreparedBasic PrepareBasic(const BasicPlanRecord& B, const ProjectionTerms& terms = {});
PreparedAdvanced PrepareAdvanced(const AdvancedPlanRecord& A, const ProjectionTerms& terms = {});

// The plan's own rates as a path.
RatePath OwnRates(const PreparedBasic& P);
RatePath OwnRates(const PreparedAdvanced& P);

// Writes every derived field of the record from the prepared plan and its own
// rates (the inputs of the record are not read).
void ProjectBasic(const PreparedBasic& P, BasicPlanRecord& B);
void ProjectAdvanced(const PreparedAdvanced& P, AdvancedPlanRecord& A);

// What a path projection gives for each age from the first projected age to
// lastAge: the end-of-year net worth in then dollars and the path's deflator
// (the product of 1 + inflation over the years after the first projected age).
// With slope given (and raw beside it), it also receives the net worth as it
// would be if it were never held at 0 (raw) and how much that falls for each
// unit more of the expense factor (slope): rawEndNW(k') = raw - (k' - k) * slope.
struct PathOutput {
  double* endNW;     // indexed by age
  double* deflator;  // indexed by age
  double* slope = nullptr;
  double* raw = nullptr;
};

// A rule for the spending from the retirement age on that follows the path:
// asked once a year, from the retirement age on, for the factor on that year's
// monthly expenses, given the net worth at the start of the year (then
// dollars), the year's interest and inflation (percent), the year's
// expenses and incomes as the projection books them (then dollars, a year:
// the expenses at factor 1 as charged, the Basic Plan's with the year's
// inflation on them; the incomes with the interest they earn from the year's
// start; lump sums are in neither) and the deflator that takes the year's
// dollars to today's.
class ExpenseRule {
 public:
  virtual double Factor(int age, double startNW, double interestPct, double inflationPct,
                        double chargedYearlyExpenses, double creditedYearlyIncomes, double deflator) = 0;

 protected:
  ~ExpenseRule() = default;
};

// The projection of a rate path up to lastAge (at most 100), with every
// monthly expense from the retirement age on multiplied by expenseFactor.
// With OwnRates and factor 1: the Advanced rows equal ProjectAdvanced's bit for
// bit; the Basic rows equal ProjectBasic's within rounding, since the path
// multiplies yearly factors where the record raises powers.
void ProjectBasicPath(const PreparedBasic& P, const RatePath& rates, int lastAge, double expenseFactor,
                      const PathOutput& out);
void ProjectAdvancedPath(const PreparedAdvanced& P, const RatePath& rates, int lastAge, double expenseFactor,
                         const PathOutput& out);
// The same with the factor of each year from the rule (times expenseFactor);
// out.slope is not filled.
void ProjectBasicPath(const PreparedBasic& P, const RatePath& rates, int lastAge, double expenseFactor,
                      ExpenseRule& rule, const PathOutput& out);
void ProjectAdvancedPath(const PreparedAdvanced& P, const RatePath& rates, int lastAge, double expenseFactor,
                         ExpenseRule& rule, const PathOutput& out);

// The first projected age: the first year a path covers.
inline int32_t FirstProjectedAge(const PreparedBasic& P) { return P.firstAge; }
inline int32_t FirstProjectedAge(const PreparedAdvanced& P) { return P.ageNow; }

}  // namespace fundscape
