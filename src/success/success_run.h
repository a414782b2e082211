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

#include "model/plan_records.h"
#include "sim/simulate.h"
#include "storage/success_settings.h"
#include "success/success_band.h"

namespace fundscape {

SimOptions SimOptionsOf(const SuccessSettings& settings);

// Everything a run reads, copied on the window's thread.
struct SuccessJob {
  SimPlan plan;
  SimOptions options;
  // Read by the run itself, so a file that changed or went since the last
  // run is seen as it is now.
  std::string returnsFile;
  int pathsAsked = 0;  // the settings' paths; options.paths may be fewer (memory)
};

// What a run may take: half the memory free now, at most 1 GiB, at least
// 128 MiB. A million paths need about 20 MB, 36 MB with solving.
std::size_t SuccessMemoryBudget();

// The paths asked for, or as many fewer (at least 1,000) as fit in the budget.
int PathsWithin(int paths, std::size_t budgetBytes);

SuccessJob MakeSuccessJob(const BasicPlanRecord& B, const SuccessSettings& settings,
                          std::size_t budgetBytes = SuccessMemoryBudget());
SuccessJob MakeSuccessJob(const AdvancedPlanRecord& A, const SuccessSettings& settings,
                          std::size_t budgetBytes = SuccessMemoryBudget());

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
  std::vector<BandColumn> band;    // empty when there is nothing to draw
  bool partial = false;
  bool operator==(const SuccessView&) const = default;
};

// `pathsAsked` above the result's paths (memory held fewer) is said in the line.
SuccessView ViewOf(const SimResult& result, const SuccessSettings& settings, int pathsAsked = 0);

}  // namespace fundscape
