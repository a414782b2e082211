// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/command_table.h"

#include <algorithm>
#include <array>

#include "storage/settings_table.h"
#include "ui/command_ids.h"

namespace fundscape {
namespace {

using K = ButtonKind;

// Describes the program's toolbars, shortcut keys, popup menus, tool tips and button drop-downs as
// plain data, tied together by command ids. The toolbar and key tables are constant arrays handed
// out as spans, while the popups are built once, on the first call of PopupMenus, partly from the
// settings table. Popups refer to each other by title: a submenu item or a drop-down carries a
// name that has to match the title of a menu. Nothing here runs a command; the ids are all that a
// caller gets.
constexpr ToolbarButtonDef kSep{"", 0, "", K::Separator};

// The order here is the order in the span. The five DropDown buttons are the five cases of
// DropDownFor, so a new one needs a case there too, or that function returns false for it. The
// CheckGroup buttons form two runs, three for the chart's range and two for the kind of plan, with
// a separator between them.
constexpr std::array kMainButtons{
    ToolbarButtonDef{"New", cmd::kNew, "xnew", K::DropDown},
    ToolbarButtonDef{"Open", cmd::kOpen, "xopen", K::Plain},
    ToolbarButtonDef{"Save", cmd::kSave, "xsave", K::DropDown},
    kSep,
    ToolbarButtonDef{"Pre-Ret", cmd::kPreRet, "xpre", K::CheckGroup},
    ToolbarButtonDef{"All", cmd::kAll, "xall", K::CheckGroup},
    ToolbarButtonDef{"Ret", cmd::kRet, "xpost", K::CheckGroup},
    kSep,
    ToolbarButtonDef{"Std", cmd::kStd, "xstd", K::CheckGroup},
    ToolbarButtonDef{"Adv", cmd::kAdv, "xadv", K::CheckGroup},
    kSep,
    ToolbarButtonDef{"Copy", cmd::kCopyChart, "xcamera", K::DropDown},
    ToolbarButtonDef{"Print", cmd::kPrint, "xxprint", K::Plain},
    ToolbarButtonDef{"Annotate", cmd::kAnnotate, "xannotate", K::Plain},
    kSep,
    ToolbarButtonDef{"Wizard", cmd::kWizard, "xwizard", K::Plain},
    // Plain, but shown pressed while the results tables are shown.
    ToolbarButtonDef{"Details", cmd::kDetails, "xcalc", K::Plain},
    ToolbarButtonDef{"Settings", cmd::kSettings, "xsettings", K::DropDown},
    ToolbarButtonDef{"Help", cmd::kHelp, "xhelp", K::DropDown},
};

// Two buttons read "Clear": the first empties the whole plan, the second one row. Only id, icon
// and tool tip tell them apart, so keep those three in step when moving or copying an entry.
constexpr std::array kAdvancedButtons{
    ToolbarButtonDef{"Clear", cmd::kClearPlan, "xclearplan", K::Plain},
    ToolbarButtonDef{"Clear", cmd::kClearRow, "xclearrow", K::Plain},
    ToolbarButtonDef{"Cut", cmd::kCutRow, "xcut", K::Plain},
    ToolbarButtonDef{"Copy", cmd::kCopyRow, "xcopy", K::Plain},
    ToolbarButtonDef{"Paste", cmd::kPasteRow, "xpaste", K::Plain},
    ToolbarButtonDef{"Delete", cmd::kDeleteRow, "xdelete", K::Plain},
    ToolbarButtonDef{"Insert", cmd::kInsertRow, "xinsert", K::Plain},
    kSep,
    ToolbarButtonDef{"Raise", cmd::kRaise, "xplus", K::Plain},
    ToolbarButtonDef{"Lower", cmd::kLower, "xminus", K::Plain},
    kSep,
    ToolbarButtonDef{"Sort", cmd::kSort, "xsort", K::Plain},
    ToolbarButtonDef{"GoTo", cmd::kGoTo, "xgoto", K::Plain},
    ToolbarButtonDef{"Info", cmd::kGridInfo, "xinfo", K::Plain},
};

// A key carries the same id as the button or menu item for its action, so Ctrl+S and the Save
// button both give kSave. Some ids, such as kCycleGraph, have no toolbar button. The last four
// keys come from named constants; compare a new key with those as well as with the literals to
// avoid a clash.
constexpr std::array kAccelerators{
    AcceleratorDef{"F1", cmd::kHelp},           AcceleratorDef{"Ctrl+G", cmd::kCycleGraph},
    AcceleratorDef{"Ctrl+H", cmd::kDetails},    AcceleratorDef{"Ctrl+I", cmd::kSummary},
    AcceleratorDef{"Ctrl+L", cmd::kSettings},   AcceleratorDef{"Ctrl+M", cmd::kSmallHeaders},
    AcceleratorDef{"Ctrl+N", cmd::kNew},        AcceleratorDef{"Ctrl+O", cmd::kOpen},
    AcceleratorDef{"Ctrl+R", cmd::kReverse},    AcceleratorDef{"Ctrl+S", cmd::kSave},
    AcceleratorDef{"Ctrl+T", cmd::kRiskSettings}, AcceleratorDef{"Ctrl+W", cmd::kWizardInputs},
    AcceleratorDef{"Ctrl+Y", cmd::kShowYear},
    // Of the letters no line edit on X11 takes for itself (Ctrl+U, K and E do)
    // and none the program uses, one with no common meaning elsewhere.
    AcceleratorDef{kShowSuccessKey, cmd::kShowSuccess},
    AcceleratorDef{kPlanAssumptionsKey, cmd::kPlanAssumptions},
    AcceleratorDef{kKeepVariantKey, cmd::kKeepVariant},
    AcceleratorDef{kSpendingByAgeKey, cmd::kSpendingByAge},
};

PopupItemDef Item(std::string_view text, int id, bool checkable = false) {
  return PopupItemDef{text, id, {}, checkable};
}
// The id is 0 because the entry opens a menu instead of naming a command. `submenu` has to equal
// the title of a menu in BuildPopupMenus, letter for letter, since the link is made by text alone.
PopupItemDef Sub(std::string_view text, std::string_view submenu) {
  return PopupItemDef{text, 0, submenu, false};
}
PopupItemDef Separator() { return PopupItemDef{}; }

// The checkable items the settings table puts into a popup, in their menu order.
std::vector<PopupItemDef> SettingItems(std::string_view popup) {
  // Pointers are collected instead of copies, so the rows must stay in place until the last loop
  // has read them.
  std::vector<const SettingRow*> rows;
  for (const SettingRow& row : SettingRows())
    if (row.popup == popup) rows.push_back(&row);
  // The sort is stable, so rows with an equal menuOrder keep the order of the settings table.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SettingRow* a, const SettingRow* b) { return a->menuOrder < b->menuOrder; });
  std::vector<PopupItemDef> items;
  for (const SettingRow* row : rows) items.push_back(Item(row->menuText, row->command, true));
  return items;
}

// Menus are joined by title, not by position, so a submenu need not come before the menu that
// opens it. Renaming a title means changing the Sub items and DropDownFor entries that name it.
std::vector<PopupMenuDef> BuildPopupMenus() {
  std::vector<PopupMenuDef> menus;
  menus.push_back({"Edit",
                   {Item("Cut", cmd::kEditCut), Item("Copy", cmd::kEditCopy),
                    Item("Paste", cmd::kEditPaste), Item("Delete", cmd::kEditDelete)}});
  menus.push_back({"Copy", {Item("Copy Dialog", cmd::kCopyDialog)}});
  PopupMenuDef scale{"Vertical Scale", {}};
  constexpr std::array<std::string_view, 8> kScaleTexts{
      "50,000", "100,000", "500,000", "1,000,000", "2,000,000", "5,000,000", "10,000,000", "50,000,000"};
  // Text and id are paired by position: index 3 is "1,000,000" with id 628 + 3 = 631. The eight
  // texts fill kFirstScale to kLastScale exactly, so a new scale needs a free id next to that
  // range, a larger array and a higher loop limit.
  for (int i = 0; i < 8; ++i) scale.items.push_back(Item(kScaleTexts[i], cmd::kFirstScale + i, true));
  menus.push_back(scale);
  menus.push_back({"Max Age",
                   {Item("80", cmd::kMaxAge80, true), Item("90", cmd::kMaxAge90, true),
                    Item("100", cmd::kMaxAge100, true)}});
  menus.push_back({"Help",
                   {Item("Online Update", cmd::kOnlineUpdate), Item("Email Author", cmd::kEmailAuthor),
                    Separator(), Item("About", cmd::kAbout)}});
  menus.push_back({"Save", {Item("Save As", cmd::kSaveAs)}});
  menus.push_back({"Colors",
                   {Item("Background", cmd::kColorBG), Item("Title", cmd::kColorTitle),
                    Item("Axis Lines", cmd::kColorAxisLines), Item("Axis Labels", cmd::kColorAxisLabels),
                    Separator(), Item("Pre-Retirement Bars", cmd::kColorPreBars),
                    Item("Retirement Bars", cmd::kColorPostBars), Separator(),
                    Item("Pre-Retirement Calculations Background", cmd::kColorLVlo),
                    Item("Retirement Calculations Background", cmd::kColorLVhi),
                    Item("White Calculations Background", cmd::kColorLVWhite),
                    Item("Default Calculations Background", cmd::kColorLVDefault), Separator(),
                    Item("Advanced Percentagtes", cmd::kColorPerCent),  // spelled so on purpose: users know it so
                    Item("Advanced Income", cmd::kColorInc), Item("Advanced Expenses", cmd::kColorExp)}});
  // This popup comes wholly from the settings table: a row whose popup is "Annotation" appears
  // here without a change to this function.
  menus.push_back({"Annotation", SettingItems("Annotation")});
  // The table's rows come first and the fixed items are appended after them, so a new setting
  // lands above "Show Success Rate" whatever its menuOrder.
  PopupMenuDef settings{"Settings", SettingItems("Settings")};
  // The success rate's items follow the toggles ("Show Results as $K" last);
  // its settings keep a section of their own in the file.
  for (PopupItemDef item : {Item("Show Success Rate", cmd::kShowSuccess, true),
                            Item("Success Rate Settings ...", cmd::kSuccessSettings),
                            Item("Plan Assumptions ...", cmd::kPlanAssumptions),
                            Item("Today's Dollars", cmd::kTodayDollars, true),
                            Item("Success by Age", cmd::kSuccessByAge, true),
                            Item("Spending by Age", cmd::kSpendingByAge, true), Item("Keep as Variant", cmd::kKeepVariant),
                            Item("Compare Variants", cmd::kCompareVariants, true), Separator(), Item("Set Basic Chart Title ", cmd::kTitleB),
                            Item("Set Advanced Chart Title ", cmd::kTitleA), Separator(), Sub("Annotation", "Annotation"),
                            Sub("Colors", "Colors"), Sub("Max Age", "Max Age"), Sub("Vertical Scale", "Vertical Scale")})
    settings.items.push_back(item);
  menus.push_back(settings);
  return menus;
}

}  // namespace

// The arrays have static storage, so the spans stay valid for the whole run.
std::span<const ToolbarButtonDef> MainToolbarButtons() { return kMainButtons; }
std::span<const ToolbarButtonDef> AdvancedToolbarButtons() { return kAdvancedButtons; }
std::span<const AcceleratorDef> Accelerators() { return kAccelerators; }

// Building on first use instead of at program start means SettingRows is not called during static
// initialization. Later calls return the same vector, so changes to the settings table after the
// first call do not show up.
const std::vector<PopupMenuDef>& PopupMenus() {
  static const std::vector<PopupMenuDef> menus = BuildPopupMenus();
  return menus;
}

// Returns an empty string for an id without a case, which includes the 0 of separators. The switch
// covers toolbar ids of both bars, so a new button needs a case here to have a tip.
std::string SetToolTip(int id) {
  switch (id) {
    case cmd::kNew: return "New File";
    case cmd::kOpen: return "Open Existing File";
    case cmd::kSave: return "Save File";
    case cmd::kCopyChart: return "Copy Chart to Clipboard";
    case cmd::kPrint: return "Print Chart";
    // "Graphc" is the program's own spelling in these three tips; keep it.
    case cmd::kPreRet: return "Show Only Pre-Retirement in Graphc";
    case cmd::kAll: return "Show Both Pre-Retirement and Retirement in Graphc";
    case cmd::kRet: return "Show Only Retirement in Graphc";
    case cmd::kStd: return "Use Basic Settings (Pre-Retirement and Retirement Inputs)";
    case cmd::kAdv: return "Use Advanced Settings (Activity and Lump Sum Events)";
    case cmd::kAnnotate: return "Toggle Display of Graph Annotation Elements";
    case cmd::kSettings: return "Toggle Large Graph Mode";
    case cmd::kWizard: return "Financial Plan Wizard";
    case cmd::kClearRow: return "Clear Row Containing Selected Cell";
    case cmd::kClearPlan: return "Clear Entire Plan (All Rows)";
    case cmd::kCutRow: return "Copy, Then Remove, Row Containing Selected Cell";
    case cmd::kCopyRow: return "Copy Row Containing Selected Cell";
    case cmd::kPasteRow: return "Paste Into Row Containing Selected Cell";
    case cmd::kRaise: return "Raise Selected Cell Value";
    case cmd::kLower: return "Lower Selected Cell Value";
    case cmd::kSort: return "Sort Advanced Plan by Age";
    case cmd::kGoTo: return "Go To Advanced Plan Results";
    case cmd::kHelp: return "Online Help";
    default: return {};
  }
}

// Fills `out` and returns true for a button with a drop-down; otherwise returns false and leaves
// `out` as it was, so check the result before reading it. The middle value is the popup's title.
bool DropDownFor(int button, DropDownDef& out) {
  switch (button) {
    // New differs from the other four: its command is kOpen, not the button's own id, and "Recent"
    // is not a title that BuildPopupMenus creates.
    case cmd::kNew: out = {button, "Recent", cmd::kOpen}; return true;
    case cmd::kSave: out = {button, "Save", button}; return true;
    case cmd::kCopyChart: out = {button, "Copy", button}; return true;
    case cmd::kSettings: out = {button, "Settings", button}; return true;
    case cmd::kHelp: out = {button, "Help", button}; return true;
    default: return false;
  }
}

}  // namespace fundscape
