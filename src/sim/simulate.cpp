// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/simulate.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <utility>

#include "sim/path_random.h"
#include "sim/rank_bins.h"
#include "sim/simulate_limits.h"

namespace fundscape {

// The run's threads, started once: Run(count, stop, fn) calls fn(index,
// worker) for every index 0..count-1 on all of them, the caller included, and
// returns when all are done; every worker reads the stop token before taking
// the next index.
class SimWorkers {
 public:
  explicit SimWorkers(int threads) : size_(std::max(1, threads)) {
    pool_.reserve(static_cast<std::size_t>(size_ - 1));
    for (int w = 1; w < size_; ++w) pool_.emplace_back([this, w](std::stop_token quit) { Loop(quit, w); });
  }
  ~SimWorkers() {
    for (auto& t : pool_) t.request_stop();
    {
      std::lock_guard lock(mutex_);
      ++generation_;
    }
    wake_.notify_all();
  }
  SimWorkers(const SimWorkers&) = delete;
  SimWorkers& operator=(const SimWorkers&) = delete;

  int Size() const { return size_; }

  template <class Fn>
  void Run(int count, const std::stop_token& stop, Fn&& fn) {
    if (count <= 0) return;
    if (size_ == 1 || count == 1) {
      for (int i = 0; i < count && !stop.stop_requested(); ++i) fn(i, 0);
      return;
    }
    {
      std::lock_guard lock(mutex_);
      job_ = [&fn](int i, int w) { fn(i, w); };
      stop_ = stop;
      count_ = count;
      next_.store(0, std::memory_order_relaxed);
      busy_ = size_ - 1;
      ++generation_;
    }
    wake_.notify_all();
    Work(0);
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
  }

 private:
  void Work(int worker) {
    for (;;) {
      if (stop_.stop_requested()) return;
      const int index = next_.fetch_add(1, std::memory_order_relaxed);
      if (index >= count_) return;
      job_(index, worker);
    }
  }
  void Loop(const std::stop_token& quit, int worker) {
    std::uint64_t seen = 0;
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return generation_ != seen; });
        seen = generation_;
        if (quit.stop_requested()) return;
      }
      Work(worker);
      std::lock_guard lock(mutex_);
      if (--busy_ == 0) done_.notify_one();
    }
  }

  const int size_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::uint64_t generation_ = 0;
  std::function<void(int, int)> job_;
  std::stop_token stop_;
  int count_ = 0;
  int busy_ = 0;
  std::atomic<int> next_{0};
  std::vector<std::jthread> pool_;  // last: joined before the members above go
};

