// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbars, popup menus, keys and tooltips as data; the Qt layer builds
// its widgets from these tables.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fundscape {

enum class ButtonKind { Plain, DropDown, CheckGroup, Separator };

struct ToolbarButtonDef {
  std::string_view text;
  int id;  // 0 for a separator
  std::string_view icon;
  ButtonKind kind;
};

std::span<const ToolbarButtonDef> MainToolbarButtons();
std::span<const ToolbarButtonDef> AdvancedToolbarButtons();

struct PopupItemDef {
  std::string_view text;
  int id = 0;                 // 0 for a separator or a submenu
  std::string_view submenu;   // name of a submenu, when the item opens one
  bool checkable = false;
};

struct PopupMenuDef {
  std::string_view name;
  std::vector<PopupItemDef> items;
};

// In creation order, submenus before the menus that hold them: "Edit", "Copy",
// "Vertical Scale", "Max Age", "Help", "Save", "Colors", "Annotation", "Settings".
const std::vector<PopupMenuDef>& PopupMenus();

// The values of the Vertical Scale items 628 to 635, in item order.
inline constexpr std::array<int32_t, 8> kFixedScaleValues{50000,   100000,  500000,   1000000,
                                                         2000000, 5000000, 10000000, 50000000};

// The maximum ages of the "Max Age" items 625 to 627, in item order.
inline constexpr std::array<int32_t, 3> kMaxAgeValues{80, 90, 100};

// The results tables' row colours of "Default Colors" (598).
inline constexpr int32_t kDefaultLVlo = 241 | (253 << 8) | (206 << 16);
inline constexpr int32_t kDefaultLVhi = 253 | (216 << 8) | (206 << 16);

// The Settings popup's positions of the "Max Age" and "Vertical Scale" submenus
// (1-based), after the success-rate and variants items.
inline constexpr int kMaxAgePosition = 23;
inline constexpr int kVerticalScalePosition = 24;

// The key of "Show Success Rate", as the README and the help text name it.
inline constexpr char kShowSuccessKey[] = "Ctrl+D";
inline constexpr char kPlanAssumptionsKey[] = "Ctrl+J";
inline constexpr char kKeepVariantKey[] = "Ctrl+B";
// Beside "Show Success Rate"'s own key: the band's switch.
inline constexpr char kSpendingByAgeKey[] = "Ctrl+Shift+D";

struct AcceleratorDef {
  std::string_view key;  // in the portable key-sequence text, e.g. "Ctrl+G"
  int id;
};

std::span<const AcceleratorDef> Accelerators();

// The tooltip of a toolbar button; empty when the button has none.
std::string SetToolTip(int id);

// The drop-down popup of a main-toolbar button and the button it opens under;
// false for buttons without an arrow. The recent files open under "Open".
struct DropDownDef {
  int button;
  std::string_view menu;  // "Recent" for the recent-files popup
  int placedUnder;
};
bool DropDownFor(int button, DropDownDef& out);

}  // namespace fundscape
