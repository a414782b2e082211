// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard window's control ids.
#pragma once

namespace fundscape::cmd {

// Numbers the wizard window's controls from 545 to 554. The three option ids must stay
// consecutive, because pages and flow compute them as kWizardOption1 plus the button's index.
inline constexpr int kWizardPicture = 545;
inline constexpr int kWizardQuestion = 546;
inline constexpr int kWizardText = 547;
inline constexpr int kWizardOption1 = 548;
inline constexpr int kWizardOption2 = 549;
inline constexpr int kWizardOption3 = 550;
inline constexpr int kWizardNext = 551;
inline constexpr int kWizardPrev = 552;
inline constexpr int kWizardCancel = 553;
inline constexpr int kWizardGrid = 554;

}  // namespace fundscape::cmd
