// SPDX-License-Identifier: GPL-3.0-or-later
// "Plan Assumptions ..." (Settings popup, Ctrl+J): the plan's own values in
// their dialog; OK puts them into the plan, projects both plans again and is
// one step of the undo history.
#pragma once

namespace fundscape {

class FeatureHost;
class PlanController;

void InstallAssumptionsFeature(FeatureHost& window, PlanController& plan);

}  // namespace fundscape
