// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings_table.h"

#include <array>

namespace fundscape {
namespace {

using S = SettingsVars;
using K = SettingKind;
constexpr SettingSection kColors = SettingSection::Colors;
// Value and Text place a row here unless told otherwise; only the colour rows pass kColors.
constexpr SettingSection kAll = SettingSection::All;

// Builds a row for a whole-number member that no command toggles: command 0 marks that, and the
// popup fields stay empty. The braces fill SettingRow by position, so reordering its fields means
// reordering the lists in all three helpers.
SettingRow Value(std::string_view key, K kind, int32_t S::*member, int32_t value,
                 SettingSection section = kAll) {
  return SettingRow{key, section, kind, member, value, 0, {}, {}, 0, CheckRule::WhenOn};
}
// The default is held as a view, not a copy, so the text passed in must outlive the table; string
// literals do.
SettingRow Text(std::string_view key, K kind, std::string S::*member, std::string_view value) {
  return SettingRow{key, kAll, kind, member, value, 0, {}, {}, 0, CheckRule::WhenOn};
}
// The kind is fixed to Flag, since IsChecked knows only 0 and 1. An empty popup gives a command
// without a menu item. menuOrder is separate from the row's place in the table: "ShowAnnotation"
// comes after "ShowYear" in the file, yet is item 2 of "Annotation" where "ShowYear" is item 4.
SettingRow Toggle(std::string_view key, int32_t S::*member, int32_t value, int command,
                  std::string_view popup = {}, std::string_view menuText = {}, int menuOrder = 0,
                  CheckRule check = CheckRule::WhenOn) {
  return SettingRow{key, kAll, K::Flag, member, value, command, popup, menuText, menuOrder, check};
}

// The table is built on the first call and then kept, so a SettingsVars constructed during static
// initialisation in another source file still finds its defaults ready. The order of the rows is
// the order in which the file is written; moving a row moves its key there.
const auto& Rows() {
  static const std::array rows{
      // Section "All", in file order.
      Value("Left", K::Placement, &S::Left, 300),
      Value("Top", K::Placement, &S::Top, 150),
      Value("Width", K::Placement, &S::Width, 830),
      Value("Height", K::Placement, &S::Height, 630),
      Text("CFN", K::Text, &S::CFN, ""),
      Text("TitleA", K::Title, &S::TitleA, "Advanced Financial Plan"),
      Text("TitleB", K::Title, &S::TitleB, "Basic Financial Plan"),
      Value("VABarTop", K::Number, &S::VABarTop, 330),
      Toggle("AutoLast", &S::AutoLast, 1, cmd::kAutoLast, "Settings", "Auto Select Max Age", 1),
      Toggle("ShowPie", &S::ShowPie, 1, cmd::kShowPie, "Annotation", "Show Pre-Ret Principal/Interest Pie Chart", 1),
      Toggle("ShowExpenseP", &S::ShowExpenseP, 0, cmd::kShowExpenseP, "Annotation", "Show Expenses As % of Net Worth", 3),
      Toggle("ShowYear", &S::ShowYear, 0, cmd::kShowYear, "Annotation", "Show Calendar Year", 4),
      Toggle("ShowAnnotation", &S::ShowAnnotation, 1, cmd::kShowAnnotation, "Annotation", "Show Net Worth at Retirement", 2),
      Value("LastTAB", K::Tab, &S::LastTAB, 1),
      Value("BasicCalc", K::Flag, &S::BasicCalc, 1),
      Value("GraphContent", K::Number, &S::GraphContent, 2),
      Value("LastYear", K::Number, &S::LastYear, 100),
      Toggle("UseFixedScale", &S::UseFixedScale, 0, cmd::kFixedScale, "Settings", "Fixed Vert Scale", 2),
      Value("FixedScale", K::Number, &S::FixedScale, 5000000),
      Toggle("Reverse", &S::Reverse, 0, cmd::kReverse, "Settings", "Show Calculations in Reverse Age", 5),
      Toggle("ShowTips", &S::ShowTips, 1, cmd::kShowTips, "Settings", "Show Tip Buttons", 6),
      Toggle("AutoSaveSession", &S::AutoSaveSession, 0, cmd::kAutoSaveSession, "Settings", "Auto Save Session", 4),
      Toggle("HideBottomHalf", &S::HideBottomHalf, 0, cmd::kGraphOnly, "Settings", "Show Graph Only", 3),
      Toggle("SmallHeaders", &S::SmallHeaders, 1, cmd::kSmallHeaders, "Settings", "Minimal Advanced Results Headers", 7),
      // The "Details" button, pressed while the tables show.
      Toggle("HideDetails", &S::HideDetails, 1, cmd::kDetails, {}, {}, 0, CheckRule::WhenOff),
      Toggle("DollarK", &S::DollarK, 0, cmd::kDollarK, "Settings", "Show Results as $K", 8),

      // Section "Colors", "cLVlo" written before "cLVhi".
      Value("cPerCent", K::Colour, &S::cPerCent, RGB(235, 235, 235), kColors),
      Value("cInc", K::Colour, &S::cInc, RGB(144, 238, 144), kColors),
      Value("cExp", K::Colour, &S::cExp, RGB(255, 187, 187), kColors),
      Value("cBG", K::Colour, &S::cBG, RGB(255, 255, 255), kColors),
      Value("cTitle", K::Colour, &S::cTitle, RGB(0, 0, 0), kColors),
      Value("cAxisLines", K::Colour, &S::cAxisLines, RGB(0, 0, 0), kColors),
      Value("cAxisLabels", K::Colour, &S::cAxisLabels, RGB(0, 0, 0), kColors),
      Value("cPreBars", K::Colour, &S::cPreBars, RGB(152, 251, 152), kColors),
      Value("cPostBars", K::Colour, &S::cPostBars, RGB(205, 92, 92), kColors),
      Value("cLVlo", K::Colour, &S::cLVlo, RGB(255, 255, 255), kColors),
      Value("cLVhi", K::Colour, &S::cLVhi, RGB(255, 255, 255), kColors),
  };
  return rows;
}

}  // namespace

// The span points into the static array, so callers may keep it, and pointers to its rows, while
// the program runs.
std::span<const SettingRow> SettingRows() { return Rows(); }

const SettingRow* SettingRowOfCommand(int id) {
  // 0 is the command of every row that has none. Without this test, id 0 would match the first
  // such row, "Left".
  if (id == 0) return nullptr;
  // The first match wins, so two rows must not share a command id. As an example, 622 gives the
  // "AutoSaveSession" row.
  for (const SettingRow& row : Rows())
    if (row.command == id) return &row;
  return nullptr;
}

// Returns a reference into s, so assigning to it changes the setting itself. The row must point at
// an int32_t member; for a text or decimal row std::get throws std::bad_variant_access.
int32_t& FlagOf(SettingsVars& s, const SettingRow& row) { return s.*std::get<int32_t S::*>(row.member); }

// Expects the flag to be exactly 0 or 1: a 2 would show unchecked under both rules. "HideDetails"
// uses WhenOff, so its default of 1 shows the button released and 0 shows it pressed.
bool IsChecked(const SettingsVars& s, const SettingRow& row) {
  const int32_t value = s.*std::get<int32_t S::*>(row.member);
  return row.check == CheckRule::WhenOn ? value == 1 : value == 0;
}

SettingsVars::SettingsVars() {
  // Members start zero or empty from their own initialisers and the rows then overwrite them.
  // CustomColors and success have no row: the colours stay 0 and success keeps the defaults of its
  // own type.
  for (const SettingRow& row : Rows()) {
    std::visit(
        [this, &row](auto member) {
          using T = std::remove_reference_t<decltype(this->*member)>;
          // The lambda is compiled once for each member type, and if constexpr drops the branches
          // that would not compile for that type.
          if constexpr (std::is_same_v<T, std::string>) {
            this->*member = std::string(std::get<std::string_view>(row.defaultValue));
          } else if constexpr (std::is_same_v<T, double>) {
            // A whole default such as 5 is stored in the variant as int32_t even when the member
            // is a double, so both alternatives are accepted here.
            const SettingDefault& d = row.defaultValue;
            this->*member = std::holds_alternative<double>(d) ? std::get<double>(d) : std::get<int32_t>(d);
          } else {
            // The default must have been given as an int32_t; any other alternative makes std::get
            // throw while the object is being constructed.
            this->*member = std::get<int32_t>(row.defaultValue);
          }
        },
        row.member);
  }
}

}  // namespace fundscape
