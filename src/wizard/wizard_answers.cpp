// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/wizard_answers.h"

#include "wizard/text_fields.h"

namespace fundscape {

// Brings one-time lists to their fixed character count and resets the answers by assigning a newly
// constructed record.
std::string FixedOneTimeList(std::string_view list) { return FixedWidth(list, kOneTimeListChars); }

void ResetWizard(WizardAnswers& answers) { answers = WizardAnswers{}; }

}  // namespace fundscape