namespace {

constexpr int kBatch = 64;  // paths a worker takes at a time; the stop token is read between batches
// The means add the paths in groups of this many, then the groups, so that a
// run that keeps no values adds them in the same order as one that does.
constexpr int kChunk = 1024;
constexpr int kNoFailure = 999;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Random streams of a path's year (the numbers depend on seed, path, age and stream only).
enum Stream : std::uint64_t { kReturnDraw = 0, kInflationDraw = 1, kBlockDraw = 2 };

void Project(const PreparedBasic& P, const RatePath& r, int last, double k, const PathOutput& out) {
  ProjectBasicPath(P, r, last, k, out);
}
void Project(const PreparedAdvanced& P, const RatePath& r, int last, double k, const PathOutput& out) {
  ProjectAdvancedPath(P, r, last, k, out);
}
int RetirementAge(const PreparedBasic& P) { return P.retAge; }
int RetirementAge(const PreparedAdvanced& P) { return P.retAge; }

// The first retirement year's monthly expenses in now dollars: what the spending factor scales.
double FirstRetirementExpenses(const PreparedBasic& P) { return P.retExpenses; }
double FirstRetirementExpenses(const PreparedAdvanced& P) {
  const int r = std::max(P.retAge, P.ageNow);
  return r <= kLastAge ? P.flows[r].nmExp + P.flows[r].nmAlt : 0.0;
}

// Everything fixed for one run of one plan.
template <class P>
struct Run {
  const P* plan = nullptr;
  const SimOptions* o = nullptr;
  const ReturnsTable* table = nullptr;
  RatePath own{};
  int first = 0, last = 0, years = 0, retAge = 0;
  int paths = 0;
  double wPre = 0, wRet = 0;
  double w[kAges] = {};  // the stock share by age, a fraction
  // lognormal, by age
  double mu[kAges] = {}, sigma[kAges] = {};
  bool vary = false;
  double infSd = 0, phi = 0, rhoFirst = 0, rho = 0, innovation = 0;
  int blockStarts = 0;
  double floor = 0;
};

// Fills a path's rates for the ages it covers; the other ages keep the plan's own.
template <class P>
void FillPath(const Run<P>& R, int i, double* interest, double* inflation, double* alt) {
  const SimOptions& o = *R.o;
  const auto& hist = R.table->years;
  switch (o.method) {
    case SimMethod::Historical:
      for (int a = R.first; a <= R.last; ++a) {
        const YearReturns& y = hist[static_cast<std::size_t>(i + a - R.first)];
        const double w = R.w[a];
        interest[a] = 100 * (w * y.stocks + (1 - w) * y.bonds) - o.feePct;
        inflation[a] = 100 * y.inflation;
      }
      break;
    case SimMethod::Bootstrap: {
      const PathRandom rnd(o.seed, static_cast<std::uint64_t>(i));
      std::size_t start = 0;
      for (int a = R.first; a <= R.last; ++a) {
        const int t = a - R.first;
        if (t % o.block == 0)
          start = rnd.At(static_cast<std::uint64_t>(t / o.block), kBlockDraw)
                      .UniformBelow(static_cast<std::uint64_t>(R.blockStarts));
        const YearReturns& y = hist[start + static_cast<std::size_t>(t % o.block)];
        const double w = R.w[a];
        interest[a] = 100 * (w * y.stocks + (1 - w) * y.bonds) - o.feePct;
        inflation[a] = 100 * y.inflation;
      }
      break;
    }
    case SimMethod::Lognormal: {
      const PathRandom rnd(o.seed, static_cast<std::uint64_t>(i));
      double d = 0;
      for (int a = R.first; a <= R.last; ++a) {
        const double z = rnd.Normal(static_cast<std::uint64_t>(a), kReturnDraw);
        interest[a] = R.sigma[a] == 0 ? R.own.interestPct[a] : 100 * (std::exp(R.mu[a] + R.sigma[a] * z) - 1);
        if (R.vary) {
          const double z2 = rnd.Normal(static_cast<std::uint64_t>(a), kInflationDraw);
          if (a == R.first) {
            d = R.infSd * (R.rhoFirst * z + std::sqrt(1 - R.rhoFirst * R.rhoFirst) * z2);
          } else {
            d = R.phi * d + R.innovation * (R.rho * z + std::sqrt(1 - R.rho * R.rho) * z2);
          }
          inflation[a] = R.own.inflationPct[a] + 100 * d;
        } else {
          inflation[a] = R.own.inflationPct[a];
        }
      }
      break;
    }
  }
  // The plan's own spread of the alternate inflation over the regular one.
  for (int a = R.first; a <= R.last; ++a) {
    const double planInf = R.own.inflationPct[a];
    alt[a] = inflation[a] == planInf ? R.own.altInflationPct[a]
                                     : inflation[a] + (R.own.altInflationPct[a] - planInf);
  }
}

// One worker's buffers: the rates (the plan's own outside the path) and the projection's columns.
struct Scratch {
  double interest[kAges], inflation[kAges], alt[kAges];
  double end[kAges], deflator[kAges], slope[kAges], raw[kAges];
  // A batch's values by year, copied out row by row: the columns are far apart.
  double thenBlock[kAges * kBatch], todayBlock[kAges * kBatch];
  template <class P>
  void Reset(const Run<P>& R) {
    std::copy(R.own.interestPct, R.own.interestPct + kAges, interest);
    std::copy(R.own.inflationPct, R.own.inflationPct + kAges, inflation);
    std::copy(R.own.altInflationPct, R.own.altInflationPct + kAges, alt);
  }
};

int ThreadCount(const SimOptions& o) {
  if (o.threads > 0) return o.threads;
  const unsigned h = std::thread::hardware_concurrency();
  return h ? static_cast<int>(h) : 1;
}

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
  std::vector<double> kStar;  // the largest spending factor the path survives below (solve only)
  std::size_t Bytes() const {
    return (2 * static_cast<std::size_t>(stride) * static_cast<std::size_t>(years) + kStar.capacity()) *
               sizeof(double) +
           failAge.capacity() * sizeof(std::int16_t);
  }
};

