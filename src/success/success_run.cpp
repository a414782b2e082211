// SPDX-License-Identifier: GPL-3.0-or-later
#include "success/success_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "sim/returns_data.h"
#include "model/number_text.h"
#include "success/success_text.h"

namespace fundscape {
namespace {

// Carries the success rate from the settings to what the chart shows. MakeSuccessJob prepares the
// plan, the options and a few facts for the texts; RunSuccessJob loads a returns file if one is
// named and simulates; ViewOf turns the result into lines and columns by age. A job holds all its
// input by value, so it can be compared with another by SameFigures before any work is done.
// SuccessWorkspaces lends out simulation memory for reuse and takes it back when the last holder
// lets go.
std::string FileName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  return name.empty() ? path : name;
}

}  // namespace

SimOptions SimOptionsOf(const SuccessSettings& in) {
  // The options are read from the clamped copy, not from the argument; a new option should be
  // taken from it too.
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
  // The band is drawn from today's figures (in the bars' dollars or today's);
  // the window shows no earliest retirement age, whose work would only delay it.
  o.todayFigures = true;
  o.solveRetirementAge = false;
  return o;
}

// Replaces the stock shares, success age, floor and target that SimOptionsOf took from the
// settings with the plan's own, and adds the fee, the shares by age and the spending rule. It must
// therefore run after SimOptionsOf. Method, paths, volatility, varying inflation and solving stay
// as the settings have them.
void ApplyPlanExtension(SimOptions& o, const PlanExtension& ext, int retAge) {
  o.stocksPct = ext.stocksPct;
  o.stocksInRetirementPct = ext.stocksInRetirementPct;
  o.stocksByAgePct = StocksByAge(ext, retAge);
  o.feePct = ext.feePct;
  o.successAge = ext.successAge;
  o.floor = ext.floor;
  o.targetPct = ext.targetPct;
  o.rule = SpendingRuleOfPlan(ext.spending);
  o.minSpending = ext.spending.minSpending;
}

SpendingRule SpendingRuleOfPlan(const PlanSpending& spending) {
  const auto kind = ParseSpendingRule(spending.rule);
  // A rule this version does not know is no rule to run: the run says so.
  if (!kind) {
    SpendingRule unknown;
    // The count of rules is one past the last valid kind, so it matches none of them.
    unknown.kind = static_cast<SpendingRuleKind>(kSpendingRuleCount);
    return unknown;
  }
  // Starts from the defaults of the kind, so a parameter the plan does not name keeps its default.
  // A name that matches no option is passed over.
  SpendingRule rule = DefaultSpendingRule(*kind);
  for (const auto& [name, value] : spending.params) {
    // Plans write parameter names with underscores, options with hyphens: "some_name" is looked up
    // as "--rule-some-name".
    std::string option = "--rule-" + name;
    for (char& c : option)
      if (c == '_') c = '-';
    // Out of range stays so, for the run's check to name it.
    if (const SpendingParamInfo* p = FindSpendingParam(option)) {
      rule.*p->value = value;
      // Some parameters have a flag that tells a set value from an untouched one; it has to be
      // raised along with the value, since PlanSpendingOf leaves out a parameter whose flag is
      // down.
      if (p->given) rule.*p->given = true;
    }
  }
  return rule;
}

// The reverse of SpendingRuleOfPlan. Just what departs from the defaults is written, which works
// because reading starts from the same defaults.
PlanSpending PlanSpendingOf(const SpendingRule& rule, double minSpending) {
  PlanSpending out;
  out.rule = std::string(SpendingRuleName(rule.kind));
  out.minSpending = minSpending;
  const SpendingRule defaults = DefaultSpendingRule(rule.kind);
  for (const SpendingParamInfo& p : SpendingParams()) {
    if (!p.UsedBy(rule.kind)) continue;
    // With a flag, the flag alone decides, so a value set to its default is still written. Without
    // one, a value equal to the default is skipped.
    if (p.given ? !(rule.*p.given) : rule.*p.value == defaults.*p.value) continue;
    // Cuts off the seven characters of "--rule-", the prefix SpendingRuleOfPlan puts on; the two
    // must change together.
    std::string name(p.option.substr(7));
    for (char& c : name)
      if (c == '-') c = '_';
    out.params.emplace_back(name, rule.*p.value);
  }
  return out;
}

// Half of the available memory, held between 128 MiB and 1 GiB: 6 GiB available gives 1 GiB, and
// 500 MiB gives 250 MiB. If neither source answers, the amount is 0 and the lower bound applies.
std::size_t SuccessMemoryBudget() {
  constexpr std::size_t kMiB = std::size_t{1} << 20;
  std::size_t available = 0;
  std::ifstream info("/proc/meminfo");
  std::string key;
  std::size_t kb = 0;
  // Reads a name and a number; the rest of the line, such as the unit, is skipped below so that
  // the next read starts at a name. The name keeps its colon.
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
    // sysconf gives -1 on failure, so both values are tested before the cast to an unsigned type
    // would make them huge.
    if (pages > 0 && size > 0) available = static_cast<std::size_t>(pages) * static_cast<std::size_t>(size);
  }
  return std::clamp(available / 2, 128 * kMiB, 1024 * kMiB);
}

