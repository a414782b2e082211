// SPDX-License-Identifier: GPL-3.0-or-later
// A run with more values than are kept: bins placed from a sample, counts in
// one pass, and the values near the wanted ranks gathered in the next.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "sim/rank_bins.h"
#include "sim/sim_summary.h"
#include "sim/simulate_limits.h"

namespace fundscape::engine {

// Pieces of [begin, end) that stay inside groups of kChunk paths, each
// processed in path order by one worker: the means' group sums carry on
// from one round to the next.
inline std::vector<std::pair<int, int>> ChunkPieces(int begin, int end) {
  std::vector<std::pair<int, int>> pieces;
  for (int b = begin; b < end;) {
    const int e = std::min(end, (b / kChunk + 1) * kChunk);
    pieces.emplace_back(b, e);
    b = e;
  }
  return pieces;
}

// A run with more values than are kept: the first paths are kept whole as a
// sample, every path's values are counted into bins placed from the sample,
// and each report (the last one included) gathers the values of the bins that
// hold the wanted ranks in a pass that projects the paths again.
template <class P>
class LargeRun {
 public:
  LargeRun(const SimRun<P>& run, const SimLimits& limits, Columns& columns, SimWorkers& workers, std::vector<Scratch>& scratch,
           const std::stop_token& stop)
      : run_(run), limits_(limits), out_(columns), workers_(workers), scratch_(scratch), stop_(stop),
        columnCount_(2 * run.years),
        sums_(static_cast<std::size_t>((columns.n + kChunk - 1) / kChunk) * static_cast<std::size_t>(2 * run.years),
              0.0) {}

  // Projects paths [begin, end) (in the sample or after it), keeping the
  // failures and group sums; false when stopped.
  bool Round(int begin, int end) {
    const auto pieces = ChunkPieces(begin, end);
    const bool sample = end <= out_.stride;
    workers_.Run(static_cast<int>(pieces.size()), stop_, [&](int k, int worker) {
      const auto [from, to] = pieces[static_cast<std::size_t>(k)];
      Scratch& s = scratch_[static_cast<std::size_t>(worker)];
      double* sums = sums_.data() + static_cast<std::size_t>(from / kChunk) * static_cast<std::size_t>(columnCount_);
      for (int b = from; b < to; b += kBatch) {
        const int e = std::min(to, b + kBatch);
        if (sample) {
          PathsInto(run_, out_, b, e, s, run_.options->solve);
        } else {
          ProjectBatch(run_, b, e, s, run_.options->solve, out_.failAge.data(), run_.options->solve ? out_.factorBound.data() : nullptr);
        }
        for (int c = 0; c < columnCount_; ++c) {
          const double* v = (c % 2 ? s.todayBlock : s.thenBlock) + (c / 2) * kBatch;
          double sum = sums[c];
          for (int j = 0; j < e - b; ++j) sum += v[j];
          sums[c] = sum;
          if (!sample) first_->Take(c, v, static_cast<std::size_t>(e - b), worker);
        }
      }
    });
    return !stop_.stop_requested();
  }

  // Once the sample is complete: the first pass's bins from it, and its counts.
  void PlaceBins() {
    const std::size_t m = static_cast<std::size_t>(out_.stride);
    const std::vector<std::size_t> ranks = Ranks(static_cast<std::size_t>(out_.n));
    std::vector<double> quantiles;
    for (const std::size_t r : ranks)
      quantiles.push_back(out_.n > 1 ? static_cast<double>(r) / static_cast<double>(out_.n - 1) : 0.0);
    std::vector<std::uint64_t> sorted(static_cast<std::size_t>(columnCount_) * m);
    workers_.Run(columnCount_, std::stop_token{}, [&](int c, int) {
      const double* v = Values(c);
      std::uint64_t* k = sorted.data() + static_cast<std::size_t>(c) * m;
      for (std::size_t i = 0; i < m; ++i) k[i] = OrderedKey(v[i]);
      std::sort(k, k + m);
    });
    plan_ = BinPlan(columnCount_);
    for (int c = 0; c < columnCount_; ++c)
      AddSampledColumn(plan_, {sorted.data() + static_cast<std::size_t>(c) * m, m}, quantiles, limits_.binsPerColumn);
    first_ = std::make_unique<BinSink>(plan_, workers_.Size());
    workers_.Run(columnCount_, std::stop_token{}, [&](int c, int worker) { first_->Take(c, Values(c), m, worker); });
    bytes_ = std::max(bytes_, sorted.capacity() * sizeof(std::uint64_t));
  }

