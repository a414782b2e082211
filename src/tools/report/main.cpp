// SPDX-License-Identifier: GPL-3.0-or-later
// fundscape-report: projects plan files from the command line, for scripts
// and spreadsheets.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "model/plan_defaults.h"
#include "model/recalculation.h"
#include "report_output.h"
#include "sim/returns_data.h"
#include "sim/simulate.h"
#include "sim/spending_rules.h"
#include "storage/plan_block.h"
#include "storage/plan_file.h"
#include "success/success_run.h"
#include "storage/success_values.h"

namespace fundscape::report {
namespace {

constexpr const char* kUsage =
    "usage: fundscape-report --json PLAN.pln | --csv basic|advanced [--dollar-k] [--reverse] "
    "[--small-headers] PLAN.pln | --example default|1|2 OUT.pln | --simulate [--method historical|bootstrap|lognormal] "
    "[--paths N] [--seed S] [--stocks W] [--stocks-in-retirement W] [--volatility V] [--vary-inflation] "
    "[--inflation-sd V] [--inflation-autocorrelation R] [--inflation-correlation R] [--block B] "
    "[--fee F] [--success-age A] [--floor F] [--target T] [--solve] [--returns FILE] [--plan basic|advanced] "
    "[--rule NAME] [--rule-percent P ...] [--min-spending M] [--compare-rules] [--threads N] [--csv] PLAN.pln | --simulate [those options] --compare A.pln B.pln [C.pln ...]";

struct Failure {
  int code;
  std::string message;
};

Failure Usage(std::string message) { return {2, std::move(message)}; }

// Reads a plan file, or says in one line why it cannot. A plan without an
// extension block, or with one that cannot be read (said on stderr), has the
// built-in defaults.
bool ReadPlan(const std::string& path, BasicPlanRecord& B, AdvancedPlanRecord& A, Failure& fail,
              PlanExtension* ext = nullptr) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    fail = {1, "cannot open " + path + ": " + std::strerror(errno)};
    return false;
  }
  // Checked before reading: a pipe or a device would block or never end.
  if (!S_ISREG(info.st_mode)) {
    fail = {1, path + ": not a regular file"};
    return false;
  }
  if (info.st_size < static_cast<off_t>(kPlanFileSize) ||
      info.st_size > static_cast<off_t>(kPlanFileSize + kMaxPlanBlockSize)) {
    fail = {1, path + ": not a plan file: " + std::to_string(info.st_size) + " bytes, expected " +
                   std::to_string(kPlanFileSize)};
    return false;
  }
  // The output must not land in the file being read (a shell's ">>").
  struct stat out {};
  if (::fstat(STDOUT_FILENO, &out) == 0 && out.st_dev == info.st_dev && out.st_ino == info.st_ino) {
    fail = {1, path + ": refusing to write the output into the plan file itself"};
    return false;
  }
  errno = 0;
  PlanExtension read;
  PlanExtensionRead status = PlanExtensionRead::None;
  switch (ReadPlanFile(path, B, A, &read, &status)) {
    case PlanReadResult::Ok: {
      const std::string message = ExtensionReadMessage(status, path);
      if (!message.empty()) std::fprintf(stderr, "fundscape-report: %s\n", message.c_str());
      if (ext != nullptr) *ext = read;
      return true;
    }
    case PlanReadResult::Missing:
      fail = {1, "cannot open " + path + ": " + std::strerror(ENOENT)};
      return false;
    case PlanReadResult::NotPlanFile:
      fail = {1, info.st_size == static_cast<off_t>(kPlanFileSize)
                     ? path + ": not a plan file (it changed while being read)"
                     : path + ": not a plan file: " + std::to_string(info.st_size) +
                           " bytes, and what follows the records is no extension block"};
      return false;
    case PlanReadResult::Unreadable:
      fail = {1, "cannot read " + path + (errno ? std::string(": ") + std::strerror(errno) : "")};
      return false;
  }
  return false;
}

bool Print(const std::string& text, Failure& fail) {
  const bool ok = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                  std::fflush(stdout) == 0;
  if (!ok) fail = {1, std::string("cannot write the output: ") + std::strerror(errno)};
  return ok;
}

// Splits options (starting with "--") from operands; "--" ends the options.
void Split(const std::vector<std::string>& args, std::vector<std::string>& options,
           std::vector<std::string>& operands) {
  bool onlyOperands = false;
  for (const auto& a : args) {
    if (!onlyOperands && a == "--") {
      onlyOperands = true;
    } else if (!onlyOperands && a.size() > 1 && a[0] == '-') {
      options.push_back(a);
    } else {
      operands.push_back(a);
    }
  }
}

