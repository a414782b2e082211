// SPDX-License-Identifier: GPL-3.0-or-later
// A run's figures from its paths' outcomes: success, failures, solvency,
// windows, and the percentiles and means of the kept values.
#pragma once

#include <span>
#include <vector>

#include "sim/failure_detection.h"
#include "sim/sim_stats.h"
#include "sim/sim_workers.h"

namespace fundscape::engine {

// The figures that need no values: success, failures, solvency, windows.
template <class P>
void SummariseCounts(const SimRun<P>& run, const Columns& columns, int done, SimResult& out) {
  out.paths = done;
  out.firstAge = run.first;
  out.successAge = run.last;
  // One slot for each age from run.first to run.last, so a failure at age f is counted at f -
  // run.first.
  std::vector<int> failuresAt(static_cast<std::size_t>(run.years), 0);
  int successes = 0;
  // The counts below are added onto what is here, so an earlier run's entries must go first.
  out.failureAges.clear();
  // Kept only when asked: pairing two plans' paths needs each outcome.
  if (run.options->pathOutcomes) {
    out.pathSuccess.resize(static_cast<std::size_t>(done));
    for (int i = 0; i < done; ++i)
      out.pathSuccess[static_cast<std::size_t>(i)] = columns.failAge[static_cast<std::size_t>(i)] == kNoFailure ? 1 : 0;
  } else {
    out.pathSuccess.clear();
  }
  for (int i = 0; i < done; ++i) {
    const int f = columns.failAge[static_cast<std::size_t>(i)];
    if (f == kNoFailure) {
      ++successes;
    } else {
      // Needs a failure age within run.first..run.last; kNoFailure has been sorted out above.
      ++failuresAt[static_cast<std::size_t>(f - run.first)];
      ++out.failureAges[f];
    }
  }
  out.successes = successes;
  out.success = WilsonInterval(successes, done);
  out.ages.assign(static_cast<std::size_t>(run.years), SimAge{});
  int failed = 0;
  // A path stays failed from its failure age on, so the failures are summed up year by year. With
  // 1000 paths, 20 failing in the first year and 30 in the second, solvent reads 0.98 and then
  // 0.95.
  for (int t = 0; t < run.years; ++t) {
    failed += failuresAt[static_cast<std::size_t>(t)];
    out.ages[static_cast<std::size_t>(t)].age = run.first + t;
    out.ages[static_cast<std::size_t>(t)].solvent = done ? static_cast<double>(done - failed) / done : 0.0;
  }
  if (run.options->method == SimMethod::Historical) {
    SimWindows w;
    w.firstStart = run.table->years.front().year;
    w.lastStart = run.table->years[static_cast<std::size_t>(done - 1)].year;
    // Path i is the window that starts in the table's row i, so the failed starts come out in
    // table order.
    for (int i = 0; i < done; ++i)
      if (columns.failAge[static_cast<std::size_t>(i)] != kNoFailure)
        w.failedStarts.push_back(run.table->years[static_cast<std::size_t>(i)].year);
    out.windows = std::move(w);
  }
}

// The figures over the first `done` paths, from their kept values.
template <class P>
void Summarise(const SimRun<P>& run, const Columns& columns, int done, SimWorkers& workers,
               std::vector<std::vector<std::uint64_t>>& keys, SimResult& out) {
  // Must come first: it sizes out.ages, whose entries the workers fill in below.
  SummariseCounts(run, columns, done, out);
  const std::size_t stride = static_cast<std::size_t>(columns.stride);
  keys.resize(static_cast<std::size_t>(workers.Size()));
  // Without today's figures only the then-dollar columns are read.
  const int perYear = run.options->todayFigures ? 2 : 1;
  // The empty stop token never asks for a stop, so every column is worked out. Each column writes
  // its own fields of out.ages, so the workers need no lock.
  workers.Run(perYear * run.years, std::stop_token{}, [&](int column, int worker) {
    // With two columns a year, column 5 is year 2 in today's dollars; with one, it is year 5 in
    // then-dollars.
    const int t = column / perYear;
    const bool today = column % perYear != 0;
    const double* table = today ? columns.today : columns.then;
    SimAge& age = out.ages[static_cast<std::size_t>(t)];
    std::span<const double> values(table + static_cast<std::size_t>(t) * stride, static_cast<std::size_t>(done));
    double sum = 0;
    // Floating-point sums depend on the order of adding: 2500 values are added as groups of 1024,
    // 1024 and 452.
    for (std::size_t c = 0; c < values.size(); c += kChunk) {
      double part = 0;
      for (std::size_t i = c; i < std::min(values.size(), c + kChunk); ++i) part += values[i];
      sum += part;
    }
    (today ? age.meanToday : age.meanThen) = done ? sum / done : 0.0;
    auto& scratch = keys[static_cast<std::size_t>(worker)];
    // Grows only, so a later column or run reuses it. Half holds the values' keys, half is the
    // selection's working space.
    if (scratch.size() < 2 * values.size()) scratch.resize(2 * values.size());
    Percentiles(values, kSimPercentiles, today ? std::span<double>(age.today) : std::span<double>(age.then),
                std::span<std::uint64_t>(scratch).first(2 * values.size()));
  });
}

}  // namespace fundscape::engine