// Projects paths [begin, end), at most a batch, into the scratch's blocks,
// and their first failing ages (and factors) when asked. With the solve, a
// surviving path's largest factor comes from the same pass: until a path fails
// its net worth is affine in the factor, EndNW(k) = EndNW(1) - (k - 1) slope.
template <class P>
void ProjectBatch(const Run<P>& R, int begin, int end, Scratch& s, bool solve, std::int16_t* failAge, double* kStar) {
  const int first = R.first, last = R.last;
  const double F = R.floor;
  const PathOutput out{s.end, s.deflator, solve ? s.slope : nullptr, solve ? s.raw : nullptr};
  for (int i = begin; i < end; ++i) {
    FillPath(R, i, s.interest, s.inflation, s.alt);
    Project(*R.plan, RatePath{s.interest, s.inflation, s.alt}, last, 1.0, out);
    int fail = kNoFailure;
    double kMin = kInf;
    const int j = i - begin;
    for (int a = first; a <= last; ++a) {
      const double e = s.end[a], d = s.deflator[a];
      const double line = F > 0 ? F * d : 0.0;
      if (e <= line && fail == kNoFailure) fail = a;
      const int at = (a - first) * kBatch + j;
      s.thenBlock[at] = e;
      s.todayBlock[at] = d > 0 ? e / d : 0.0;
      if (solve) {
        // Held at 0 or not, a path fails first where its unclamped net worth
        // first reaches the line, and that is affine in the factor.
        const double margin = s.raw[a] - line;
        if (s.slope[a] > 0) {
          if (margin < (kMin - 1) * s.slope[a]) kMin = 1 + margin / s.slope[a];  // divides only for a new low
        } else if (!(margin > 0)) {
          kMin = -kInf;  // fails whatever the factor (expenses that fall with it are not looked for)
        }
      }
    }
    if (failAge) failAge[i] = static_cast<std::int16_t>(fail);
    if (solve) kStar[i] = kMin;
  }
}

// Projects paths [begin, end) into the columns.
template <class P>
void PathsInto(const Run<P>& R, Columns& C, int begin, int end, Scratch& s, bool solve) {
  ProjectBatch(R, begin, end, s, solve, C.failAge.data(), solve ? C.kStar.data() : nullptr);
  const std::size_t count = static_cast<std::size_t>(end - begin) * sizeof(double);
  const std::size_t stride = static_cast<std::size_t>(C.stride);
  for (int t = 0; t <= R.last - R.first; ++t) {
    const std::size_t at = static_cast<std::size_t>(t) * stride + static_cast<std::size_t>(begin);
    std::memcpy(C.then + at, s.thenBlock + t * kBatch, count);
    std::memcpy(C.today + at, s.todayBlock + t * kBatch, count);
  }
}

// Whether path i survives with the given expense factor.
template <class P>
bool Survives(const Run<P>& R, int i, double k, Scratch& s) {
  FillPath(R, i, s.interest, s.inflation, s.alt);
  Project(*R.plan, RatePath{s.interest, s.inflation, s.alt}, R.last, k, {s.end, s.deflator});
  for (int a = R.first; a <= R.last; ++a) {
    const double line = R.floor > 0 ? R.floor * s.deflator[a] : 0.0;
    if (s.end[a] <= line) return false;
  }
  return true;
}

int NeededSuccesses(double target, int n) {
  return std::clamp(static_cast<int>(std::ceil(target * n - 1e-9)), 0, n);
}

