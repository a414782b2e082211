// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_run.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "sim/returns_data.h"
#include "model/number_text.h"
#include "success/success_text.h"

namespace fundscape {
namespace {

std::string FileName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? path : name;
}

}  // namespace

SimOptions SimOptionsOf(const SuccessSettings& in) {
  const SuccessSettings s = Clamped(in);
  SimOptions o;
  o.method = s.method;
  o.paths = s.paths;
  o.stocksPct = s.stocks;
  o.stocksInRetirementPct = s.stocksInRetirement;
  o.volatilityPct = s.volatility;
  o.varyInflation = s.varyInflation != 0;
  o.successAge = s.successAge;
  o.floor = s.floor;
  o.targetPct = s.target;
  o.solve = s.solve != 0;
  // The window draws then-dollars only and shows no earliest retirement age:
  // their work would only delay the band.
  o.todayFigures = false;
  o.solveRetirementAge = false;
  return o;
}

std::size_t SuccessMemoryBudget() {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  std::size_t available = 0;
  std::ifstream info("/proc/meminfo");
  std::string key;
  std::size_t kb = 0;
  while (info >> key >> kb) {
    if (key == "MemAvailable:") {
      available = kb * 1024;
      break;
    }
    info.ignore(256, '\n');
  }
  if (available == 0) {
    const long pages = ::sysconf(_SC_AVPHYS_PAGES);
    const long size = ::sysconf(_SC_PAGESIZE);
    if (pages > 0 && size > 0) available = static_cast<std::size_t>(pages) * static_cast<std::size_t>(size);
  }
  return std::clamp(available / 2, 128 * kMiB, 1024 * kMiB);
}

int PathsWithin(int paths, std::size_t budgetBytes) {
  // The engine's columns, sample, bins and gathers stay within a fixed bound
  // however many paths run; what grows is a failure age and a spending
  // factor (two with solving) a path.
  constexpr std::size_t kEngineBound = std::size_t{64} << 20;
  constexpr std::size_t kPerPath = sizeof(std::int16_t) + 2 * sizeof(double);
  const std::size_t fit = budgetBytes > kEngineBound ? (budgetBytes - kEngineBound) / kPerPath : 0;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(paths, 0)),
                                                 std::max<std::size_t>(fit, 1000)));
}

namespace {

SuccessJob JobOf(SimPlan plan, const SuccessSettings& settings, std::size_t budgetBytes) {
  SuccessJob job{std::move(plan), SimOptionsOf(settings), settings.returnsFile, 0};
  job.pathsAsked = job.options.paths;
  if (job.options.method != SimMethod::Historical)
    job.options.paths = PathsWithin(job.options.paths, budgetBytes);
  return job;
}

}  // namespace

SuccessJob MakeSuccessJob(const BasicPlanRecord& B, const SuccessSettings& settings, std::size_t budgetBytes) {
  return JobOf(PrepareSimPlan(B), settings, budgetBytes);
}

SuccessJob MakeSuccessJob(const AdvancedPlanRecord& A, const SuccessSettings& settings, std::size_t budgetBytes) {
  return JobOf(PrepareSimPlan(A), settings, budgetBytes);
}

SimResult RunSuccessJob(const SuccessJob& job, std::stop_token stop,
                        const std::function<void(const SimResult&)>& partial, SimWorkspace* workspace) {
  SimOptions options = job.options;
  if (!job.returnsFile.empty()) {
    ReturnsResult table = ReadReturnsFile(job.returnsFile);
    if (!table) {
      SimResult refused;
      refused.method = options.method;
      refused.reason = "the returns file " + FileName(job.returnsFile) + " cannot be used (" +
                       table.error().Message() + ")";
      return refused;
    }
    options.returns = std::make_shared<const ReturnsTable>(std::move(table.value()));
  }
  SimProgress progress;
  if (partial && options.method != SimMethod::Historical && options.paths > kRefineAbovePaths)
    progress = [&partial](const SimResult& r, double) { partial(r); };
  return Simulate(job.plan, options, std::move(stop), progress, {}, workspace);
}

SuccessWorkspaces::SuccessWorkspaces(std::size_t keepBytes) : shared_(std::make_shared<Shared>()) {
  shared_->keepBytes = keepBytes;
}

std::shared_ptr<SimWorkspace> SuccessWorkspaces::Take() {
  std::unique_ptr<SimWorkspace> workspace;
  {
    const std::scoped_lock lock(shared_->mutex);
    if (!shared_->idle.empty()) {
      workspace = std::move(shared_->idle.back());
      shared_->idle.pop_back();
    }
  }
  if (!workspace) workspace = std::make_unique<SimWorkspace>();
  // The pool's state lives as long as the last workspace out, whichever goes first.
  return std::shared_ptr<SimWorkspace>(workspace.release(), [shared = shared_](SimWorkspace* w) {
    std::unique_ptr<SimWorkspace> back(w);
    if (back->capacity * sizeof(double) > shared->keepBytes) return;
    const std::scoped_lock lock(shared->mutex);
    if (shared->idle.size() < 2) shared->idle.push_back(std::move(back));
  });
}

std::size_t SuccessWorkspaces::Idle() const {
  const std::scoped_lock lock(shared_->mutex);
  return shared_->idle.size();
}

SuccessView ViewOf(const SimResult& r, const SuccessSettings& settings, int pathsAsked) {
  SuccessView view;
  view.partial = r.partial;
  if (!r.computable) {
    view.lines.push_back(NotComputableLineText(r.reason.empty() ? "the plan cannot be simulated" : r.reason));
    return view;
  }
  const bool historical = r.method == SimMethod::Historical;
  std::string line = SuccessLineText({r.success.rate, r.success.low, r.success.high, r.paths, historical});
  if (!historical && !r.partial && pathsAsked > r.paths)
    line += " (of " + FormatPicture(pathsAsked, "##,###,##0") + ": the memory holds no more)";
  view.lines.push_back(std::move(line));
  if (r.solve) {
    view.lines.push_back(SpendingLineText(
        settings.target, r.solve->factor ? std::optional<double>(r.solve->monthlySpendingToday) : std::nullopt,
        r.solve->reason));
  }
  view.band.reserve(r.ages.size());
  // kSimPercentiles: 5, 10, 25, 50, 75, 90, 95.
  for (const SimAge& a : r.ages) view.band.push_back({a.age, a.then[1], a.then[2], a.then[3], a.then[4], a.then[5]});
  return view;
}

}  // namespace fundscape
