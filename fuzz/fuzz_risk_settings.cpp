// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary risk-settings files (files/defaults.txt) through reading, the
// "Risk Settings" box and both wizard transfers at every risk level, each
// followed by the recalculation the wizard runs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "model/advanced_calc.h"
#include "model/advanced_inputs.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "model/projection_invariants.h"
#include "wizard/risk_settings.h"
#include "wizard/text_fields.h"
#include "wizard/wizard_answers.h"
#include "wizard/wizard_transfer.h"

// Turns the input into one set of risk settings and carries it through a plan at each level.
// Parsing has no refusal to handle, so every input reaches the transfers. At each level the basic
// values go through panel texts and the advanced ones through the grid, then into their records,
// which are projected and checked for faults.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace fundscape;
  const RiskSettings risk = ParseRiskDefaults(std::string_view(reinterpret_cast<const char*>(data), size));
  for (int level = 1; level <= 3; ++level) {
    for (int field = 1; field <= kRiskFields; ++field) {
      FUZZ_CHECK(Utf8Length(risk.Field(level, field)) == kRiskFieldChars, "a field not of 5 characters");
      // The result is dropped: the call only has to cope with whatever text the field holds.
      risk.Value(level, field);
    }
  }
  RiskSettingsText(risk);

  auto state = std::make_unique<AppState>();
  for (int level = kRiskMinimal; level <= kRiskBestCase; ++level) {
    WizardAnswers answers;
    answers.Risk = level;

    ResetBasic(state->B);
    BasicPanelTexts panel = LoadBasicInputs(state->B);
    TransferBasic(answers, risk, panel);
    // The transfer wrote to the panel texts only, so they must be read into the record before it
    // is projected.
    GetBasicInputs(state->B, panel);
    CalculateBasic(state->B);
    const std::string basic = testing::BasicProjectionFault(state->B);
    FUZZ_CHECK(basic.empty(), basic);

    // Unlike the basic plan, the grid and the advanced record are not reset, so later levels write
    // over what the previous one left.
    TransferAdvanced(answers, risk, *state->grid);
    GetAdvancedInputs(state->A, *state->grid);
    CalculateAdvanced(state->A);
    const std::string advanced = testing::AdvancedProjectionFault(state->A);
    FUZZ_CHECK(advanced.empty(), advanced);
  }
  return 0;
}