// Gives the number of paths asked for, or as many as fit if that is less. At least 1000 count as
// fitting however small the budget, and a negative request gives 0.
int PathsWithin(int paths, std::size_t budgetBytes) {
  // The engine's columns, sample, bins and gathers stay within a fixed bound
  // however many paths run; what grows is a failure age and a spending
  // factor (two with solving) a path.
  constexpr std::size_t kEngineBound = std::size_t{64} << 20;
  // 2 + 2 * 8 = 18 bytes a path. A budget of 128 MiB leaves 64 MiB after the fixed bound, enough
  // for 3,728,270 paths.
  constexpr std::size_t kPerPath = sizeof(std::int16_t) + 2 * sizeof(double);
  // The comparison comes first because the subtraction is unsigned and would wrap to a huge number
  // for a budget below the bound.
  const std::size_t fit = budgetBytes > kEngineBound ? (budgetBytes - kEngineBound) / kPerPath : 0;
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(paths, 0)),
                                                 std::max<std::size_t>(fit, 1000)));
}

namespace {

// A template because the basic and the advanced record are different types that both offer Years
// with a rate.
template <typename Record>
SuccessPlanFacts FactsOf(const Record& r, int firstAge, int retAge, bool basic, const PlanExtension& ext) {
  SuccessPlanFacts f;
  f.basic = basic;
  f.retAge = retAge;
  // Ages index the record's years directly, so they are held to 0 through kLastAge before use.
  f.ratePct = r.Years[std::clamp(firstAge, 0, kLastAge)].IntPct;
  f.rateInRetirementPct = r.Years[std::clamp(retAge, 0, kLastAge)].IntPct;
  f.targetPct = ext.targetPct;
  f.stocksPct = StockShareAt(ext, retAge, firstAge);
  f.stocksInRetirementPct = StockShareAt(ext, retAge, retAge);
  f.rule = ext.spending.rule;
  f.minSpending = ext.spending.minSpending;
  return f;
}

// The shared part of both MakeSuccessJob functions. It leaves the facts empty, and they must be
// filled in afterwards, since ViewOf builds its texts from them.
SuccessJob JobOf(SimPlan plan, int retAge, const PlanExtension& ext, const SuccessSettings& settings,
                 std::size_t budgetBytes) {
  // The file's stamp is taken now, when the job is made, not when it runs.
  SuccessJob job{std::move(plan), SimOptionsOf(settings), settings.returnsFile, ReturnsFileStamp(settings.returnsFile), 0, {}};
  ApplyPlanExtension(job.options, ext, retAge);
  // The request is noted before memory may reduce it; ViewOf needs both numbers to say that fewer
  // paths ran, and SameFigures compares this one.
  job.pathsAsked = job.options.paths;
  if (job.options.method != SimMethod::Historical)
    job.options.paths = PathsWithin(job.options.paths, budgetBytes);
  return job;
}

}  // namespace

SuccessJob MakeSuccessJob(const BasicPlanRecord& B, const PlanExtension& ext, const SuccessSettings& settings,
                          std::size_t budgetBytes) {
  SimPlan plan = PrepareSimPlan(B, TermsOf(ext));
  const PreparedBasic& prepared = std::get<SimPlan::Basic>(plan.plan).prepared;
  // Both ages are copied out here because `prepared` refers into the plan, which is moved away on
  // the way into the job; using the reference after that would read a moved-from object.
  const int firstAge = FirstProjectedAge(prepared);
  const int retAge = prepared.retAge;
  SuccessJob job = JobOf(std::move(plan), retAge, ext, settings, budgetBytes);
  job.facts = FactsOf(B, firstAge, retAge, true, ext);
  return job;
}

SuccessJob MakeSuccessJob(const AdvancedPlanRecord& A, const PlanExtension& ext, const SuccessSettings& settings,
                          std::size_t budgetBytes) {
  SimPlan plan = PrepareSimPlan(A, TermsOf(ext));
  // Copied by value for the same reason: the plan is moved in the next statement.
  const int retAge = std::get<PreparedAdvanced>(plan.plan).retAge;
  SuccessJob job = JobOf(std::move(plan), retAge, ext, settings, budgetBytes);
  job.facts = FactsOf(A, A.AgeNow, retAge, false, ext);
  return job;
}