  // The percentiles and means over the first `done` paths (all projected and
  // counted); false when stopped.
  bool Figures(int done, SimResult& out) {
    SummariseCounts(run_, out_, done, out);
    const std::size_t n = static_cast<std::size_t>(done);
    const std::vector<std::size_t> ranks = Ranks(n);
    const std::vector<std::uint32_t> counts = first_->SummedCounts();
    RankSearch search(plan_, counts, ranks);
    std::size_t peak = 0;
    while (!search.Done()) {
      const BinPlan pass =
          search.NextPass(limits_.gatherKeys, limits_.refineBins, limits_.binsPerColumn * static_cast<std::size_t>(columnCount_));
      BinSink sink(pass, workers_.Size());
      peak = std::max(peak, pass.Bytes() + sink.Bytes());
      workers_.Run(columnCount_, stop_, [&](int c, int worker) {
        sink.Take(c, Values(c), static_cast<std::size_t>(out_.stride), worker);
      });
      const auto pieces = ChunkPieces(out_.stride, done);
      workers_.Run(static_cast<int>(pieces.size()), stop_, [&](int k, int worker) {
        const auto [from, to] = pieces[static_cast<std::size_t>(k)];
        Scratch& s = scratch_[static_cast<std::size_t>(worker)];
        for (int b = from; b < to; b += kBatch) {
          const int e = std::min(to, b + kBatch);
          ProjectBatch(run_, b, e, s, false, nullptr, nullptr);
          for (int c = 0; c < columnCount_; ++c)
            sink.Take(c, (c % 2 ? s.todayBlock : s.thenBlock) + (c / 2) * kBatch, static_cast<std::size_t>(e - b),
                      worker);
        }
      });
      if (stop_.stop_requested()) return false;
      search.Absorb(pass, sink);
      if (search.Failed()) break;
    }
    bytes_ = std::max(bytes_, peak + counts.capacity() * sizeof(std::uint32_t));
    const std::size_t groups = (n + kChunk - 1) / kChunk;
    for (int c = 0; c < columnCount_; ++c) {
      SimAge& age = out.ages[static_cast<std::size_t>(c / 2)];
      double sum = 0;
      for (std::size_t g = 0; g < groups; ++g) sum += sums_[g * static_cast<std::size_t>(columnCount_) + static_cast<std::size_t>(c)];
      (c % 2 ? age.meanToday : age.meanThen) = n ? sum / static_cast<double>(n) : 0.0;
      const auto value = [&](std::size_t rank) {
        const std::size_t i = static_cast<std::size_t>(std::lower_bound(ranks.begin(), ranks.end(), rank) - ranks.begin());
        return FromOrderedKey(search.Key(c, i));
      };
      auto& percentiles = c % 2 ? age.today : age.then;
      for (std::size_t p = 0; p < kSimPercentiles.size(); ++p) {
        const PercentileRead r = ReadOf(n, kSimPercentiles[p]);
        percentiles[p] = Interpolate(r, value(r.lo), r.withNext ? value(r.lo + 1) : 0.0);
      }
    }
    return true;
  }

  std::size_t Bytes() const {
    return bytes_ + sums_.capacity() * sizeof(double) + plan_.Bytes() + (first_ ? first_->Bytes() : 0);
  }

 private:
  const double* Values(int c) const {
    return (c % 2 ? out_.today : out_.then) + static_cast<std::size_t>(c / 2) * static_cast<std::size_t>(out_.stride);
  }
  // The ranks the percentiles of n values read, ascending and once each.
  static std::vector<std::size_t> Ranks(std::size_t n) {
    std::vector<std::size_t> ranks;
    for (const double p : kSimPercentiles) {
      const PercentileRead r = ReadOf(n, p);
      ranks.push_back(r.lo);
      if (r.withNext) ranks.push_back(r.lo + 1);
    }
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    return ranks;
  }

  const SimRun<P>& run_;
  const SimLimits& limits_;
  Columns& out_;  // the run's outcomes and its kept sample
  SimWorkers& workers_;
  std::vector<Scratch>& scratch_;
  const std::stop_token& stop_;
  const int columnCount_;
  std::vector<double> sums_;  // [group * columns + column], the running sums of the groups of kChunk paths
  BinPlan plan_;
  std::unique_ptr<BinSink> first_;
  std::size_t bytes_ = 0;  // the largest passing buffers
};

}  // namespace fundscape::engine
