// SPDX-License-Identifier: GPL-3.0-or-later
// Where a path fails: the first age its net worth reaches the floor line, and
// with the solve, the largest spending factor it survives below.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sim/sim_path.h"

namespace fundscape::engine {

// The stored outcome of every path of the main run.
struct Columns {
  int n = 0;      // paths
  int years = 0;  // ages first..last
  // [year * stride + path] in the workspace's cells, for the first `stride`
  // paths (all of them unless the run is large); every cell is written before it is read
  int stride = 0;
  double* then = nullptr;
  double* today = nullptr;
  std::vector<std::int16_t> failAge;
  std::vector<double> factorBound;  // the largest spending factor the path survives below (solve only)
  // With a rule: each retirement year's spending and the plan's, today's
  // dollars a year, [t * stride + path] from the run's spendFirst on, in the
  // workspace's cells too.
  int spendYears = 0;
  double* spent = nullptr;
  double* planned = nullptr;
  std::size_t Bytes() const {
    return (2 * static_cast<std::size_t>(stride) * static_cast<std::size_t>(years + spendYears) +
            factorBound.capacity()) *
               sizeof(double) +
           failAge.capacity() * sizeof(std::int16_t);
  }
};

// Projects paths [begin, end), at most a batch, into the scratch's blocks,
// and their first failing ages (and factors) when asked; with `spending`, a
// rule's spending of path i goes to its columns at i. With the solve, a
// surviving path's largest factor comes from the same pass: until a path fails
// its net worth is affine in the factor, EndNW(k) = EndNW(1) - (k - 1) slope.
template <class P>
void ProjectBatch(const SimRun<P>& run, int begin, int end, Scratch& s, bool solve, std::int16_t* failAge,
                  double* factorBound, const SpendingOut& spending = {}) {
  const int first = run.first, last = run.last;
  const double floor = run.floor;
  // A policy that follows the path is solved by bisection: no slopes.
  solve = solve && !run.FollowsPath();
  const PathOutput out{s.end, s.deflator, solve ? s.slope : nullptr, solve ? s.raw : nullptr};
  for (int i = begin; i < end; ++i) {
    FillPath(run, i, s);
    SpendingOut to;
    if (spending.spent) {
      to = spending;
      to.spent += i;
      to.planned += i;
    }
    const int belowMinimum = ProjectPath(run, RatePath{s.interest, s.inflation, s.alt}, 1.0, out, to);
    int fail = kNoFailure;
    double lowest = kInf;
    const int j = i - begin;
    for (int a = first; a <= last; ++a) {
      const double endNW = s.end[a], deflator = s.deflator[a];
      const double line = floor > 0 ? floor * deflator : 0.0;
      if (endNW <= line && fail == kNoFailure) fail = a;
      const int at = (a - first) * kBatch + j;
      s.thenBlock[at] = endNW;
      s.todayBlock[at] = deflator > 0 ? endNW / deflator : 0.0;
      if (solve) {
        // Held at 0 or not, a path fails first where its unclamped net worth
        // first reaches the line, and that is affine in the factor.
        const double margin = s.raw[a] - line;
        if (s.slope[a] > 0) {
          if (margin < (lowest - 1) * s.slope[a]) lowest = 1 + margin / s.slope[a];  // divides only for a new low
        } else if (!(margin > 0)) {
          lowest = -kInf;  // fails whatever the factor (expenses that fall with it are not looked for)
        }
      }
    }
    fail = std::min(fail, belowMinimum);
    if (failAge) failAge[i] = static_cast<std::int16_t>(fail);
    if (solve) factorBound[i] = lowest;
  }
}

// Projects paths [begin, end) into the columns.
template <class P>
void PathsInto(const SimRun<P>& run, Columns& columns, int begin, int end, Scratch& s, bool solve) {
  solve = solve && !run.FollowsPath();
  const std::size_t stride = static_cast<std::size_t>(columns.stride);
  SpendingOut spending;
  if (columns.spendYears > 0) spending = {columns.spent, columns.planned, stride};
  ProjectBatch(run, begin, end, s, solve, columns.failAge.data(), solve ? columns.factorBound.data() : nullptr,
               spending);
  const std::size_t count = static_cast<std::size_t>(end - begin) * sizeof(double);
  for (int t = 0; t <= run.last - run.first; ++t) {
    const std::size_t at = static_cast<std::size_t>(t) * stride + static_cast<std::size_t>(begin);
    std::memcpy(columns.then + at, s.thenBlock + t * kBatch, count);
    std::memcpy(columns.today + at, s.todayBlock + t * kBatch, count);
  }
}

// Whether path i survives with the given expense factor.
template <class P>
bool Survives(const SimRun<P>& run, int i, double factor, Scratch& s) {
  FillPath(run, i, s);
  if (ProjectPath(run, RatePath{s.interest, s.inflation, s.alt}, factor, {s.end, s.deflator}) != kNoFailure)
    return false;
  for (int a = run.first; a <= run.last; ++a) {
    const double line = run.floor > 0 ? run.floor * s.deflator[a] : 0.0;
    if (s.end[a] <= line) return false;
  }
  return true;
}

inline int NeededSuccesses(double target, int n) {
  return std::clamp(static_cast<int>(std::ceil(target * n - 1e-9)), 0, n);
}

}  // namespace fundscape::engine