// Sets up a run, or says why the plan cannot be simulated so.
template <class P>
std::string Setup(Run<P>& R, const P& plan, const SimOptions& o, const ReturnsTable& table, SimUsed& used) {
  R.plan = &plan;
  R.o = &o;
  R.table = &table;
  R.own = OwnRates(plan);
  R.first = FirstProjectedAge(plan);
  R.last = o.successAge;
  R.retAge = RetirementAge(plan);
  R.wPre = o.stocksPct / 100;
  R.wRet = o.stocksInRetirementPct / 100;
  for (int a = 0; a <= kLastAge; ++a)
    R.w[a] = o.stocksByAgePct.empty() ? (a < R.retAge ? R.wPre : R.wRet)
                                      : o.stocksByAgePct[static_cast<std::size_t>(a)] / 100;
  R.floor = o.floor;
  const int nYears = static_cast<int>(table.years.size());
  used.historyYears = nYears;
  used.source = table.source;
  if (R.last < R.first)
    return "the success age " + std::to_string(R.last) + " is below the plan's first projected age " +
           std::to_string(R.first);
  R.years = R.last - R.first + 1;
  switch (o.method) {
    case SimMethod::Historical:
      if (nYears < R.years)
        return "the data covers " + std::to_string(nYears) + " years, the plan needs " + std::to_string(R.years);
      R.paths = nYears - R.years + 1;
      break;
    case SimMethod::Bootstrap:
      if (nYears < o.block)
        return "the data covers " + std::to_string(nYears) + " years, a block needs " + std::to_string(o.block);
      R.blockStarts = nYears - o.block + 1;
      R.paths = o.paths;
      break;
    case SimMethod::Lognormal: {
      R.paths = o.paths;
      const ReturnsStatistics pre = ComputeReturnsStatistics(table, R.wPre);
      const ReturnsStatistics ret = ComputeReturnsStatistics(table, R.wRet);
      const double vPre = o.volatilityPct ? *o.volatilityPct / 100 : pre.mix_sd;
      const double vRet = o.volatilityPct ? *o.volatilityPct / 100 : ret.mix_sd;
      if (!std::isfinite(vPre) || !std::isfinite(vRet))
        return "the data has too few years for a volatility; give one";
      used.volatilityPct = 100 * vPre;
      used.volatilityInRetirementPct = 100 * vRet;
      // A share by age takes the volatility of its own mix, once per share.
      std::vector<std::pair<double, double>> sdOfShare;
      const auto volatilityAt = [&](int a) {
        if (o.stocksByAgePct.empty() || o.volatilityPct) return a < R.retAge ? vPre : vRet;
        for (const auto& [share, sd] : sdOfShare)
          if (share == R.w[a]) return sd;
        const double sd = ComputeReturnsStatistics(table, R.w[a]).mix_sd;
        sdOfShare.emplace_back(R.w[a], sd);
        return sd;
      };
      for (int a = R.first; a <= R.last; ++a) {
        const double m = 1 + R.own.interestPct[a] / 100;
        const double v = volatilityAt(a);
        if (!std::isfinite(v)) return "the data has too few years for a volatility; give one";
        if (v == 0) continue;  // the plan's own rate, exactly
        if (!(m > 0) || !std::isfinite(m))
          return "the plan's interest at age " + std::to_string(a) +
                 " is -100 % or less (or not a number): a lognormal return needs 1 + rate above 0";
        R.sigma[a] = std::sqrt(std::log1p(v * v / (m * m)));
        R.mu[a] = std::log(m) - 0.5 * R.sigma[a] * R.sigma[a];
      }
      R.vary = o.varyInflation;
      if (R.vary) {
        R.infSd = o.inflationSdPct ? *o.inflationSdPct / 100 : pre.inflation_sd;
        R.phi = o.inflationAutocorrelation ? *o.inflationAutocorrelation : pre.inflation_autocorrelation;
        const double c = o.inflationCorrelation ? *o.inflationCorrelation : pre.inflation_mix_correlation;
        if (!std::isfinite(R.infSd) || !std::isfinite(R.phi) || !std::isfinite(c))
          return "the data has too few years for the inflation's statistics; give them";
        R.phi = std::clamp(R.phi, -0.999, 0.999);
        R.rhoFirst = std::clamp(c, -1.0, 1.0);
        R.innovation = R.infSd * std::sqrt(1 - R.phi * R.phi);
        R.rho = std::clamp(c / std::sqrt(1 - R.phi * R.phi), -1.0, 1.0);
        used.inflationSdPct = 100 * R.infSd;
        used.inflationAutocorrelation = R.phi;
        used.inflationCorrelation = c;
      }
      break;
    }
  }
  return {};
}

// The figures that need no values: success, failures, solvency, windows.
template <class P>
void SummariseCounts(const Run<P>& R, const Columns& C, int done, SimResult& out) {
  out.paths = done;
  out.firstAge = R.first;
  out.successAge = R.last;
  std::vector<int> failuresAt(static_cast<std::size_t>(R.years), 0);
  int successes = 0;
  out.failureAges.clear();
  if (R.o->keepPathSuccess) {
    out.pathSuccess.resize(static_cast<std::size_t>(done));
    for (int i = 0; i < done; ++i)
      out.pathSuccess[static_cast<std::size_t>(i)] = C.failAge[static_cast<std::size_t>(i)] == kNoFailure;
  }
  for (int i = 0; i < done; ++i) {
    const int f = C.failAge[static_cast<std::size_t>(i)];
    if (f == kNoFailure) {
      ++successes;
    } else {
      ++failuresAt[static_cast<std::size_t>(f - R.first)];
      ++out.failureAges[f];
    }
  }
  out.successes = successes;
  out.success = WilsonInterval(successes, done);
  out.ages.assign(static_cast<std::size_t>(R.years), SimAge{});
  int failed = 0;
  for (int t = 0; t < R.years; ++t) {
    failed += failuresAt[static_cast<std::size_t>(t)];
    out.ages[static_cast<std::size_t>(t)].age = R.first + t;
    out.ages[static_cast<std::size_t>(t)].solvent = done ? static_cast<double>(done - failed) / done : 0.0;
  }
  if (R.o->method == SimMethod::Historical) {
    SimWindows w;
    w.firstStart = R.table->years.front().year;
    w.lastStart = R.table->years[static_cast<std::size_t>(done - 1)].year;
    for (int i = 0; i < done; ++i)
      if (C.failAge[static_cast<std::size_t>(i)] != kNoFailure)
        w.failedStarts.push_back(R.table->years[static_cast<std::size_t>(i)].year);
    out.windows = std::move(w);
  }
}

