// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard in the main window: opening it, Apply's steps, the two boxes
// and the start-up step.
#pragma once

#include <functional>

#include "model/basic_inputs.h"

namespace fundscape {

class FeatureHost;

// What the Basic wizard reads of the input panel and fills into it.
struct WizardPanel {
  std::function<BasicPanelTexts()> texts;
  std::function<void(const BasicPanelTexts&)> show;
};

// Opens the wizard of the plan on display and, on Apply, fills that plan.
void RunWizard(FeatureHost& window, const WizardPanel& panel);

// The wizard's commands (569, 585, 614) and its start-up step.
void InstallWizardWindow(FeatureHost& window, WizardPanel panel);

}  // namespace fundscape
