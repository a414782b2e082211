// SPDX-License-Identifier: GPL-3.0-or-later
// Applying the wizard: its answers and the risk settings become the Basic
// panel's texts or the Advanced Plan grid's lines.
#pragma once

namespace fundscape {

class GridCells;
struct BasicPanelTexts;
struct RiskSettings;
struct WizardAnswers;

// Every box but "Fixed Retirement NW:" and its check box, which stay as they are.
void TransferBasic(const WizardAnswers& answers, const RiskSettings& risk, BasicPanelTexts& panel);

// Clears the grid and writes the "Current Age" and "Retirement" lines, then
// one line per one-time income and per one-time expense with a description.
void TransferAdvanced(const WizardAnswers& answers, const RiskSettings& risk, GridCells& grid);

}  // namespace fundscape