// The figures over the first `done` paths, from their kept values.
template <class P>
void Summarise(const Run<P>& R, const Columns& C, int done, SimWorkers& workers, SimResult& out) {
  SummariseCounts(R, C, done, out);
  const std::size_t stride = static_cast<std::size_t>(C.stride);
  std::vector<std::vector<std::uint64_t>> keys(static_cast<std::size_t>(workers.Size()));
  // Without today's figures only the then-dollar columns are read.
  const int perYear = R.o->todayFigures ? 2 : 1;
  workers.Run(perYear * R.years, std::stop_token{}, [&](int col, int worker) {
    const int t = col / perYear;
    const bool today = col % perYear != 0;
    const double* table = today ? C.today : C.then;
    SimAge& age = out.ages[static_cast<std::size_t>(t)];
    std::span<const double> values(table + static_cast<std::size_t>(t) * stride, static_cast<std::size_t>(done));
    double sum = 0;
    for (std::size_t c = 0; c < values.size(); c += kChunk) {
      double part = 0;
      for (std::size_t i = c; i < std::min(values.size(), c + kChunk); ++i) part += values[i];
      sum += part;
    }
    (today ? age.meanToday : age.meanThen) = done ? sum / done : 0.0;
    auto& scratch = keys[static_cast<std::size_t>(worker)];
    scratch.resize(2 * values.size());
    Percentiles(values, kSimPercentiles, today ? std::span<double>(age.today) : std::span<double>(age.then), scratch);
  });
}

// The spending solve over every path, from the factors the main pass left.
template <class P>
SimSolve SolveSpending(const Run<P>& R, Columns& C, std::vector<Scratch>& scratch) {
  SimSolve s;
  s.target = R.o->targetPct / 100;
  const int n = C.n;
  const int m = NeededSuccesses(s.target, n);
  const double expenses = FirstRetirementExpenses(*R.plan);
  if (m == 0) {
    s.reason = "the target is reached by every factor";
    return s;
  }
  std::vector<double> k = C.kStar;
  std::nth_element(k.begin(), k.begin() + (m - 1), k.end(), std::greater<>());
  const double sup = k[static_cast<std::size_t>(m - 1)];  // success at factor f exactly when f < the path's value
  if (sup == kInf) {
    s.reason = "no expenses from the retirement age to the success age decide the outcome";
    return s;
  }
  if (!(sup > 0)) {
    s.reason = "even without expenses from the retirement age on the target is not reached";
    return s;
  }
  // Just below the bound: closer than a cent a month, and far above rounding.
  double margin = sup * 1e-9;
  if (expenses > 0) margin = std::min(margin, 0.005 / expenses);
  double factor = sup - margin;
  // The paths near the bound, checked by projecting them at the factor found.
  for (int attempt = 0; attempt < 8; ++attempt) {
    int successes = 0;
    for (int i = 0; i < n; ++i) {
      const double ki = C.kStar[static_cast<std::size_t>(i)];
      if (std::fabs(ki - factor) <= 1e-6 * std::max(1.0, std::fabs(factor)))
        successes += Survives(R, i, factor, scratch[0]);
      else
        successes += ki > factor;
    }
    if (successes >= m) break;
    factor -= margin;
    margin *= 8;
  }
  s.factor = std::max(0.0, factor);
  s.monthlySpendingToday = *s.factor * expenses;
  return s;
}

// Success count over all paths of a run, stopping early once the target is
// decided either way (the decision does not depend on the threads).
template <class P>
bool ReachesTarget(const Run<P>& R, double target, SimWorkers& workers, std::vector<Scratch>& scratch,
                   const std::stop_token& stop) {
  const int n = R.paths;
  const int m = NeededSuccesses(target, n);
  std::atomic<int> successes{0}, failures{0};
  std::stop_source decided;
  std::stop_callback follow(stop, [&] { decided.request_stop(); });
  const int batches = (n + kBatch - 1) / kBatch;
  for (auto& s : scratch) s.Reset(R);
  workers.Run(batches, decided.get_token(), [&](int b, int worker) {
    Scratch& s = scratch[static_cast<std::size_t>(worker)];
    int ok = 0, bad = 0;
    for (int i = b * kBatch; i < std::min(n, (b + 1) * kBatch); ++i) (Survives(R, i, 1.0, s) ? ok : bad)++;
    if (successes.fetch_add(ok) + ok >= m || failures.fetch_add(bad) + bad > n - m) decided.request_stop();
  });
  return successes.load() >= m;
}