// Sets the flag both ways, so a request left from an earlier rule is cleared. The negated test
// treats a minimum that is not a number as none. ViewOf adds no spending line in the case where
// this asks.
void AskSpendingFigures(SimOptions& o) {
  o.spendingFigures = o.rule.kind == SpendingRuleKind::Constant && !(o.minSpending > 0);
}

// Size and time of change, joined as "size@ticks", so an edited file under the same name gets
// another stamp. No file gives an empty stamp, and a file that cannot be queried gives "missing";
// the error_code forms report this without throwing.
std::string ReturnsFileStamp(const std::string& file) {
  if (file.empty()) return {};
  std::error_code error;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return "missing";
  const auto changed = std::filesystem::last_write_time(file, error);
  if (error) return "missing";
  return std::to_string(size) + "@" + std::to_string(changed.time_since_epoch().count());
}

// Tells whether the figures of `b` can serve for `a`. The order of the arguments matters: `b` may
// have spending figures that `a` did not ask for, but not the other way round.
bool SameFigures(const SuccessJob& a, const SuccessJob& b) {
  if (a.pathsAsked != b.pathsAsked || a.returnsFile != b.returnsFile || a.returnsStamp != b.returnsStamp) return false;
  SimOptions ao = a.options;
  SimOptions bo = b.options;
  // The reduced path counts depend on the memory free at the time, so they are left out; the
  // numbers asked for were compared above.
  ao.paths = bo.paths = 0;
  if (bo.spendingFigures) ao.spendingFigures = true;
  // Both plans must be of the same kind before the std::get calls below, which throw on the wrong
  // alternative.
  if (!(ao == bo) || a.plan.plan.index() != b.plan.plan.index()) return false;
  if (const auto* ab = std::get_if<SimPlan::Basic>(&a.plan.plan)) {
    const auto& bb = std::get<SimPlan::Basic>(b.plan.plan);
    // The retirement-age search prepares the record again: then all of it counts.
    if (a.options.solveRetirementAge && std::memcmp(&ab->record, &bb.record, sizeof ab->record) != 0) return false;
    return ab->prepared == bb.prepared;
  }
  return std::get<PreparedAdvanced>(a.plan.plan) == std::get<PreparedAdvanced>(b.plan.plan);
}

SimResult RunSuccessJob(const SuccessJob& job, std::stop_token stop,
                        const std::function<void(const SimResult&)>& partial, SimWorkspace* workspace) {
  // A copy, because the job is const and the loaded table is attached to the options.
  SimOptions options = job.options;
  if (!job.returnsFile.empty()) {
    ReturnsResult table = ReadReturnsFile(job.returnsFile);
    if (!table) {
      // A file that cannot be read comes back as an ordinary result with a reason, which names the
      // file without its folders.
      SimResult refused;
      refused.method = options.method;
      refused.reason = "the returns file " + FileName(job.returnsFile) + " cannot be used (" +
                       table.error().Message() + ")";
      return refused;
    }
    options.returns = std::make_shared<const ReturnsTable>(std::move(table.value()));
  }
  SimProgress progress;
  // Partial results are passed on for sampled methods above a number of paths, and otherwise the
  // callback stays empty. It refers to `partial` without copying it, so `partial` must last until
  // Simulate returns.
  if (partial && options.method != SimMethod::Historical && options.paths > kRefineAbovePaths)
    progress = [&partial](const SimResult& r, double) { partial(r); };
  return Simulate(job.plan, options, std::move(stop), progress, {}, workspace);
}

SuccessWorkspaces::SuccessWorkspaces(std::size_t keepBytes) : shared_(std::make_shared<Shared>()) {
  shared_->keepBytes = keepBytes;
}

// The lock covers just the look into the pool; a new workspace is allocated outside it, so others
// need not wait. The returned pointer's deleter is what brings the workspace back.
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
    // A workspace grown beyond the limit is freed by `back` instead of being kept.
    if (back->capacity * sizeof(double) > shared->keepBytes) return;
    const std::scoped_lock lock(shared->mutex);
    // At most two wait for reuse. A third is freed when `back` ends, which is after the lock is
    // released, as it was declared first.
    if (shared->idle.size() < 2) shared->idle.push_back(std::move(back));
  });
}

std::size_t SuccessWorkspaces::Idle() const {
  const std::scoped_lock lock(shared_->mutex);
  return shared_->idle.size();
}

