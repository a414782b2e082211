// SPDX-License-Identifier: GPL-3.0-or-later
// The success-rate engine: how likely the plan's money lasts when the yearly
// returns and inflation vary, by rolling historical windows, a block bootstrap
// of history or lognormal draws around the plan's own rates. Plain code on
// copies: a caller runs Simulate on a worker thread with its own SimPlan.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "model/plan_records.h"
#include "model/projection.h"
#include "sim/sim_options.h"
#include "sim/sim_stats.h"
#include "sim/spending_stats.h"

namespace fundscape {

// A plan ready to simulate: its prepared yearly inputs. The Basic Plan keeps
// its record too, since the retirement-age solve prepares it again.
struct SimPlan {
  struct Basic {
    BasicPlanRecord record;
    PreparedBasic prepared;
    ProjectionTerms terms;
  };
  std::variant<Basic, PreparedAdvanced> plan;
  bool IsBasic() const { return plan.index() == 0; }
};
SimPlan PrepareSimPlan(const BasicPlanRecord& B, const ProjectionTerms& terms = {});
SimPlan PrepareSimPlan(const AdvancedPlanRecord& A, const ProjectionTerms& terms = {});

inline constexpr std::array<double, 7> kSimPercentiles = {0.05, 0.10, 0.25, 0.50, 0.75, 0.90, 0.95};

struct SimAge {
  int age = 0;
  double solvent = 0;  // share of paths that have not failed at this age or before
  std::array<double, 7> then{};   // EndNW percentiles, then dollars
  std::array<double, 7> today{};  // EndNW / the path's deflator
  double meanThen = 0;
  double meanToday = 0;
};

struct SimWindows {
  int firstStart = 0;
  int lastStart = 0;
  std::vector<int> failedStarts;
};

struct SimSolve {
  double target = 0;  // fraction
  // The largest factor on the expenses from the retirement age on that keeps
  // the success rate at the target; unset when none does (reason says why).
  std::optional<double> factor;
  // factor x the monthly expenses, now dollars, of the first year from the
  // retirement age on that has any (spendingAge; unset when none has)
  double monthlySpendingToday = 0;
  std::optional<int> spendingAge;
  std::optional<int> earliestRetirementAge;  // Basic Plan only, when some age reaches the target
  // Retirement ages after the earliest that fall below the target again.
  std::vector<int> laterAgesBelowTarget;
  std::string reason;
};

// The values a run used, the defaults filled in.
struct SimUsed {
  double volatilityPct = 0;        // lognormal, before retirement
  double volatilityInRetirementPct = 0;
  double inflationSdPct = 0;       // lognormal with varying inflation
  double inflationAutocorrelation = 0;
  double inflationCorrelation = 0;
  int historyYears = 0;
  std::string source;
};

struct SimResult {
  bool computable = false;
  std::string reason;  // why not, when not computable
  bool cancelled = false;
  bool partial = false;  // a progress report over the first `paths` paths
  SimMethod method = SimMethod::Historical;
  int paths = 0;      // the paths the figures are over
  int successes = 0;
  RateInterval success;
  int firstAge = 0;
  int successAge = 0;
  std::optional<SimWindows> windows;  // historical only
  std::vector<SimAge> ages;           // firstAge .. successAge
  std::map<int, int> failureAges;     // first failing age: paths
  std::optional<SimSolve> solve;
  // What the rule does to the spending, when the options have one (or a
  // minimum spending); a large run's are over the paths it keeps.
  std::optional<SpendingSummary> spending;
  // With SimOptions::pathOutcomes: 1 for each path that lasted to the success
  // age, 0 for one that failed, by path number (progress reports too).
  std::vector<std::uint8_t> pathSuccess;
  SimUsed used;
  std::size_t workingBytes = 0;  // the engine's own buffers for the run
};

// Called from the running thread: after the first min(1000, paths) paths, then
// at most every interval with the paths done so far. fraction is of the paths.
using SimProgress = std::function<void(const SimResult& partial, double fraction)>;

struct SimProgressOptions {
  int firstPaths = 1000;
  int intervalMs = 100;
};

// The large buffers of a run (two values per path and year, for at most a
// few million values: a larger run keeps those of its first paths), for a caller
// that runs again and again (a window refining or re-running after edits):
// kept here, a later run writes into memory it already has instead of fresh
// pages. One workspace serves one run at a time.
class SimWorkers;  // the engine's threads
namespace engine {
struct Buffers;  // the workers' own buffers
}
struct SimWorkspace {
  std::unique_ptr<double[]> cells;
  std::size_t capacity = 0;  // doubles
  std::shared_ptr<SimWorkers> workers;  // kept for the next run that wants as many
  // Kept too: fresh ones would be mapped, faulted in and unmapped on every run.
  std::shared_ptr<engine::Buffers> buffers;
};

// Runs the simulation. The stop token is checked between batches of paths; a
// stopped run returns with cancelled set. The result is the same for every
// thread count and depends on the seed and the path number only. A run too
// large to keep every value projects its paths again to gather the values its
// percentiles need, with the same figures to the bit as keeping them all.
SimResult Simulate(const SimPlan& plan, const SimOptions& options, std::stop_token stop = {},
                   const SimProgress& progress = {}, SimProgressOptions progressOptions = {},
                   SimWorkspace* workspace = nullptr);

}  // namespace fundscape