bool RunJson(const std::vector<std::string>& rest, Failure& fail) {
  std::vector<std::string> options, operands;
  Split(rest, options, operands);
  if (!options.empty()) return fail = Usage("unknown option: " + options[0]), false;
  if (operands.size() != 1) return fail = Usage(kUsage), false;
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  PlanExtension ext;
  if (!ReadPlan(operands[0], B, A, fail, &ext)) return false;
  RecalculateBasic(B, nullptr, {}, TermsOf(ext));
  RecalculateAdvanced(A, nullptr, {}, TermsOf(ext));
  std::string json = PlanJson(B, A);
  // A plan at the defaults prints as it always has.
  if (!IsDefaultExtension(ext) && json.size() >= 2) {
    json.resize(json.size() - 2);  // "}\n"
    // The variants by name: their records are for --simulate --compare, not for reading.
    std::string own = PlanExtensionJson(ext, false);
    if (!ext.variants.empty() && own.size() >= 2) {
      own.pop_back();  // "}"
      own += ",\"variants\":[";
      for (std::size_t i = 0; i < ext.variants.size(); ++i)
        own += (i ? "," : "") + nlohmann::json(ext.variants[i].name).dump(-1, ' ', false,
                                                                         nlohmann::json::error_handler_t::replace);
      own += "]}";
    }
    json += ",\n\"extension\": " + own + "}\n";
  }
  return Print(json, fail);
}

bool RunCsv(const std::vector<std::string>& rest, Failure& fail) {
  std::vector<std::string> options, operands;
  Split(rest, options, operands);
  ResultsOptions view;
  bool small = false;
  for (const auto& o : options) {
    if (o == "--dollar-k")
      view.dollarK = true;
    else if (o == "--reverse")
      view.reverse = true;
    else if (o == "--small-headers")
      small = true;
    else
      return fail = Usage("unknown option: " + o), false;
  }
  if (operands.size() != 2) return fail = Usage(kUsage), false;
  Table table;
  if (operands[0] == "basic")
    table = Table::Basic;
  else if (operands[0] == "advanced")
    table = Table::Advanced;
  else
    return fail = Usage("unknown table: " + operands[0] + " (basic or advanced)"), false;
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  PlanExtension ext;
  if (!ReadPlan(operands[1], B, A, fail, &ext)) return false;
  const BasicRecalculation basic = RecalculateBasic(B, nullptr, view, TermsOf(ext));
  const AdvancedRecalculation advanced = RecalculateAdvanced(A, nullptr, view, TermsOf(ext));
  return Print(ResultsCsv(table == Table::Basic ? basic.rows : advanced.rows, table, small), fail);
}

bool RunExample(const std::vector<std::string>& rest, Failure& fail) {
  std::vector<std::string> options, operands;
  Split(rest, options, operands);
  if (!options.empty()) return fail = Usage("unknown option: " + options[0]), false;
  if (operands.size() != 2) return fail = Usage(kUsage), false;
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  ResetBasic(B);
  if (operands[0] == "default")
    ResetAdvanced(A);
  else if (operands[0] == "1")
    Example1(A);
  else if (operands[0] == "2")
    Example2(A);
  else
    return fail = Usage("unknown example: " + operands[0] + " (default, 1 or 2)"), false;
  // As a saved plan holds them: projected, and not marked as changed.
  RecalculateBasic(B, nullptr, {});
  RecalculateAdvanced(A, nullptr, {});
  B.ChangedFlag = 0;
  std::string error;
  if (!WritePlanFile(operands[1], B, A, &error)) {
    fail = {1, "cannot write " + operands[1] + (error.empty() ? "" : ": " + error)};
    return false;
  }
  return true;
}

// A whole text as a number, or nothing.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return !text.empty() && r.ec == std::errc() && r.ptr == end;
}

// Says on standard error what the run does otherwise than asked; the run goes on.
void Note(const std::string& text) { std::fprintf(stderr, "fundscape-report: %s\n", text.c_str()); }

// The row of a value option, or null.
const SuccessValueRow* RowOfOption(std::string_view option) {
  for (const auto& row : kSuccessValues)
    if (row.option == option) return &row;
  return nullptr;
}

