// SPDX-License-Identifier: GPL-3.0-or-later
// The run as a whole: threads, buffers and rounds; the parts live beside it
// (return_model.h, failure_detection.h, spending_solve.h,
// retirement_age_search.h, large_run.h, progress_schedule.h).
#include "sim/simulate.h"

#include <algorithm>
#include <memory>
#include <thread>
#include <utility>

#include "sim/large_run.h"
#include "sim/path_rates.h"
#include "sim/progress_schedule.h"
#include "sim/retirement_age_search.h"
#include "sim/sim_summary.h"
#include "sim/sim_workers.h"
#include "sim/simulate_limits.h"
#include "sim/spending_solve.h"

namespace fundscape {
namespace engine {
namespace {

// A positive o.threads wins. Otherwise the machine's count is used, and since
// hardware_concurrency() may return 0 when it cannot tell, 1 is the fallback, so the result is at
// least one thread.
int ThreadCount(const SimOptions& o) {
  if (o.threads > 0) return o.threads;
  const unsigned h = std::thread::hardware_concurrency();
  return h ? static_cast<int>(h) : 1;
}

// Runs one prepared plan from set-up to figures. basic is null for an Advanced Plan, which is what
// keeps the retirement-age search from running for it. When Setup gives a reason, the result goes
// back with that reason and computable still false, before any buffer or thread is touched.
template <class P>
SimResult SimulatePlan(const P& plan, const SimPlan::Basic* basic, const SimOptions& o, const SimLimits& limits,
                       const ReturnsTable& table, const std::stop_token& stop, const SimProgress& progress,
                       SimProgressOptions progressOptions, SimWorkspace* workspace) {
  SimResult result;
  result.method = o.method;
  SimRun<P> run;
  result.reason = Setup(run, plan, o, table, result.used);
  if (!result.reason.empty()) return result;
  result.computable = true;
  // No more threads than batches of paths to give them.
  const int threads = std::min(ThreadCount(o), std::max(1, (run.paths + kBatch - 1) / kBatch));
  // A kept pool is reused only when its size matches exactly; otherwise a new one replaces it in
  // the workspace. The local shared_ptr keeps the pool alive for the whole run.
  std::shared_ptr<SimWorkers> pool;
  if (workspace && workspace->workers && workspace->workers->Size() == threads) pool = workspace->workers;
  if (!pool) pool = std::make_shared<SimWorkers>(threads);
  if (workspace) workspace->workers = pool;
  SimWorkers& workers = *pool;
  std::shared_ptr<Buffers> buffers = workspace && workspace->buffers ? workspace->buffers : std::make_shared<Buffers>();
  if (workspace) workspace->buffers = buffers;
  std::vector<Scratch>& scratch = buffers->scratch;
  auto& keys = buffers->keys;
  // The vector only grows, so after a run with more threads it can hold more entries than this one
  // uses. All of them are reset to this run, because they may still carry the last plan's state.
  if (scratch.size() < static_cast<std::size_t>(threads)) scratch.resize(static_cast<std::size_t>(threads));
  for (auto& s : scratch) s.Reset(run);
  Columns columns;
  columns.n = run.paths;
  columns.years = run.years;
  // Each path and year has two values. With the default limit of 4,194,304, 10,000 paths over 60
  // years (1,200,000 values) are kept whole, while 50,000 paths (6,000,000) make a large run. The
  // second condition ensures that a large run has paths beyond its sample.
  const bool large =
      2 * static_cast<std::size_t>(columns.n) * static_cast<std::size_t>(columns.years) > limits.keepAllValues &&
      columns.n > std::max(1, limits.samplePaths);
  // The stride is the number of paths that have room in the buffer: all of them, or just the
  // sample in a large run. The lower bound of 1 keeps a zero or negative samplePaths from giving
  // an empty sample.
  columns.stride = large ? std::max(1, limits.samplePaths) : columns.n;
  const std::size_t cells = static_cast<std::size_t>(columns.stride) * static_cast<std::size_t>(columns.years);
  // With a rule, its spending and the plan's by year beside the values, in
  // the same kept buffer: fresh ones would be zeroed and faulted in each run.
  if (run.RecordsSpending()) columns.spendYears = std::max(0, run.last - run.spendFirst + 1);
  const std::size_t spendCells = static_cast<std::size_t>(columns.stride) * static_cast<std::size_t>(columns.spendYears);
  const std::size_t allCells = 2 * cells + 2 * spendCells;
  SimWorkspace own;
  SimWorkspace& space = workspace ? *workspace : own;
  if (space.capacity < allCells) {
    space.cells.reset();
    // The doubles are left unset, and a reused buffer still holds an earlier run's values. Only
    // paths already projected may be read, which is why Summarise is told how many are done.
    space.cells = std::make_unique_for_overwrite<double[]>(allCells);
    space.capacity = allCells;
  }
  // One allocation holds four blocks in a row: then, today, spent, planned. With a stride of 2,048
  // and 60 years, cells is 122,880, so today starts there and spent at 245,760.
  columns.then = space.cells.get();
  columns.today = space.cells.get() + cells;
  columns.spent = space.cells.get() + 2 * cells;
  columns.planned = columns.spent + spendCells;
  // Sized by all paths, not by the stride: a large run also needs the failing age of paths whose
  // values it does not keep.
  columns.failAge.resize(static_cast<std::size_t>(columns.n));
  if (o.solve) columns.factorBound.resize(static_cast<std::size_t>(columns.n));
  result.workingBytes = columns.Bytes() + static_cast<std::size_t>(threads) * sizeof(Scratch) +
                        (run.drawnInterest.capacity() + run.drawnInflation.capacity()) * sizeof(double);

  ProgressSchedule schedule(progress, progressOptions, columns.n);
  // The returned copy still has computable set, so a caller must look at cancelled before using
  // any figures.
  const auto cancelled = [&] {
    result.cancelled = true;
    return result;
  };
  if (!large) {
    // Rounds: the first paths alone when someone waits for them, then the rest.
    int done = 0;
    const auto started = ProgressSchedule::Clock::now();
    while (done < columns.n) {
      int end = columns.n;
      if (schedule.Wanted())
        end = !schedule.Reported() ? std::min(columns.n, schedule.FirstRound())
                                   : std::min(columns.n, done + schedule.NextRound(done, started));
      const int from = done;
      // Rounded up, so the last batch may be short; the std::min in the call below stops it at
      // end.
      const int batches = (end - from + kBatch - 1) / kBatch;
      // Batches cover separate path ranges and each worker has its own scratch, so they write side
      // by side without locks.
      workers.Run(batches, stop, [&](int b, int worker) {
        const int begin = from + b * kBatch;
        PathsInto(run, columns, begin, std::min(end, begin + kBatch), scratch[static_cast<std::size_t>(worker)],
                  o.solve);
      });
      // This must come before done moves on: a stopped round may have left batches unrun, and
      // their cells would be read as if they were filled.
      if (stop.stop_requested()) return cancelled();
      done = end;
      if (schedule.Due(done)) {
        // Reports are built on a copy, so the figures of the first paths never end up in the final
        // result.
        SimResult partial = result;
        partial.partial = true;
        Summarise(run, columns, done, workers, keys, partial);
        schedule.Report(partial, done);
      }
    }
    Summarise(run, columns, columns.n, workers, keys, result);
  } else {
    // Rounds end at the first paths reported, at the sample's end, then at
    // four times as many paths each, so that a report's extra pass over the
    // paths so far costs at most a third of the run.
    LargeRun<P> largeRun(run, limits, columns, workers, scratch, stop);
    // With a stride of 2,048, 50,000 paths and a first round of 1,000, the rounds end at 1,000,
    // 2,048, 8,192, 32,768 and 50,000.
    std::vector<int> ends = {columns.stride, columns.n};
    if (schedule.Wanted()) ends.push_back(std::min(columns.n, schedule.FirstRound()));
    // The counter is a long long because multiplying by four could pass the range of int before
    // the comparison with columns.n ends the loop.
    for (long long e = 4LL * columns.stride; e < columns.n; e *= 4) ends.push_back(static_cast<int>(e));
    std::sort(ends.begin(), ends.end());
    // The first round can coincide with the sample's end or the last path; a duplicate end would
    // make an empty round.
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    int done = 0;
    for (const int end : ends) {
      if (!largeRun.Round(done, end)) return cancelled();
      done = end;
      // The stride is always among the ends, so this happens once, before any round beyond the
      // sample. It stands ahead of the Due check because the bins are needed whether or not a
      // report is sent.
      if (done == columns.stride) largeRun.PlaceBins();
      if (!schedule.Due(done)) continue;
      SimResult partial = result;
      partial.partial = true;
      // Up to the stride the values are still in the columns and can be summarised directly.
      // Beyond it, Figures has to go over the paths again, and that pass can be stopped too.
      if (done <= columns.stride) {
        Summarise(run, columns, done, workers, keys, partial);
      } else if (!largeRun.Figures(done, partial)) {
        return cancelled();
      }
      schedule.Report(partial, done);
    }
    if (!largeRun.Figures(columns.n, result)) return cancelled();
    result.workingBytes += largeRun.Bytes();
  }
  if (run.RecordsSpending()) {
    // A large run's figures are those of the paths it keeps.
    SpendingPaths sp;
    sp.paths = std::min(columns.n, columns.stride);
    sp.years = columns.spendYears;
    sp.firstAge = run.spendFirst;
    const std::size_t kept = static_cast<std::size_t>(columns.stride) * static_cast<std::size_t>(columns.spendYears);
    // These spans point into the workspace's buffer and copy nothing, so the buffer must stay as
    // it is until the summary is done.
    sp.spending = {columns.spent, kept};
    sp.planned = {columns.planned, kept};
    result.spending = SummariseSpending(sp, o.minSpending, &workers);
  }
  if (o.solve) {
    // When spending follows the path, a factor changes the path itself, so the solve has to try
    // factors on fresh projections. Otherwise the columns already filled are enough.
    result.solve = run.FollowsPath() ? SolveSpendingByBisection(run, workers, scratch, stop) : SolveSpending(run, columns, scratch);
    if (basic && o.solveRetirementAge && !stop.stop_requested())
      SearchRetirementAge(*basic, o, table, workers, scratch, stop, *result.solve);
    // A stop this late leaves the figures above in place; just the solve may be incomplete.
    if (stop.stop_requested()) result.cancelled = true;
  }
  return result;
}

}  // namespace
}  // namespace engine

SimPlan PrepareSimPlan(const BasicPlanRecord& B, const ProjectionTerms& terms) {
  SimPlan p{SimPlan::Basic{B, PrepareBasic(B, terms), terms}};
  return p;
}

SimPlan PrepareSimPlan(const AdvancedPlanRecord& A, const ProjectionTerms& terms) {
  return SimPlan{PrepareAdvanced(A, terms)};
}

namespace engine {
namespace {

// Uses the same Setup, Reset and FillPath sequence for a single path and returns its yearly rates
// instead of projecting the plan.
template <class P>
SimPathRates RatesOfPath(const P& plan, const SimOptions& o, int path) {
  SimPathRates out;
  SimRun<P> run;
  SimUsed used;
  out.reason = Setup(run, plan, o, o.returns ? *o.returns : BuiltInReturns(), used);
  if (!out.reason.empty()) return out;
  const auto s = std::make_unique<Scratch>();
  s->Reset(run);
  FillPath(run, path, *s);
  out.firstAge = run.first;
  // The scratch arrays are indexed by age and the end is one past run.last, so both ages are
  // included: 40 to 95 gives 56 values, the first belonging to firstAge.
  out.interestPct.assign(s->interest + run.first, s->interest + run.last + 1);
  out.inflationPct.assign(s->inflation + run.first, s->inflation + run.last + 1);
  out.altInflationPct.assign(s->alt + run.first, s->alt + run.last + 1);
  return out;
}

}  // namespace
}  // namespace engine

SimPathRates DrawnPathRates(const SimPlan& plan, const SimOptions& options, int path) {
  if (std::string why = ValidateSimOptions(options); !why.empty()) {
    SimPathRates refused;
    refused.reason = std::move(why);
    return refused;
  }
  if (const auto* b = std::get_if<SimPlan::Basic>(&plan.plan)) return engine::RatesOfPath(b->prepared, options, path);
  return engine::RatesOfPath(std::get<PreparedAdvanced>(plan.plan), options, path);
}

SimResult SimulateWith(const SimPlan& plan, const SimOptions& options, const SimLimits& limits, std::stop_token stop,
                       const SimProgress& progress, SimProgressOptions progressOptions, SimWorkspace* workspace) {
  // Bad options end here with the method and the reason set and computable false, so SimulatePlan
  // can rely on validated options.
  if (std::string why = ValidateSimOptions(options); !why.empty()) {
    SimResult r;
    r.method = options.method;
    r.reason = why;
    return r;
  }
  const ReturnsTable& table = options.returns ? *options.returns : BuiltInReturns();
  if (const auto* b = std::get_if<SimPlan::Basic>(&plan.plan))
    return engine::SimulatePlan(b->prepared, b, options, limits, table, stop, progress, progressOptions, workspace);
  return engine::SimulatePlan(std::get<PreparedAdvanced>(plan.plan), nullptr, options, limits, table, stop, progress,
                              progressOptions, workspace);
}

SimResult Simulate(const SimPlan& plan, const SimOptions& options, std::stop_token stop, const SimProgress& progress,
                   SimProgressOptions progressOptions, SimWorkspace* workspace) {
  return SimulateWith(plan, options, SimLimits{}, std::move(stop), progress, progressOptions, workspace);
}

}  // namespace fundscape
