// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/plan_assumptions_form.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "sim/spending_rules.h"

namespace fundscape {
namespace {

// Tests the text form of the plan assumptions in both directions. AssumptionsFormOf turns a
// PlanExtension into box texts, and ReadAssumptionsForm turns the texts back, also taking the plan
// that the form belongs to. The result is a variant: either a PlanExtension, or an
// AssumptionsProblem that names the field, the row and a reason. Sample gives the round trip a
// plan with many values set, and ParamIndex finds the box of a rule parameter by its option.
// GlidePathRows, tested last, makes allocation rows from two ages and two shares.
PlanExtension Sample() {
  PlanExtension e;
  e.allocation = {{30, 90}, {65, 42.5}};
  e.stocksPct = 70;
  e.stocksInRetirementPct = 40;
  e.feePct = 0.75;
  e.socSec = {IncomePace::Fixed, 0};
  e.work = {IncomePace::Percent, 2.25};
  e.other = {IncomePace::Percent, -1};
  e.successAge = 97;
  e.floor = 12345.67;
  e.targetPct = 85;
  e.spending = {"guardrails", {{"band", 25}}, 1500};
  e.unknownJson = R"({"later":1})";
  e.variants.push_back({"Kept", std::string(16, 'x'), PlanExtension{}});  // never the form's to drop
  return e;
}

// The index of a rule parameter's box.
int ParamIndex(std::string_view option) {
  // A position in SpendingParams is also the index into the form's ruleParams, so the two have to
  // keep the same order.
  const auto params = SpendingParams();
  for (std::size_t i = 0; i < params.size(); ++i)
    if (params[i].option == option) return static_cast<int>(i);
  // The tests index ruleParams with this result after a cast to an unsigned type, so an option
  // passed in must exist in SpendingParams; -1 would become a huge index.
  return -1;
}

TEST(PlanAssumptionsForm, WhatItShowsReadsBackAsThePlansValues) {
  // A default plan and a filled one both make the trip, so unset values have to survive as well as
  // set ones.
  for (const PlanExtension& e : {PlanExtension{}, Sample()}) {
    const auto read = ReadAssumptionsForm(AssumptionsFormOf(e), e);
    ASSERT_TRUE(std::holds_alternative<PlanExtension>(read));
    EXPECT_EQ(std::get<PlanExtension>(read), e);
  }
  AssumptionsForm f = AssumptionsFormOf({});
  f.allocation = {{"70", "30 %"}, {"", ""}, {" 40 ", "80"}};  // any order, an empty row, blanks and "%"
  f.floor = "1,000";
  const auto read = ReadAssumptionsForm(f, {});
  ASSERT_TRUE(std::holds_alternative<PlanExtension>(read));
  // The empty row is gone and the others are sorted by age: 70 with "30 %" and " 40 " with 80 come
  // back as {40, 80} and {70, 30}.
  EXPECT_EQ(std::get<PlanExtension>(read).allocation, (std::vector<AllocationPoint>{{40, 80}, {70, 30}}));
  EXPECT_EQ(std::get<PlanExtension>(read).floor, 1000);
}

TEST(PlanAssumptionsForm, TheFirstWrongBoxIsNamedWithTheReason) {
  using F = AssumptionsField;
  // Each change spoils one thing in a form that otherwise reads well. row is the allocation row or
  // the index of the rule parameter, and 0 for a single box; for an age given twice it is the
  // second of the two rows.
  struct Case {
    const char* what;
    std::function<void(AssumptionsForm&)> change;
    F field;
    int row;
  } cases[] = {
      {"age above 100", [](AssumptionsForm& f) { f.allocation = {{"40", "80"}, {"101", "20"}}; }, F::AllocationAge, 1},
      {"age not whole", [](AssumptionsForm& f) { f.allocation = {{"40.5", "80"}}; }, F::AllocationAge, 0},
      {"age twice", [](AssumptionsForm& f) { f.allocation = {{"40", "80"}, {"40", "20"}}; }, F::AllocationAge, 1},
      {"share missing", [](AssumptionsForm& f) { f.allocation = {{"40", ""}}; }, F::AllocationStocks, 0},
      {"share above 100", [](AssumptionsForm& f) { f.stocks = "101"; }, F::Stocks, 0},
      {"retirement share a word", [](AssumptionsForm& f) { f.stocksInRetirement = "half"; }, F::StocksInRetirement, 0},
      {"fee above 10", [](AssumptionsForm& f) { f.fee = "12"; }, F::Fee, 0},
      {"fee negative", [](AssumptionsForm& f) { f.fee = "-1"; }, F::Fee, 0},
      {"growth empty", [](AssumptionsForm& f) { f.work = {IncomePace::Percent, ""}; }, F::Work, 0},
      {"growth above 20", [](AssumptionsForm& f) { f.basicIncome = {IncomePace::Percent, "25"}; }, F::BasicIncome, 0},
      {"success age 0", [](AssumptionsForm& f) { f.successAge = "0"; }, F::SuccessAge, 0},
      {"floor negative", [](AssumptionsForm& f) { f.floor = "-5"; }, F::Floor, 0},
      {"target 0", [](AssumptionsForm& f) { f.target = "0"; }, F::Target, 0},
      {"withdrawal above 50 %",
       [](AssumptionsForm& f) {
         // The rule has to be chosen along with the value, because a parameter of a rule not in
         // use is not read and 60 would raise no problem.
         f.rule = "percent";
         f.ruleParams[static_cast<std::size_t>(ParamIndex("--rule-percent"))] = "60";
       },
       F::RuleParam, ParamIndex("--rule-percent")},
      {"a ceiling in words",
       [](AssumptionsForm& f) {
         f.rule = "floor-ceiling";
         f.ruleParams[static_cast<std::size_t>(ParamIndex("--rule-ceiling"))] = "high";
       },
       F::RuleParam, ParamIndex("--rule-ceiling")},
      {"adaptive's target above its upper chance",
       [](AssumptionsForm& f) {
         // The conflict lies between two parameters, the target and the upper chance, so it is
         // reported on the rule and not on either parameter's box.
         f.rule = "adaptive";
         f.ruleParams[static_cast<std::size_t>(ParamIndex("--rule-target"))] = "99.5";
       },
       F::Rule, 0},
      {"minimum spending negative", [](AssumptionsForm& f) { f.minSpending = "-1"; }, F::MinSpending, 0},
  };
  for (const Case& c : cases) {
    // Starts from a fresh form for every case, so no earlier change can be the one that is
    // reported.
    AssumptionsForm f = AssumptionsFormOf({});
    c.change(f);
    const auto read = ReadAssumptionsForm(f, {});
    // Has to hold before std::get, which throws when the variant holds the other type.
    ASSERT_TRUE(std::holds_alternative<AssumptionsProblem>(read)) << c.what;
    const AssumptionsProblem& p = std::get<AssumptionsProblem>(read);
    EXPECT_EQ(p.field, c.field) << c.what;
    EXPECT_EQ(p.row, c.row) << c.what;
    // The wording of the reason is left open; it just may not be empty.
    EXPECT_FALSE(p.reason.empty()) << c.what;
  }
  // A growth is read only for "a fixed percent a year".
  AssumptionsForm fixed = AssumptionsFormOf({});
  fixed.work = {IncomePace::Fixed, "nonsense"};
  EXPECT_TRUE(std::holds_alternative<PlanExtension>(ReadAssumptionsForm(fixed, {})));
  // A parameter is read for its own rule only, and vpw's return left empty is the data's.
  AssumptionsForm vpw = AssumptionsFormOf({});
  vpw.rule = "vpw";
  vpw.ruleParams[static_cast<std::size_t>(ParamIndex("--rule-percent"))] = "nonsense";
  const auto read = ReadAssumptionsForm(vpw, {});
  ASSERT_TRUE(std::holds_alternative<PlanExtension>(read));
  // The expected parameter list is empty: neither the box of another rule nor an empty box adds an
  // entry.
  EXPECT_EQ(std::get<PlanExtension>(read).spending, (PlanSpending{"vpw", {}, 0}));
  // A rule this version does not know stays as the plan has it.
  PlanExtension newer;
  newer.spending = {"spend-it-all", {{"speed", 2}}, 0};
  const auto kept = ReadAssumptionsForm(AssumptionsFormOf(newer), newer);
  ASSERT_TRUE(std::holds_alternative<PlanExtension>(kept));
  EXPECT_EQ(std::get<PlanExtension>(kept).spending, newer.spending);
}

TEST(PlanAssumptionsForm, TheGlidePathFillsTheRows) {
  // The arguments are start age, start share, end age and end share, all as typed. The percent
  // sign is accepted on input but not put into the row, so "30%" becomes "30".
  const auto rows = GlidePathRows("45", "90", "65", "30%");
  ASSERT_TRUE(std::holds_alternative<std::vector<AllocationRowTexts>>(rows));
  const auto& r = std::get<std::vector<AllocationRowTexts>>(rows);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].age, "45");
  EXPECT_EQ(r[0].stocks, "90");
  EXPECT_EQ(r[1].age, "65");
  EXPECT_EQ(r[1].stocks, "30");
  // A problem comes back as a string in place of the rows, here for a missing end age and then for
  // a share of 190.
  EXPECT_TRUE(std::holds_alternative<std::string>(GlidePathRows("45", "90", "", "30")));
  EXPECT_TRUE(std::holds_alternative<std::string>(GlidePathRows("45", "190", "65", "30")));
}

}  // namespace
}  // namespace fundscape
