// SPDX-License-Identifier: GPL-3.0-or-later
// Exact order statistics of columns too long to keep. The values are produced
// again pass after pass; a pass counts them into bins of their ordered keys or
// gathers the few that lie where a wanted rank is. The first pass's bins come
// from a sample (fine where the ranks are expected); every later pass narrows
// the bins that hold wanted ranks until they are gathered or hold one key.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace fundscape {

// The key ranges of one pass, per column: ascending and disjoint. A key inside
// a counted range goes to bin first + (key - lo) >> shift; inside a gathered
// range it is kept; elsewhere it is not looked at.
class BinPlan {
 public:
  explicit BinPlan(int columns = 0);
  int Columns() const { return static_cast<int>(columnBegin_.size()) - 1; }
  std::size_t Bins() const { return bins_; }
  std::size_t GatherSlots() const { return slotBegin_.size() - 1; }
  std::size_t GatherKeys() const { return slotBegin_.back(); }
  std::size_t Bytes() const;

  // Columns are built in order, their ranges ascending. A counted range gets
  // at most wantBins bins of equal key width (a power of two), at least one.
  void AddCounted(std::uint64_t lo, std::uint64_t hi, std::uint64_t wantBins);
  void AddGathered(std::uint64_t lo, std::uint64_t hi, std::size_t keys);
  void EndColumn();

  struct Range {
    std::uint64_t lo, hi;
    unsigned shift;
    bool gathered;
    std::size_t index;  // the first bin, or the gather slot
    std::uint64_t Bins() const { return ((hi - lo) >> shift) + 1; }
  };
  std::span<const Range> RangesOf(int column) const {
    return {ranges_.data() + columnBegin_[static_cast<std::size_t>(column)],
            columnBegin_[static_cast<std::size_t>(column) + 1] - columnBegin_[static_cast<std::size_t>(column)]};
  }
  std::size_t SlotBegin(std::size_t slot) const { return slotBegin_[slot]; }

 private:
  friend class BinSink;
  std::vector<Range> ranges_;
  std::vector<std::uint64_t> lo_;  // ranges_' lo, searched
  std::vector<std::size_t> columnBegin_;
  std::size_t bins_ = 0;
  std::vector<std::size_t> slotBegin_;
};

// Where one pass's values go: bin counts (one array per thread, summed after)
// and the gathered keys, shared by all threads.
class BinSink {
 public:
  BinSink(const BinPlan& plan, int threads);
  // Takes count values of one column on thread `thread`.
  void Take(int column, const double* values, std::size_t count, int thread);
  std::vector<std::uint32_t> SummedCounts() const;
  // The gathered keys of slot, all of them once the pass is complete.
  std::span<std::uint64_t> Gathered(std::size_t slot);
  bool Complete() const;  // every slot got the keys the plan expects
  std::size_t Bytes() const;

 private:
  const BinPlan& plan_;
  std::vector<std::vector<std::uint32_t>> counts_;
  std::vector<std::uint64_t> keys_;
  std::unique_ptr<std::atomic<std::size_t>[]> fill_;
};

// The first pass's plan for one column from a sample of it (the sample's keys
// sorted): for each quantile wanted, a range of fine bins wide enough that the
// rank lies in it almost surely, split where the sample has a gap wider than
// the rest (a pile of zeros below the money left), and one or two bins between.
void AddSampledColumn(BinPlan& plan, std::span<const std::uint64_t> sortedSample, std::span<const double> quantiles,
                      std::uint64_t bins);

// The wanted ranks of every column, narrowed pass by pass.
class RankSearch {
 public:
  // From the counts of a pass whose plan covers every key of every column,
  // over total values in each column; ranks ascending, distinct, below total.
  RankSearch(const BinPlan& first, std::span<const std::uint32_t> counts, std::span<const std::size_t> ranks);
  bool Done() const;
  // Counts that did not add up: the values of a pass were not those of the first.
  bool Failed() const { return failed_; }
  // The next pass: gathers the ranges holding ranks while at most gatherKeys
  // keys are gathered in all, splits a range holding more than a 64th of
  // that into refineBins bins while the pass has at most maxBins (each
  // thread counts into its own).
  BinPlan NextPass(std::size_t gatherKeys, std::uint64_t refineBins, std::size_t maxBins);
  void Absorb(const BinPlan& pass, BinSink& sink);
  std::uint64_t Key(int column, std::size_t rank) const {
    return at_[static_cast<std::size_t>(column) * ranks_.size() + rank].key;
  }

 private:
  struct Bracket {
    std::uint64_t lo = 0, hi = ~std::uint64_t{0};
    std::size_t below = 0, count = 0;
    bool done = false;
    std::uint64_t key = 0;
  };
  struct Target {
    int column;
    std::size_t firstRank, endRank;  // indices into ranks_
    std::size_t range;               // index of its range in the pass's column
  };
  void Locate(std::span<const BinPlan::Range> ranges, std::span<const std::uint32_t> counts, std::size_t below,
              Bracket* brackets, std::size_t firstRank, std::size_t endRank);

  std::vector<std::size_t> ranks_;
  std::vector<Bracket> at_;  // [column * ranks + i]
  std::vector<Target> targets_;
  int columns_ = 0;
  bool failed_ = false;
};

}  // namespace fundscape
