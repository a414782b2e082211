// SPDX-License-Identifier: GPL-3.0-or-later
// Every command and control id of the program: toolbar buttons, popup items
// and keys of the same action share one id.
#pragma once

// The ids a subsystem needs itself are its own; they count here as well.
#include "storage/storage_ids.h"
#include "update/update_ids.h"

namespace fundscape::cmd {

inline constexpr int kEnter = 1;
inline constexpr int kSplitter = 502;

// Tip buttons of the Basic panel.
inline constexpr int kFirstTip = 506;
inline constexpr int kLastTip = 514;

// Basic panel controls that report to the pages' handler.
inline constexpr int kFixedNWCheck = 531;
inline constexpr int kFirstCombo = 534;  // current age
inline constexpr int kLastCombo = 544;

// Controls placed by the layout.
inline constexpr int kMainToolbar = 500;
inline constexpr int kStatusBar = 501;
inline constexpr int kAdvToolbar = 503;
inline constexpr int kGraphic = 504;
inline constexpr int kTabControl = 505;
inline constexpr int kAdvResults = 515;
inline constexpr int kBasicResults = 516;
inline constexpr int kGrid = 517;


inline constexpr int kNew = 555;
inline constexpr int kOpen = 556;
inline constexpr int kSave = 557;
inline constexpr int kCopyChart = 558;
inline constexpr int kPrint = 559;
inline constexpr int kPreRet = 560;
inline constexpr int kAll = 561;
inline constexpr int kRet = 562;
inline constexpr int kCycleGraph = 563;
inline constexpr int kStd = 564;
inline constexpr int kAdv = 565;
inline constexpr int kAnnotate = 566;
inline constexpr int kSettings = 568;
inline constexpr int kWizard = 569;
inline constexpr int kClearRow = 570;
inline constexpr int kClearPlan = 571;
inline constexpr int kCutRow = 572;
inline constexpr int kCopyRow = 573;
inline constexpr int kPasteRow = 574;
inline constexpr int kRaise = 575;
inline constexpr int kLower = 576;
inline constexpr int kInsertRow = 577;
inline constexpr int kDeleteRow = 578;
inline constexpr int kSort = 579;
inline constexpr int kGoTo = 580;
inline constexpr int kGridInfo = 581;
inline constexpr int kHelp = 582;
inline constexpr int kWizardInputs = 585;
inline constexpr int kTitleA = 586;
inline constexpr int kTitleB = 587;
inline constexpr int kColorBG = 589;
inline constexpr int kColorTitle = 590;
inline constexpr int kColorAxisLines = 591;
inline constexpr int kColorAxisLabels = 592;
inline constexpr int kColorPreBars = 593;
inline constexpr int kColorPostBars = 594;
inline constexpr int kColorLVlo = 595;
inline constexpr int kColorLVhi = 596;
inline constexpr int kColorLVWhite = 597;
inline constexpr int kColorLVDefault = 598;
inline constexpr int kColorPerCent = 599;
inline constexpr int kColorInc = 600;
inline constexpr int kColorExp = 601;
inline constexpr int kEditCut = 602;
inline constexpr int kEditCopy = 603;
inline constexpr int kEditPaste = 604;
inline constexpr int kEditDelete = 605;
inline constexpr int kSaveAs = 606;
inline constexpr int kOnlineUpdate = 607;
inline constexpr int kEmailAuthor = 608;
inline constexpr int kAbout = 609;
inline constexpr int kCopyDialog = 610;
inline constexpr int kSummary = 611;
inline constexpr int kRiskSettings = 614;
inline constexpr int kMaxAge80 = 625;
inline constexpr int kMaxAge90 = 626;
inline constexpr int kMaxAge100 = 627;
inline constexpr int kFirstScale = 628;  // 50,000
inline constexpr int kLastScale = 635;   // 50,000,000
inline constexpr int kShowSuccess = 636;      // "Show Success Rate"
inline constexpr int kSuccessSettings = 637;  // "Success Rate Settings ..."
inline constexpr int kPlanAssumptions = 638;  // "Plan Assumptions ..."
inline constexpr int kTodayDollars = 640;     // "Today's Dollars": the chart beside the success rate
inline constexpr int kSuccessByAge = 641;     // "Success by Age" in place of the net worth
inline constexpr int kKeepVariant = 639;      // "Keep as Variant"
inline constexpr int kCompareVariants = 642;  // "Compare Variants"
// A variant's own commands, by its place among the variants (0..2).
inline constexpr int kFirstShowVariant = 643;
inline constexpr int kFirstRenameVariant = 646;
inline constexpr int kFirstDeleteVariant = 649;
inline constexpr int kSpendingByAge = 652;    // "Spending by Age": the band's switch on Spending

}  // namespace fundscape::cmd

// Control ids of the Basic panel.
namespace fundscape::panel {
inline constexpr int kFirstTip = 506;
inline constexpr int kLastTip = 514;
inline constexpr int kExpensesThen = 532;
inline constexpr int kIncomeThen = 533;
inline constexpr int kFixedNW = 531;
inline constexpr int kAgeNow = 534;
inline constexpr int kRetAge = 535;
inline constexpr int kCurrentNW = 536;
inline constexpr int kPreSavings = 537;
inline constexpr int kPreInterest = 538;
inline constexpr int kPreInflation = 539;
inline constexpr int kRetFixedNW = 540;
inline constexpr int kRetIncome = 541;
inline constexpr int kRetExpenses = 542;
inline constexpr int kRetInterest = 543;
inline constexpr int kRetInflation = 544;
inline constexpr int kFirstCombo = 534;
inline constexpr int kLastCombo = 544;
inline constexpr int kComboCount = kLastCombo - kFirstCombo + 1;
// Labels, in the panel's order.
inline constexpr int kPreRetirementHeading = 519;
inline constexpr int kAgesLabel = 520;
inline constexpr int kCurrentNWLabel = 521;
inline constexpr int kSavingsLabel = 522;
inline constexpr int kRetirementHeading = 523;
inline constexpr int kIncomeLabel = 524;
inline constexpr int kExpensesLabel = 525;
inline constexpr int kRetInterestLabel = 526;
inline constexpr int kRetInflationLabel = 527;
inline constexpr int kPreRatesLabel = 528;
// Tip buttons, by the field they explain.
inline constexpr int kTipAges = 506;
inline constexpr int kTipCurrentNW = 507;
inline constexpr int kTipSavings = 509;
inline constexpr int kTipPreRates = 508;
inline constexpr int kTipFixedNW = 510;
inline constexpr int kTipIncome = 511;
inline constexpr int kTipExpenses = 512;
inline constexpr int kTipRetInterest = 513;
inline constexpr int kTipRetInflation = 514;

}  // namespace fundscape::panel