// Pieces of [begin, end) that stay inside groups of kChunk paths, each
// processed in path order by one worker: the means' group sums carry on
// from one round to the next.
std::vector<std::pair<int, int>> ChunkPieces(int begin, int end) {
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
  LargeRun(const Run<P>& R, const SimLimits& L, Columns& C, SimWorkers& workers, std::vector<Scratch>& scratch,
           const std::stop_token& stop)
      : R_(R), L_(L), C_(C), workers_(workers), scratch_(scratch), stop_(stop), columns_(2 * R.years),
        sums_(static_cast<std::size_t>((C.n + kChunk - 1) / kChunk) * static_cast<std::size_t>(2 * R.years), 0.0) {}

  // Projects paths [begin, end) (in the sample or after it), keeping the
  // failures and group sums; false when stopped.
  bool Round(int begin, int end) {
    const auto pieces = ChunkPieces(begin, end);
    const bool sample = end <= C_.stride;
    workers_.Run(static_cast<int>(pieces.size()), stop_, [&](int k, int worker) {
      const auto [from, to] = pieces[static_cast<std::size_t>(k)];
      Scratch& s = scratch_[static_cast<std::size_t>(worker)];
      double* sums = sums_.data() + static_cast<std::size_t>(from / kChunk) * static_cast<std::size_t>(columns_);
      for (int b = from; b < to; b += kBatch) {
        const int e = std::min(to, b + kBatch);
        if (sample) {
          PathsInto(R_, C_, b, e, s, R_.o->solve);
        } else {
          ProjectBatch(R_, b, e, s, R_.o->solve, C_.failAge.data(), R_.o->solve ? C_.kStar.data() : nullptr);
        }
        for (int c = 0; c < columns_; ++c) {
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
    const std::size_t m = static_cast<std::size_t>(C_.stride);
    const std::vector<std::size_t> ranks = Ranks(static_cast<std::size_t>(C_.n));
    std::vector<double> quantiles;
    for (const std::size_t r : ranks)
      quantiles.push_back(C_.n > 1 ? static_cast<double>(r) / static_cast<double>(C_.n - 1) : 0.0);
    std::vector<std::uint64_t> sorted(static_cast<std::size_t>(columns_) * m);
    workers_.Run(columns_, std::stop_token{}, [&](int c, int) {
      const double* v = Values(c);
      std::uint64_t* k = sorted.data() + static_cast<std::size_t>(c) * m;
      for (std::size_t i = 0; i < m; ++i) k[i] = OrderedKey(v[i]);
      std::sort(k, k + m);
    });
    plan_ = BinPlan(columns_);
    for (int c = 0; c < columns_; ++c)
      AddSampledColumn(plan_, {sorted.data() + static_cast<std::size_t>(c) * m, m}, quantiles, L_.binsPerColumn);
    first_ = std::make_unique<BinSink>(plan_, workers_.Size());
    workers_.Run(columns_, std::stop_token{}, [&](int c, int worker) { first_->Take(c, Values(c), m, worker); });
    bytes_ = std::max(bytes_, sorted.capacity() * sizeof(std::uint64_t));
  }

  // The percentiles and means over the first `done` paths (all projected and
  // counted); false when stopped.
  bool Figures(int done, SimResult& out) {
    SummariseCounts(R_, C_, done, out);
    const std::size_t n = static_cast<std::size_t>(done);
    const std::vector<std::size_t> ranks = Ranks(n);
    const std::vector<std::uint32_t> counts = first_->SummedCounts();
    RankSearch search(plan_, counts, ranks);
    std::size_t peak = 0;
    while (!search.Done()) {
      const BinPlan pass =
          search.NextPass(L_.gatherKeys, L_.refineBins, L_.binsPerColumn * static_cast<std::size_t>(columns_));
      BinSink sink(pass, workers_.Size());
      peak = std::max(peak, pass.Bytes() + sink.Bytes());
      workers_.Run(columns_, stop_, [&](int c, int worker) {
        sink.Take(c, Values(c), static_cast<std::size_t>(C_.stride), worker);
      });
      const auto pieces = ChunkPieces(C_.stride, done);
      workers_.Run(static_cast<int>(pieces.size()), stop_, [&](int k, int worker) {
        const auto [from, to] = pieces[static_cast<std::size_t>(k)];
        Scratch& s = scratch_[static_cast<std::size_t>(worker)];
        for (int b = from; b < to; b += kBatch) {
          const int e = std::min(to, b + kBatch);
          ProjectBatch(R_, b, e, s, false, nullptr, nullptr);
          for (int c = 0; c < columns_; ++c)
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
    for (int c = 0; c < columns_; ++c) {
      SimAge& age = out.ages[static_cast<std::size_t>(c / 2)];
      double sum = 0;
      for (std::size_t g = 0; g < groups; ++g) sum += sums_[g * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c)];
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
    return (c % 2 ? C_.today : C_.then) + static_cast<std::size_t>(c / 2) * static_cast<std::size_t>(C_.stride);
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

  const Run<P>& R_;
  const SimLimits& L_;
  Columns& C_;
  SimWorkers& workers_;
  std::vector<Scratch>& scratch_;
  const std::stop_token& stop_;
  const int columns_;
  std::vector<double> sums_;  // [group * columns + column], the running sums of the groups of kChunk paths
  BinPlan plan_;
  std::unique_ptr<BinSink> first_;
  std::size_t bytes_ = 0;  // the largest passing buffers
};

template <class P>
SimResult SimulatePlan(const P& plan, const SimPlan::Basic* basic, const SimOptions& o, const SimLimits& L,
                       const ReturnsTable& table, const std::stop_token& stop, const SimProgress& progress,
                       SimProgressOptions po, SimWorkspace* workspace) {
  SimResult result;
  result.method = o.method;
  Run<P> R;
  result.reason = Setup(R, plan, o, table, result.used);
  if (!result.reason.empty()) return result;
  result.computable = true;
  // No more threads than batches of paths to give them.
  const int threads = std::min(ThreadCount(o), std::max(1, (R.paths + kBatch - 1) / kBatch));
  std::shared_ptr<SimWorkers> pool;
  if (workspace && workspace->workers && workspace->workers->Size() == threads) pool = workspace->workers;
  if (!pool) pool = std::make_shared<SimWorkers>(threads);
  if (workspace) workspace->workers = pool;
  SimWorkers& workers = *pool;
  std::vector<Scratch> scratch(static_cast<std::size_t>(threads));
  for (auto& s : scratch) s.Reset(R);
  Columns C;
  C.n = R.paths;
  C.years = R.years;
  const bool large = 2 * static_cast<std::size_t>(C.n) * static_cast<std::size_t>(C.years) > L.keepAllValues &&
                     C.n > std::max(1, L.samplePaths);
  C.stride = large ? std::max(1, L.samplePaths) : C.n;
  const std::size_t cells = static_cast<std::size_t>(C.stride) * static_cast<std::size_t>(C.years);
  SimWorkspace own;
  SimWorkspace& space = workspace ? *workspace : own;
  if (space.capacity < 2 * cells) {
    space.cells.reset();
    space.cells = std::make_unique_for_overwrite<double[]>(2 * cells);
    space.capacity = 2 * cells;
  }
  C.then = space.cells.get();
  C.today = space.cells.get() + cells;
  C.failAge.resize(static_cast<std::size_t>(C.n));
  if (o.solve) C.kStar.resize(static_cast<std::size_t>(C.n));
  result.workingBytes = C.Bytes() + scratch.size() * sizeof(Scratch);

  using Clock = std::chrono::steady_clock;
  auto lastReport = Clock::now();
  bool reported = false;
  const int firstRound = std::max(1, po.firstPaths);
  const auto due = [&](int done) {
    return progress && done < C.n &&
           (!reported || Clock::now() - lastReport >= std::chrono::milliseconds(po.intervalMs));
  };
  const auto report = [&](SimResult& partial, int done) {
    progress(partial, static_cast<double>(done) / C.n);
    reported = true;
    lastReport = Clock::now();
  };
  // After the first report a round runs until the next one is due, at the
  // pace so far: small rounds would leave most workers idle at each one's end.
  const auto NextRound = [&](int done, Clock::time_point started) {
    const int least = std::max(firstRound, C.n / 16);
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (po.intervalMs <= 0 || elapsed <= 0) return least;
    const double paced = static_cast<double>(done) / elapsed * po.intervalMs;
    return static_cast<int>(std::clamp(paced, static_cast<double>(least), static_cast<double>(C.n)));
  };
  const auto cancelled = [&] {
    result.cancelled = true;
    return result;
  };
  if (!large) {
    // Rounds: the first paths alone when someone waits for them, then the rest.
    int done = 0;
    const auto started = Clock::now();
    while (done < C.n) {
      int end = C.n;
      if (progress) end = !reported ? std::min(C.n, firstRound) : std::min(C.n, done + NextRound(done, started));
      const int from = done;
      const int batches = (end - from + kBatch - 1) / kBatch;
      workers.Run(batches, stop, [&](int b, int worker) {
        const int begin = from + b * kBatch;
        PathsInto(R, C, begin, std::min(end, begin + kBatch), scratch[static_cast<std::size_t>(worker)], o.solve);
      });
      if (stop.stop_requested()) return cancelled();
      done = end;
      if (due(done)) {
        SimResult partial = result;
        partial.partial = true;
        Summarise(R, C, done, workers, partial);
        report(partial, done);
      }
    }
    Summarise(R, C, C.n, workers, result);
  } else {
    // Rounds end at the first paths reported, at the sample's end, then at
    // four times as many paths each, so that a report's extra pass over the
    // paths so far costs at most a third of the run.
    LargeRun<P> L2(R, L, C, workers, scratch, stop);
    std::vector<int> ends = {C.stride, C.n};
    if (progress) ends.push_back(std::min(C.n, firstRound));
    for (long long e = 4LL * C.stride; e < C.n; e *= 4) ends.push_back(static_cast<int>(e));
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    int done = 0;
    for (const int end : ends) {
      if (!L2.Round(done, end)) return cancelled();
      done = end;
      if (done == C.stride) L2.PlaceBins();
      if (!due(done)) continue;
      SimResult partial = result;
      partial.partial = true;
      if (done <= C.stride) {
        Summarise(R, C, done, workers, partial);
      } else if (!L2.Figures(done, partial)) {
        return cancelled();
      }
      report(partial, done);
    }
    if (!L2.Figures(C.n, result)) return cancelled();
    result.workingBytes += L2.Bytes();
  }
  if (o.solve) {
    result.solve = SolveSpending(R, C, scratch);
    if (basic && o.solveRetirementAge && !stop.stop_requested()) {
      // The earliest retirement age reaching the target, by bisection on the
      // same paths: a later retirement never needs the money longer.
      const double target = o.targetPct / 100;
      const auto reaches = [&](int age) {
        BasicPlanRecord B = basic->record;
        B.RetAge = age;
        const PreparedBasic Q = PrepareBasic(B, basic->terms);
        Run<PreparedBasic> S;
        SimUsed ignored;
        if (!Setup(S, Q, o, table, ignored).empty()) return false;
        return ReachesTarget(S, target, workers, scratch, stop);
      };
      int lo = basic->prepared.ageNow, hi = std::min(o.successAge, kLastAge);
      if (lo <= hi && reaches(hi)) {
        while (lo < hi) {
          const int mid = lo + (hi - lo) / 2;
          if (reaches(mid))
            hi = mid;
          else
            lo = mid + 1;
        }
        result.solve->earliestRetirementAge = hi;
      }
    }
    if (stop.stop_requested()) result.cancelled = true;
  }
  return result;
}

}  // namespace

SimPlan PrepareSimPlan(const BasicPlanRecord& B, const ProjectionTerms& terms) {
  SimPlan p{SimPlan::Basic{B, PrepareBasic(B, terms), terms}};
  return p;
}

SimPlan PrepareSimPlan(const AdvancedPlanRecord& A, const ProjectionTerms& terms) {
  return SimPlan{PrepareAdvanced(A, terms)};
}

SimResult SimulateWith(const SimPlan& plan, const SimOptions& options, const SimLimits& limits, std::stop_token stop,
                       const SimProgress& progress, SimProgressOptions progressOptions, SimWorkspace* workspace) {
  if (std::string why = ValidateSimOptions(options); !why.empty()) {
    SimResult r;
    r.method = options.method;
    r.reason = why;
    return r;
  }
  const ReturnsTable& table = options.returns ? *options.returns : BuiltInReturns();
  if (const auto* b = std::get_if<SimPlan::Basic>(&plan.plan))
    return SimulatePlan(b->prepared, b, options, limits, table, stop, progress, progressOptions, workspace);
  return SimulatePlan(std::get<PreparedAdvanced>(plan.plan), nullptr, options, limits, table, stop, progress,
                      progressOptions, workspace);
}

SimResult Simulate(const SimPlan& plan, const SimOptions& options, std::stop_token stop, const SimProgress& progress,
                   SimProgressOptions progressOptions, SimWorkspace* workspace) {
  return SimulateWith(plan, options, SimLimits{}, std::move(stop), progress, progressOptions, workspace);
}

}  // namespace fundscape