namespace {

SuccessAssumptions AssumptionsOf(const SimResult& r, const SuccessSettings& settings, const SuccessPlanFacts& facts) {
  SuccessAssumptions a;
  a.kind = r.method == SimMethod::Lognormal   ? SuccessAssumptions::Kind::Lognormal
           : r.method == SimMethod::Bootstrap ? SuccessAssumptions::Kind::Bootstrap
                                              : SuccessAssumptions::Kind::History;
  a.successAge = r.successAge;
  // Shares and rates come from the plan's facts, volatility and data length from the result, so
  // the text shows what the run really used.
  a.stocksPct = facts.stocksPct;
  a.stocksInRetirementPct = facts.stocksInRetirementPct;
  a.planRatePct = facts.ratePct;
  a.planRateInRetirementPct = facts.rateInRetirementPct;
  a.volatilityPct = r.used.volatilityPct;
  a.dataYears = r.used.historyYears;
  a.todayDollars = settings.TodayDollars == 1;
  // The built-in table's years and mean are known here; a file's are said by its length.
  if (settings.returnsFile.empty()) {
    const ReturnsTable& data = BuiltInReturns();
    if (!data.years.empty()) {
      a.firstYear = data.years.front().year;
      a.lastYear = data.years.back().year;
      // Percent to fraction and back: 60 % stocks go in as 0.6, and a mean of 0.05 comes out as 5.
      a.dataMeanPct = ComputeReturnsStatistics(data, facts.stocksPct / 100).mix_mean * 100;
    }
  }
  return a;
}

}  // namespace

SuccessView ViewOf(const SimResult& r, const SuccessSettings& settings, int pathsAsked,
                   const SuccessPlanFacts& facts) {
  SuccessView view;
  view.partial = r.partial;
  // Without figures the view has just this line; its empty columns make the band and its mark draw
  // nothing.
  if (!r.computable) {
    view.lines.push_back(NotComputableLineText(r.reason.empty() ? "the plan cannot be simulated" : r.reason));
    return view;
  }
  const bool historical = r.method == SimMethod::Historical;
  std::string line =
      SuccessLineText({r.success.rate, r.success.low, r.success.high, r.paths, historical, r.successes});
  // A partial result has fewer paths because the run is not done, and history sets its own number,
  // so neither is put down to memory.
  if (!historical && !r.partial && pathsAsked > r.paths)
    line += " (of " + FormatPicture(pathsAsked, "##,###,##0") + ": the memory holds no more)";
  if (facts.rule != "constant") line += " · spending rule " + facts.rule;
  view.lines.push_back(std::move(line));
  view.lines.push_back(AssumptionLineText(AssumptionsOf(r, settings, facts)));
  // Asked for by the Spending view alone, the figures of the plan's own
  // spending every year add no line: nothing falls below the plan.
  const bool ruled = facts.rule != "constant" || facts.minSpending > 0;
  if (r.spending && !r.partial && ruled) view.lines.push_back(SpendingFiguresLineText(*r.spending));
  if (r.solve) {
    // Without a factor the text functions get an empty value along with the reason, and it is up
    // to them to word it.
    const std::optional<double> factor = r.solve->factor;
    view.lines.push_back(facts.basic ? SpendingLineText(facts.targetPct,
                                                        factor ? std::optional<double>(r.solve->monthlySpendingToday)
                                                               : std::nullopt,
                                                        r.solve->reason)
                                     : AdvancedSpendingLineText(facts.targetPct, factor, facts.retAge, r.solve->reason));
  }
  view.successAge = r.successAge;
  // Takes places 1 to 5 of the seven percentiles, the 10th to the 90th, in the order of
  // BandColumn's fields. A change to kSimPercentiles must be followed here and in the spending
  // columns below.
  view.band.reserve(r.ages.size());
  // kSimPercentiles: 5, 10, 25, 50, 75, 90, 95.
  for (const SimAge& a : r.ages)
    view.band.push_back({a.age, a.today[1], a.today[2], a.today[3], a.today[4], a.today[5]});
  // A view starts with its own band as its scale; Refined may put an earlier one in its place.
  view.scaleBand = view.band;
  if (r.spending && !r.partial) {
    view.spendingFigures = true;
    view.spending.reserve(r.spending->ages.size());
    for (const SpendingAge& a : r.spending->ages)
      view.spending.push_back({a.age, a.monthly[1], a.monthly[2], a.monthly[3], a.monthly[4], a.monthly[5]});
  }
  view.survival.reserve(r.ages.size());
  // Every age gets an entry, with 0 where no path failed, so the list has no gaps that the
  // simulated ages do not have.
  for (const SimAge& a : r.ages) {
    const auto failed = r.failureAges.find(a.age);
    view.survival.push_back({a.age, a.solvent, failed != r.failureAges.end() ? failed->second : 0});
  }
  return view;
}

// Keeps the first partial scale through later partial results of the same run, so the axis does
// not jump: the second and third partial views use the first one's scale, and the final view
// brings its own. An empty scale is not carried over.
SuccessView Refined(const SuccessView& shown, SuccessView next, bool sameRun) {
  if (sameRun && next.partial && shown.partial && !shown.scaleBand.empty()) next.scaleBand = shown.scaleBand;
  return next;
}

}  // namespace fundscape
