// SPDX-License-Identifier: GPL-3.0-or-later
// A success-rate run for the window: what it is given (copies of the plan on
// display and of the settings), how it runs, and what the window shows of
// its result: the annotation lines and the band.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "model/plan_extension.h"
#include "model/plan_records.h"
#include "sim/simulate.h"
#include "sim/spending_rules.h"
#include "storage/success_settings.h"
#include "success/success_band.h"

namespace fundscape {

SimOptions SimOptionsOf(const SuccessSettings& settings);

// Takes the plan's own part of a run from its extension: the stock share by
// age, the fees, the success age, the floor, the target, the spending rule
// and the minimum spending.
void ApplyPlanExtension(SimOptions& options, const PlanExtension& ext, int retAge);

// The plan's rule as the engine runs it: its parameters over the rule's
// defaults (one out of range stays so, for ValidateSimOptions to name; a rule
// this version does not know becomes one no run accepts). And back: the
// parameters the rule reads that differ from its defaults.
SpendingRule SpendingRuleOfPlan(const PlanSpending& spending);
PlanSpending PlanSpendingOf(const SpendingRule& rule, double minSpending);

// What the lines say of the plan itself.
struct SuccessPlanFacts {
  bool basic = true;
  double ratePct = 0;              // interest at the first projected age
  double rateInRetirementPct = 0;  // and at the retirement age
  int retAge = 65;
  double targetPct = 90;              // the plan's target of the spending solve
  double stocksPct = 60;              // the plan's stock share at the first projected age
  double stocksInRetirementPct = 60;  // and at the retirement age
  std::string rule = "constant";      // the plan's spending rule, by its name
  double minSpending = 0;             // today's dollars a month; 0: none
};

// Everything a run reads, copied on the window's thread.
struct SuccessJob {
  SimPlan plan;
  SimOptions options;
  // Read by the run itself, so a file that changed or went since the last
  // run is seen as it is now.
  std::string returnsFile;
  std::string returnsStamp;  // ReturnsFileStamp when the job was made
  int pathsAsked = 0;  // the settings' paths; options.paths may be fewer (memory)
  SuccessPlanFacts facts;
};

// Whether two jobs give the same figures: the same prepared plan, the same
// options and the same returns file, unchanged on disk since `b` was made.
// The paths a tighter memory held count as the paths asked for: the figure of
// more paths is as good. So do the spending figures `b` asks for and `a`
// does not: its figures are `a`'s and more.
bool SameFigures(const SuccessJob& a, const SuccessJob& b);

// The returns file's size and time of change, for SameFigures; empty for the built-in data.
std::string ReturnsFileStamp(const std::string& file);

// What a run may take: half the memory free now, at most 1 GiB, at least
// 128 MiB. A million paths need about 20 MB, 36 MB with solving.
std::size_t SuccessMemoryBudget();

// The paths asked for, or as many fewer (at least 1,000) as fit in the budget.
int PathsWithin(int paths, std::size_t budgetBytes);

SuccessJob MakeSuccessJob(const BasicPlanRecord& B, const PlanExtension& ext, const SuccessSettings& settings,
                          std::size_t budgetBytes = SuccessMemoryBudget());
SuccessJob MakeSuccessJob(const AdvancedPlanRecord& A, const PlanExtension& ext, const SuccessSettings& settings,
                          std::size_t budgetBytes = SuccessMemoryBudget());

// The spending figures of "Spending by Age" for a job: a rule or a minimum
// spending gives them anyway, the plan's own spending every year only when asked.
void AskSpendingFigures(SimOptions& options);

// Runs above this many paths refine progressively; smaller ones take a few
// milliseconds whole, where reporting their first 1,000 paths would only
// delay the whole result.
inline constexpr int kRefineAbovePaths = 10000;

// Runs on a worker thread. `partial` receives the progress reports of a run
// of more than kRefineAbovePaths paths (the first 1,000 paths, then at most
// every 100 ms). A returns file that cannot be read gives a result that is
// not computable and says why.
SimResult RunSuccessJob(const SuccessJob& job, std::stop_token stop,
                        const std::function<void(const SimResult&)>& partial = {},
                        SimWorkspace* workspace = nullptr);

// The engine's buffers and threads for runs that follow one another: each run
// takes a workspace no other run holds and gives it back when it lets go.
// One that grew past `keepBytes` (a million paths) goes instead of waiting.
class SuccessWorkspaces {
 public:
  explicit SuccessWorkspaces(std::size_t keepBytes = std::size_t{64} << 20);
  std::shared_ptr<SimWorkspace> Take();
  std::size_t Idle() const;

 private:
  struct Shared {
    mutable std::mutex mutex;
    std::vector<std::unique_ptr<SimWorkspace>> idle;
    std::size_t keepBytes = 0;
  };
  std::shared_ptr<Shared> shared_;
};

// What the window shows of a result.
struct SuccessView {
  std::vector<std::string> lines;  // the annotation's success lines
  // In today's dollars (each path deflated by its own inflation), so that the
  // chart can show them in the plan's dollars beside its bars; empty when
  // there is nothing to draw.
  std::vector<BandColumn> band;
  // What the chart's scale is chosen on: the band, or while a run refines,
  // the band of its first report, so the axis holds still between rounds.
  std::vector<BandColumn> scaleBand;
  int successAge = 0;
  // "Success by Age": the share of paths still solvent at the end of each
  // age, and how many paths failed first in it.
  struct AgeSurvival {
    int age = 0;
    double solvent = 0;
    int failures = 0;
    bool operator==(const AgeSurvival&) const = default;
  };
  std::vector<AgeSurvival> survival;
  // "Spending by Age": the percentiles of the year's spending, today's
  // dollars a month, from the retirement age to the success age (none when no
  // retirement year falls in that range). Only a final result of a run that
  // asked for them has them (spendingFigures).
  std::vector<BandColumn> spending;
  bool spendingFigures = false;
  bool partial = false;
  bool operator==(const SuccessView&) const = default;
};

// `pathsAsked` above the result's paths (memory held fewer) is said in the line.
SuccessView ViewOf(const SimResult& result, const SuccessSettings& settings, int pathsAsked = 0,
                   const SuccessPlanFacts& facts = {});

// The view to show after `shown` when `next` arrives: a later round of the
// same refining run keeps the scale of the first round; the final result
// sets its own.
SuccessView Refined(const SuccessView& shown, SuccessView next, bool sameRun);

}  // namespace fundscape