// Stores a checked value into the options.
void Store(SimOptions& o, SuccessValue value, double v, std::uint64_t whole) {
  switch (value) {
    case SuccessValue::Paths: o.paths = static_cast<int>(v); break;
    case SuccessValue::Seed: o.seed = whole; break;
    case SuccessValue::Stocks: o.stocksPct = v; break;
    case SuccessValue::StocksInRetirement: o.stocksInRetirementPct = v; break;
    case SuccessValue::Volatility: o.volatilityPct = v; break;
    case SuccessValue::InflationSd: o.inflationSdPct = v; break;
    case SuccessValue::InflationAutocorrelation: o.inflationAutocorrelation = v; break;
    case SuccessValue::InflationCorrelation: o.inflationCorrelation = v; break;
    case SuccessValue::Block: o.block = static_cast<int>(v); break;
    case SuccessValue::SuccessAge: o.successAge = static_cast<int>(v); break;
    case SuccessValue::Floor: o.floor = v; break;
    case SuccessValue::Target: o.targetPct = v; break;
    case SuccessValue::Threads: o.threads = static_cast<int>(v); break;
  }
}

bool RunSimulate(const std::vector<std::string>& rest, Failure& fail) {
  SimOptions o;
  std::string planKind = "basic";
  std::string returnsPath;
  bool csv = false, compare = false, compareRules = false, feeGiven = false;
  std::string feeText;
  std::optional<SpendingRuleKind> ruleKind;
  std::optional<std::string> minSpendingText;
  std::vector<std::pair<const SpendingParamInfo*, std::string>> ruleParams;
  std::vector<std::string> operands;
  struct Given {
    const SuccessValueRow* row;
    std::string text;
  };
  std::vector<Given> given;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const std::string& a = rest[i];
    if (a == "--") {
      operands.insert(operands.end(), rest.begin() + static_cast<std::ptrdiff_t>(i) + 1, rest.end());
      break;
    }
    if (a.size() < 2 || a[0] != '-') {
      operands.push_back(a);
      continue;
    }
    if (a == "--vary-inflation") {
      o.varyInflation = true;
      continue;
    }
    if (a == "--solve") {
      o.solve = true;
      continue;
    }
    if (a == "--csv") {
      csv = true;
      continue;
    }
    if (a == "--compare") {
      compare = true;
      continue;
    }
    if (a == "--compare-rules") {
      compareRules = true;
      continue;
    }
    if (a == "--rule" || a == "--min-spending" || FindSpendingParam(a)) {
      if (i + 1 >= rest.size()) return fail = Usage(a + " needs a value"), false;
      const std::string& v = rest[++i];
      if (a == "--rule") {
        ruleKind = ParseSpendingRule(v);
        if (!ruleKind) {
          std::string names;
          for (const SpendingRuleInfo& r : SpendingRules()) names += (names.empty() ? "" : ", ") + std::string(r.name);
          return fail = Usage("unknown rule: " + v + " (" + names + ")"), false;
        }
      } else if (a == "--min-spending") {
        minSpendingText = v;
      } else {
        ruleParams.emplace_back(FindSpendingParam(a), v);
      }
      continue;
    }
    const SuccessValueRow* row = RowOfOption(a);
    if (!row && a != "--method" && a != "--returns" && a != "--plan" && a != "--fee")
      return fail = Usage("unknown option: " + a), false;
    if (i + 1 >= rest.size()) return fail = Usage(a + " needs a value"), false;
    const std::string& v = rest[++i];
    if (row) {
      given.push_back({row, v});
    } else if (a == "--method") {
      const auto m = ParseMethod(v);
      if (!m) return fail = Usage("unknown method: " + v + " (historical, bootstrap or lognormal)"), false;
      o.method = *m;
    } else if (a == "--fee") {
      feeText = v;
      feeGiven = true;
    } else if (a == "--returns") {
      if (v.empty())
        return fail = {1, "--returns: the file name is empty (leave the option out for the built-in data)"}, false;
      returnsPath = v;
    } else if (v != "basic" && v != "advanced") {
      return fail = Usage("unknown plan: " + v + " (basic or advanced)"), false;
    } else {
      planKind = v;
    }
  }
  // The values, in the order given, once the method is known: each is
  // checked, and one the method does not read is named and left out.
  bool stocksGiven = false, stocksInRetirementGiven = false;
  bool successAgeGiven = false, floorGiven = false, targetGiven = false;
  for (const Given& g : given) {
    const SuccessValueRow& row = *g.row;
    double value = 0;
    std::uint64_t whole = 0;
    if (row.value == SuccessValue::Seed) {
      if (!ParseWhole(g.text, whole)) return fail = Usage(std::string(row.option) + ": not a whole number in range: " + g.text), false;
      value = static_cast<double>(whole);
    } else if (row.whole) {
      long long n = 0;
      if (!ParseWhole(g.text, n))
        return fail = Usage(std::string(row.option) + ": not a whole number in range: " + g.text), false;
      value = static_cast<double>(n);
    } else if (!ParseWhole(g.text, value) || !std::isfinite(value)) {
      return fail = Usage(std::string(row.option) + ": not a number: " + g.text), false;
    }
    if (row.value != SuccessValue::Seed)
      if (std::string why = CheckValue(row.value, value, g.text); !why.empty()) return fail = Usage(why), false;
    if (!(row.methods & MethodBit(o.method))) {
      Note(std::string(row.option) + " " + g.text + " does not apply to the " + std::string(MethodName(o.method)) +
           " method: ignored");
      continue;
    }
    if (row.needsVaryInflation && !o.varyInflation) {
      Note(std::string(row.option) + " " + g.text + " applies only with --vary-inflation: ignored");
      continue;
    }
    Store(o, row.value, value, whole);
    stocksGiven |= row.value == SuccessValue::Stocks;
    stocksInRetirementGiven |= row.value == SuccessValue::StocksInRetirement;
    successAgeGiven |= row.value == SuccessValue::SuccessAge;
    floorGiven |= row.value == SuccessValue::Floor;
    targetGiven |= row.value == SuccessValue::Target;
  }
  if (feeGiven) {
    if (!ParseWhole(feeText, o.feePct) || !std::isfinite(o.feePct))
      return fail = Usage("--fee: not a number: " + feeText), false;
    static_assert(kMaxFeePct == 10);
    if (o.feePct < 0 || o.feePct > kMaxFeePct)
      return fail = Usage("the fee must be between 0 and 10 % a year, not " + feeText), false;
  }
  if (!stocksInRetirementGiven) o.stocksInRetirementPct = o.stocksPct;
  if (compare ? operands.size() < 2 : operands.size() != 1) return fail = Usage(kUsage), false;
  // More threads than the machine runs at once only cost memory.
  const int machine = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (o.threads > machine) {
    Note("--threads " + std::to_string(o.threads) + ": this machine runs " + std::to_string(machine) +
         " at once; using " + std::to_string(machine));
    o.threads = machine;
  }
  if (std::string why = ValidateSimOptions(o); !why.empty()) return fail = Usage(why), false;
  if (!returnsPath.empty()) {
    ReturnsResult table = ReadReturnsFile(returnsPath);
    if (!table) return fail = {1, returnsPath + ": " + table.error().Message()}, false;
    o.returns = std::make_shared<const ReturnsTable>(std::move(table.value()));
  }
  const SimOptions asked = o;
  // A plan's own values, unless the command line gave one; shares given
  // there replace the plan's whole allocation. Every plan runs on the same
  // method, seed and paths.
  const auto optionsOf = [&](const SimPlan& plan, const PlanExtension& ext) {
    const int retAge = plan.IsBasic() ? std::get<SimPlan::Basic>(plan.plan).prepared.retAge
                                      : std::get<PreparedAdvanced>(plan.plan).retAge;
    SimOptions out = asked;
    ApplyPlanExtension(out, ext, retAge);
    if (stocksGiven || stocksInRetirementGiven) {
      out.stocksPct = asked.stocksPct;
      out.stocksInRetirementPct = asked.stocksInRetirementPct;
      out.stocksByAgePct.clear();
    }
    if (successAgeGiven) out.successAge = asked.successAge;
    if (floorGiven) out.floor = asked.floor;
    if (targetGiven) out.targetPct = asked.targetPct;
    return out;
  };
  // The spending rule: the plan's unless given; each parameter checked against
  // its range, and one the rule does not read named (once) and left out.
  double minSpending = 0;
  if (minSpendingText) {
    if (!ParseWhole(*minSpendingText, minSpending) || !std::isfinite(minSpending))
      return fail = Usage("--min-spending: not a number: " + *minSpendingText), false;
    if (minSpending < 0)
      return fail = Usage("the minimum spending must be 0 or more dollars a month, not " + *minSpendingText), false;
  }
  const auto withRule = [&](SimOptions& out, bool say) {
    if (ruleKind) out.rule.kind = *ruleKind;
    if (minSpendingText) out.minSpending = minSpending;
    for (const auto& [param, text] : ruleParams) {
      const std::string option(param->option);
      double value = 0;
      if (!ParseWhole(text, value) || !std::isfinite(value))
        return fail = Usage(option + ": not a number: " + text), false;
      SpendingRule reads = out.rule;
      if (!param->UsedBy(reads.kind))
        for (const SpendingRuleInfo& r : SpendingRules())
          if (param->UsedBy(r.kind)) reads.kind = r.kind;
      if (std::string why = SetSpendingParam(reads, option, value); !why.empty()) return fail = Usage(why), false;
      reads.kind = out.rule.kind;
      out.rule = reads;
      if (say && !compareRules && !param->UsedBy(out.rule.kind))
        Note(option + " " + text + " does not apply to the rule " + std::string(SpendingRuleName(out.rule.kind)) +
             ": ignored");
    }
    return true;
  };
  if (compare && compareRules) return fail = Usage("--compare and --compare-rules go one at a time"), false;
  if (!compare) {
    BasicPlanRecord B;
    AdvancedPlanRecord A;
    PlanExtension ext;
    if (!ReadPlan(operands[0], B, A, fail, &ext)) return false;
    if (feeGiven) ext.feePct = asked.feePct;
    const SimPlan plan = planKind == "basic" ? PrepareSimPlan(B, TermsOf(ext)) : PrepareSimPlan(A, TermsOf(ext));
    o = optionsOf(plan, ext);
    if (!withRule(o, true)) return false;
    if (compareRules) {
      if (o.solve) {
        Note("--solve does not apply to --compare-rules: ignored");
        o.solve = false;
      }
      if (ruleKind) Note("--rule " + std::string(SpendingRuleName(*ruleKind)) + " with --compare-rules: every rule runs");
      const RuleComparison runs = CompareSpendingRules(plan, o);
      if (!runs.refused.empty()) return fail = Usage(runs.refused), false;
      if (const SimResult& last = runs.rules.back().result; !last.computable)
        return fail = {1, "not computable: " + last.reason}, false;
      return Print(csv ? CompareRulesCsv(runs.rules) : CompareRulesJson({planKind, o}, runs.rules), fail);
    }
    if (std::string why = ValidateSimOptions(o); !why.empty()) return fail = Usage(why), false;
    const SimResult result = Simulate(plan, o);
    if (!result.computable) return fail = {1, "not computable: " + result.reason}, false;
    return Print(csv ? SimulationCsv(result) : SimulationJson({planKind, o}, result), fail);
  }
  const PlanKind kind = planKind == "basic" ? PlanKind::Basic : PlanKind::Advanced;
  std::vector<ComparisonColumn> columns;
  std::vector<SimResult> results;
  results.reserve(operands.size());
  for (const std::string& file : operands) {
    auto B = std::make_unique<BasicPlanRecord>();
    auto A = std::make_unique<AdvancedPlanRecord>();
    PlanExtension ext;
    if (!ReadPlan(file, *B, *A, fail, &ext)) return false;
    if (feeGiven) ext.feePct = asked.feePct;
    const SimPlan plan = kind == PlanKind::Basic ? PrepareSimPlan(*B, TermsOf(ext)) : PrepareSimPlan(*A, TermsOf(ext));
    SimOptions each = optionsOf(plan, ext);
    if (!withRule(each, file == operands.front())) return false;
    each.pathOutcomes = true;
    each.solve = true;  // the table's spending at the target
    if (std::string why = ValidateSimOptions(each); !why.empty()) return fail = Usage(file + ": " + why), false;
    results.push_back(Simulate(plan, each));
    if (!results.back().computable) return fail = {1, "not computable: " + file + ": " + results.back().reason}, false;
    columns.push_back(ColumnOf(FactsOf(file, *B, *A, ext, kind), results.back(), each.targetPct));
  }
  std::vector<const SimResult*> paired;
  for (const SimResult& r : results) paired.push_back(&r);
  PairWithFirst(columns, paired);
  return Print(csv ? ComparisonCsv(columns) : ComparisonJson(columns), fail);
}

int Run(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  Failure fail{0, ""};
  bool ok = false;
  if (args.empty()) {
    fail = Usage(kUsage);
  } else {
    const std::string mode = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (mode == "--help" || mode == "-h") {
      ok = Print(std::string(kUsage) + "\n", fail);
    } else if (mode == "--json") {
      ok = RunJson(rest, fail);
    } else if (mode == "--csv") {
      ok = RunCsv(rest, fail);
    } else if (mode == "--simulate") {
      ok = RunSimulate(rest, fail);
    } else if (mode == "--example") {
      ok = RunExample(rest, fail);
    } else if (mode.size() > 1 && mode[0] == '-') {
      fail = Usage("unknown option: " + mode);
    } else {
      fail = Usage(kUsage);
    }
  }
  if (ok) return 0;
  std::string line = "fundscape-report: " + fail.message;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';  // one line, whatever a file name holds
  std::fprintf(stderr, "%s\n", line.c_str());
  return fail.code ? fail.code : 1;
}

}  // namespace
}  // namespace fundscape::report

int main(int argc, char** argv) { return fundscape::report::Run(argc, argv); }
