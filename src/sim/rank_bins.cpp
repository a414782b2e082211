// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/rank_bins.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "sim/sim_stats.h"

namespace fundscape {

namespace {
// Finds exact values at given ranks by counting keys into bins and narrowing the bins that hold a
// rank. AddSampledColumn lays out the first BinPlan, a BinSink built on it fills through Take, and
// the summed counts start a RankSearch. From then on NextPass plans ranges around the unresolved
// ranks, a fresh sink takes the same values again, and Absorb turns the result into narrower
// brackets or final keys, until Done. Absorb needs the plan of the latest NextPass, since both go
// by targets_.
constexpr std::uint64_t kLastKey = ~std::uint64_t{0};
}  // namespace

// The leading zeros make both vectors prefix sums: entry i + 1 ends what entry i begins. The
// argument only reserves room; the column count grows with each EndColumn.
BinPlan::BinPlan(int columns) {
  columnBegin_.reserve(static_cast<std::size_t>(columns) + 1);
  columnBegin_.push_back(0);
  slotBegin_.push_back(0);
}

std::size_t BinPlan::Bytes() const {
  return ranges_.capacity() * sizeof(Range) + lo_.capacity() * sizeof(std::uint64_t) +
         (columnBegin_.capacity() + slotBegin_.capacity()) * sizeof(std::size_t);
}

void BinPlan::AddCounted(std::uint64_t lo, std::uint64_t hi, std::uint64_t wantBins) {
  const std::uint64_t want = std::max<std::uint64_t>(wantBins, 1);
  // Doubles the bin width until at most wantBins remain: keys 0 to 99 with 10 wanted stop at shift
  // 4, since 99 >> 4 is 6, giving 7 bins. Shifting a 64-bit word by 64 is undefined, so the shift
  // ends at 63 and the full key range gets two bins even when one is wanted.
  unsigned shift = 0;
  while (shift < 63 && ((hi - lo) >> shift) >= want) ++shift;
  const Range r{lo, hi, shift, false, bins_};
  bins_ += r.Bins();
  ranges_.push_back(r);
  lo_.push_back(lo);
}

void BinPlan::AddGathered(std::uint64_t lo, std::uint64_t hi, std::size_t keys) {
  ranges_.push_back({lo, hi, 0, true, slotBegin_.size() - 1});
  lo_.push_back(lo);
  slotBegin_.push_back(slotBegin_.back() + keys);
}

void BinPlan::EndColumn() { columnBegin_.push_back(ranges_.size()); }

BinSink::BinSink(const BinPlan& plan, int threads)
    : plan_(plan),
      counts_(static_cast<std::size_t>(std::max(threads, 1)), std::vector<std::uint32_t>(plan.Bins(), 0)),
      keys_(plan.GatherKeys()),
      fill_(std::make_unique<std::atomic<std::size_t>[]>(plan.GatherSlots())) {}

void BinSink::Take(int column, const double* values, std::size_t count, int thread) {
  const std::size_t begin = plan_.columnBegin_[static_cast<std::size_t>(column)];
  const std::size_t ranges = plan_.columnBegin_[static_cast<std::size_t>(column) + 1] - begin;
  if (ranges == 0) return;
  const std::uint64_t* lo = plan_.lo_.data() + begin;
  const BinPlan::Range* range = plan_.ranges_.data() + begin;
  // Each thread adds to its own array, so bin counts need no atomics; concurrent calls must not
  // share a thread number.
  std::uint32_t* counts = counts_[static_cast<std::size_t>(thread)].data();
  for (std::size_t v = 0; v < count; ++v) {
    const std::uint64_t key = OrderedKey(values[v]);
    // The last range starting at or below the key, without a branch on it.
    std::size_t at = 0;
    for (std::size_t len = ranges; len > 1;) {
      const std::size_t half = len / 2;
      at = lo[at + half] <= key ? at + half : at;
      len -= half;
    }
    const BinPlan::Range& r = range[at];
    // The search also ends at range 0 for a key below it, and there may be holes between ranges,
    // so both bounds are checked.
    if (key < r.lo || key > r.hi) continue;
    if (!r.gathered) {
      ++counts[r.index + ((key - r.lo) >> r.shift)];
    } else {
      const std::size_t slot = r.index;
      // fetch_add hands each key a place no other thread gets, which needs no ordering beyond the
      // atomic itself. A key past the slot's end is not stored but still raises the counter, so
      // Complete sees the surplus.
      const std::size_t i = fill_[slot].fetch_add(1, std::memory_order_relaxed);
      if (i < plan_.slotBegin_[slot + 1] - plan_.slotBegin_[slot]) keys_[plan_.slotBegin_[slot] + i] = key;
    }
  }
}

std::vector<std::uint32_t> BinSink::SummedCounts() const {
  std::vector<std::uint32_t> sum(plan_.Bins(), 0);
  for (const auto& c : counts_)
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += c[i];
  return sum;
}

std::span<std::uint64_t> BinSink::Gathered(std::size_t slot) {
  return std::span<std::uint64_t>(keys_).subspan(plan_.slotBegin_[slot],
                                                 plan_.slotBegin_[slot + 1] - plan_.slotBegin_[slot]);
}

bool BinSink::Complete() const {
  for (std::size_t s = 0; s < plan_.GatherSlots(); ++s)
    if (fill_[s].load() != plan_.slotBegin_[s + 1] - plan_.slotBegin_[s]) return false;
  return true;
}

std::size_t BinSink::Bytes() const {
  std::size_t b = keys_.capacity() * sizeof(std::uint64_t) + plan_.GatherSlots() * sizeof(std::atomic<std::size_t>);
  for (const auto& c : counts_) b += c.capacity() * sizeof(std::uint32_t);
  return b;
}

namespace {

// Sample ranges [a, b] split where one gap between neighbouring keys is wider
// than all the others together: key-wide bins across it would be wasted.
void Split(std::span<const std::uint64_t> s, std::size_t a, std::size_t b, int depth,
           std::vector<std::pair<std::size_t, std::size_t>>& pieces) {
  const std::uint64_t width = s[b] - s[a];
  std::size_t widest = a;
  std::uint64_t gap = 0;
  for (std::size_t i = a; i < b; ++i)
    if (s[i + 1] - s[i] > gap) gap = s[i + 1] - s[i], widest = i;
  // A gap above half the width is above zero, so the keys on its two sides differ and the pieces
  // stay disjoint. A starting depth of 4 gives at most 16 pieces.
  if (depth == 0 || width == 0 || gap <= width / 2) {
    pieces.emplace_back(a, b);
    return;
  }
  Split(s, a, widest, depth - 1, pieces);
  Split(s, widest + 1, b, depth - 1, pieces);
}

}  // namespace

void AddSampledColumn(BinPlan& plan, std::span<const std::uint64_t> s, std::span<const double> quantiles,
                      std::uint64_t bins) {
  const std::size_t n = s.size();
  if (n == 0) {
    plan.AddCounted(0, kLastKey, bins);
    plan.EndColumn();
    return;
  }
  // Where each quantile's rank lies in the sample, with room for 4 standard
  // deviations of a sample quantile and two ranks more; overlaps merged.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  const double last = static_cast<double>(n - 1);
  for (const double q : quantiles) {
    const double centre = q * last;
    // With n = 10001 and q = 0.5 the centre is 5000 and the room just over 202, so a = 4797 and b
    // = 5203. At q = 0 or 1 the root vanishes and only the two ranks remain.
    const double room = 4 * std::sqrt(static_cast<double>(n) * q * (1 - q)) + 2;
    const auto a = static_cast<std::size_t>(std::clamp(std::floor(centre - room), 0.0, last));
    const auto b = static_cast<std::size_t>(std::clamp(std::ceil(centre + room), 0.0, last));
    // Equal keys can sit at different sample positions, so spans merge by key as well as by
    // position; otherwise two ranges would share a key. Only the last span is compared, which
    // relies on ascending quantiles.
    if (!spans.empty() && (a <= spans.back().second + 1 || s[a] <= s[spans.back().second]))
      spans.back().second = std::max(spans.back().second, b);
    else
      spans.emplace_back(a, b);
  }
  std::vector<std::pair<std::size_t, std::size_t>> pieces;
  for (const auto& [a, b] : spans) Split(s, a, b, 4, pieces);
  std::size_t sampled = 0;
  for (const auto& [a, b] : pieces) sampled += b - a + 1;
  std::uint64_t next = 0;  // the first key not yet in a range
  bool full = false;
  for (const auto& [a, b] : pieces) {
    if (s[a] > next) plan.AddCounted(next, s[a] - 1, 1);
    // Bins are shared out by sample points: with 1000 bins and 400 sampled points, a piece of 100
    // points asks for 250.
    const std::uint64_t want =
        std::max<std::uint64_t>(1, bins * (b - a + 1) / std::max<std::size_t>(sampled, 1));
    plan.AddCounted(s[a], s[b], want);
    // s[b] + 1 would wrap to 0 here, and the closing range would cover every key a second time.
    if (s[b] == kLastKey) {
      full = true;
      break;
    }
    next = s[b] + 1;
  }
  if (!full) plan.AddCounted(next, kLastKey, 1);
  plan.EndColumn();
}

RankSearch::RankSearch(const BinPlan& first, std::span<const std::uint32_t> counts,
                       std::span<const std::size_t> ranks)
    : ranks_(ranks.begin(), ranks.end()), columns_(first.Columns()) {
  at_.resize(static_cast<std::size_t>(columns_) * ranks_.size());
  for (int c = 0; c < columns_; ++c)
    Locate(first.RangesOf(c), counts, 0, at_.data() + static_cast<std::size_t>(c) * ranks_.size(), 0, ranks_.size());
}

void RankSearch::Locate(std::span<const BinPlan::Range> ranges, std::span<const std::uint32_t> counts,
                        std::size_t below, Bracket* brackets, std::size_t firstRank, std::size_t endRank) {
  std::size_t i = firstRank;
  std::size_t cum = below;
  for (const BinPlan::Range& r : ranges) {
    const std::uint64_t bins = r.Bins();
    for (std::uint64_t j = 0; j < bins && i < endRank; ++j) {
      const std::size_t c = counts[r.index + j];
      // cum is the number of keys below bin j, which holds ranks cum to cum + c - 1. With below =
      // 10 and counts 3, 0, 5, rank 12 falls in the first bin; rank 14 passes the empty one and
      // lands in the third, with 13 below it.
      if (ranks_[i] >= cum + c) {
        cum += c;
        continue;
      }
      const std::uint64_t lo = r.lo + (j << r.shift);
      // The range's end may cut the last bin short. A bin of one key settles its ranks at once,
      // however many values it counts.
      const std::uint64_t hi = j + 1 == bins ? r.hi : lo + ((std::uint64_t{1} << r.shift) - 1);
      for (; i < endRank && ranks_[i] < cum + c; ++i) brackets[i] = {lo, hi, cum, c, lo == hi, lo};
      cum += c;
    }
  }
  // Counts that do not add up (they always should) leave nothing to search forever.
  for (; i < endRank; ++i) brackets[i] = {0, 0, cum, 0, true, 0}, failed_ = true;
}

bool RankSearch::Done() const {
  return std::all_of(at_.begin(), at_.end(), [](const Bracket& b) { return b.done; });
}

BinPlan RankSearch::NextPass(std::size_t gatherKeys, std::uint64_t refineBins, std::size_t maxBins) {
  targets_.clear();
  BinPlan pass(columns_);
  std::size_t used = 0;
  const std::size_t rankCount = ranks_.size();
  // A range that would take much of the gather is split instead: one pass
  // splits them all, where gathering them would take a pass each.
  const std::size_t most = std::max<std::size_t>(1, gatherKeys / 64);
  for (int c = 0; c < columns_; ++c) {
    const Bracket* b = at_.data() + static_cast<std::size_t>(c) * rankCount;
    std::size_t ranges = 0;
    for (std::size_t i = 0; i < rankCount;) {
      if (b[i].done) {
        ++i;
        continue;
      }
      std::size_t j = i + 1;
      while (j < rankCount && !b[j].done && b[j].lo == b[i].lo && b[j].hi == b[i].hi) ++j;
      if (b[i].count > most) {
        // The first split is accepted whatever refineBins is, so a small maxBins cannot hold up
        // every split. A group passed over keeps its bracket for a later pass.
        if (pass.Bins() > 0 && pass.Bins() + refineBins > maxBins) {  // splits a later pass
          i = j;
          continue;
        }
        pass.AddCounted(b[i].lo, b[i].hi, refineBins);
      } else if (b[i].count <= gatherKeys - used) {
        pass.AddGathered(b[i].lo, b[i].hi, b[i].count);
        used += b[i].count;
      } else {  // fits a later pass
        i = j;
        continue;
      }
      // The index counts only ranges added to the pass, so it matches their place in RangesOf(c).
      targets_.push_back({c, i, j, ranges++});
      i = j;
    }
    pass.EndColumn();
  }
  return pass;
}

void RankSearch::Absorb(const BinPlan& pass, BinSink& sink) {
  if (!sink.Complete()) failed_ = true;
  const std::vector<std::uint32_t> counts = sink.SummedCounts();
  std::vector<std::uint64_t> scratch, found;
  std::vector<std::size_t> relative;
  const std::size_t rankCount = ranks_.size();
  for (const Target& t : targets_) {
    const BinPlan::Range& range = pass.RangesOf(t.column)[t.range];
    Bracket* b = at_.data() + static_cast<std::size_t>(t.column) * rankCount;
    if (!range.gathered) {
      Locate({&range, 1}, counts, b[t.firstRank].below, b, t.firstRank, t.endRank);
      continue;
    }
    const std::span<std::uint64_t> keys = sink.Gathered(range.index);
    relative.clear();
    // The slot holds only the bracket's own keys, so ranks shift by those below: rank 14 with 13
    // below becomes index 1.
    for (std::size_t i = t.firstRank; i < t.endRank; ++i) relative.push_back(ranks_[i] - b[i].below);
    scratch.resize(keys.size());
    found.resize(relative.size());
    SelectKeys(keys, scratch, relative, found);
    for (std::size_t i = t.firstRank; i < t.endRank; ++i) {
      b[i].done = true;
      b[i].key = found[i - t.firstRank];
    }
  }
}

}  // namespace fundscape
