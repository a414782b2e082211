// SPDX-License-Identifier: GPL-3.0-or-later
// Toolbars, popup menus, accelerator keys and SetMenus.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <algorithm>

#include "storage/recent_files.h"
#include "ui/command_ids.h"
#include "ui/command_table.h"
#include "ui/qt/main_window.h"
#include "ui/menu_state.h"
#include "platform/qt/resources.h"
#include "ui/qt/toolbar_button.h"

namespace fundscape {

namespace {

// Builds the window's toolbars, popup menus and shortcut keys from definition tables and keeps
// their state in line with the settings. Buttons, popup items and table keys take their action
// from CommandAction, whose trigger leads to DlgProc, so a state set once shows in each place.
// CreateContextMenus has to run before SetMenus has an effect; extra edit items given earlier wait
// in a list. The recent files differ: their actions are made anew from the stored list at each
// rebuild.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Menu texts show '&' as a mnemonic marker; a path may hold one.
QString PlainMenuText(const std::string& text) {
  // A file named "R&D" is passed as "R&&D", which the menu shows as "R&D".
  return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

constexpr int kSeparatorWidth = 20;

}  // namespace

void MainWindow::CreateToolbars() {
  auto build = [this](const char* windowText, std::span<const ToolbarButtonDef> defs) {
    auto* bar = new QToolBar(QString::fromLatin1(windowText), this);
    // One text serves as title, object name and accessible name, so changing it also changes the
    // name that findChild or a style sheet has to use.
    bar->setObjectName(QString::fromLatin1(windowText));
    bar->setAccessibleName(QString::fromLatin1(windowText));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->layout()->setSpacing(0);
    for (const ToolbarButtonDef& def : defs) {
      if (def.kind == ButtonKind::Separator) {
        QAction* sep = bar->addSeparator();
        if (QWidget* w = bar->widgetForAction(sep)) w->setFixedWidth(kSeparatorWidth);
        continue;
      }
      // The button shows its command's action.
      QAction* action = CommandAction(def.id);
      action->setIcon(ResourceIcon(Q(def.icon)));
      action->setText(Q(def.text));
      action->setToolTip(QString::fromStdString(SetToolTip(def.id)));
      // Check-group buttons and "Details" show a pressed state that SetMenus sets.
      action->setCheckable(def.kind == ButtonKind::CheckGroup || def.id == cmd::kDetails);
      // The lambdas below outlive this loop, so they capture a copy of the id and not the
      // reference def.
      const int id = def.id;
      auto* button = new ToolbarButton(def.id, def.kind == ButtonKind::DropDown, bar);
      button->setDefaultAction(action);
      button->setAccessibleName(Q(def.text));
      button->setFocusPolicy(Qt::TabFocus);
      button->onDropDown = [this, id] { DropDown(id); };
      // The popup is looked up at each call because it may not exist yet when the button is built.
      // The result is null until CreateContextMenus has run, and for a button without a drop-down.
      button->dropDownMenu = [this, id]() -> QMenu* {
        DropDownDef drop{};
        if (!DropDownFor(id, drop)) return nullptr;
        QMenu* menu = popupMenu(drop.menu);
        // The recent files are listed afresh on opening; before that, from the list as it stands.
        if (menu != nullptr && menu->isEmpty() && drop.menu == "Recent") RebuildRecentMenu();
        return menu;
      };
      bar->addWidget(button);
      buttons_[def.id] = button;
    }
    return bar;
  };
  mainToolbar_ = build("Toolbar", MainToolbarButtons());
  advToolbar_ = build("ToolbarB", AdvancedToolbarButtons());
}

ToolbarButton* MainWindow::button(int id) const {
  const auto it = buttons_.find(id);
  return it == buttons_.end() ? nullptr : it->second;
}

QAction* MainWindow::CommandAction(int id) {
  // The first use inserts a null entry, and the assignment below fills it through the reference.
  // Asking for an id therefore creates its action; code that only wants to look, such as SetMenus,
  // searches the map with find.
  QAction*& action = actions_[id];
  if (action == nullptr) {
    action = new QAction(this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { DlgProc(id); });
    // In the window, so its key works wherever the focus is.
    addAction(action);
  }
  return action;
}

// Knows only ids that CreateContextMenus put into a popup. A command with just a button or a key
// gives null here, although CommandAction has an action for it.
QAction* MainWindow::menuAction(int id) const {
  const auto it = menuActions_.find(id);
  return it == menuActions_.end() ? nullptr : it->second;
}

QMenu* MainWindow::popupMenu(std::string_view name) const {
  // The map's std::less<> comparator lets a string_view be searched without building a
  // std::string.
  const auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

void MainWindow::CreateContextMenus() {
  // A second call would make every popup again, so it returns at once.
  if (!menus_.empty()) return;
  for (const PopupMenuDef& def : PopupMenus()) {
    auto* menu = new QMenu(this);
    menu->setTitle(Q(def.name));
    menu->setAccessibleName(Q(def.name));
    for (const PopupItemDef& item : def.items) {
      if (!item.submenu.empty()) {
        // The lookup finds only popups made earlier in this loop, so a submenu has to be defined
        // before the menu that holds it. The item's text then replaces the title set from the
        // submenu's name.
        menu->addMenu(popupMenu(item.submenu))->setText(Q(item.text));
      } else if (item.id == 0) {
        menu->addSeparator();
      } else {
        QAction* action = CommandAction(item.id);
        action->setText(Q(item.text));
        action->setCheckable(item.checkable);
        menu->addAction(action);
        menuActions_[item.id] = action;
      }
    }
    menus_[std::string(def.name)] = menu;
  }
  // The empty list adds nothing itself; the call places the items that were waiting for the Edit
  // popup.
  if (!editPopupExtras_.empty()) AddEditPopupActions({});
  auto* recent = new QMenu(this);
  recent->setAccessibleName(tr("Recent files"));
  recent->setToolTipsVisible(true);
  menus_["Recent"] = recent;
}

// New items go above the present first one, followed by a separator: Undo and Redo added to a
// popup starting with Cut give Undo, Redo, separator, Cut. A later call lands above the earlier
// group. The popup does not own the actions, so they must stay alive, also while they wait.
// Clearing the list keeps them from being inserted twice.
void MainWindow::AddEditPopupActions(const QList<QAction*>& actions) {
  editPopupExtras_.append(actions);
  QMenu* edit = popupMenu("Edit");
  if (edit == nullptr) return;  // placed when the popups are made
  QAction* first = edit->actions().isEmpty() ? nullptr : edit->actions().constFirst();
  edit->insertActions(first, editPopupExtras_);
  edit->insertSeparator(first);
  editPopupExtras_.clear();
}

void MainWindow::BuildAccelerators() {
  for (const AcceleratorDef& def : Accelerators()) {
    QAction* action = CommandAction(def.id);
    // setShortcut replaces the action's former keys, so an id listed twice would keep only its
    // last key.
    action->setShortcut(QKeySequence(Q(def.key)));
    action->setShortcutContext(Qt::WindowShortcut);
    // The popups never showed the keys beside their items.
    action->setShortcutVisibleInContextMenu(false);
    // Stored in the form eventFilter compares, key and modifiers in one number: Ctrl+Y is Qt::CTRL
    // | Qt::Key_Y. Only the first stroke of a sequence is kept.
    acceleratorKeys_.push_back(action->shortcut()[0].toCombined());
  }
  // The keys win over a focused field's own use of them (Ctrl+Y is redo in
  // an edit field), as accelerators do.
  qApp->installEventFilter(this);
  // The Enter key on the Basic page recalculates; elsewhere it belongs to the
  // focused control (the grid's editor needs it).
  auto* enter = new QAction(this);
  // Return is the main key and Enter the one on the keypad. Neither goes into acceleratorKeys_, so
  // a focused control can still claim them.
  enter->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  enter->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(enter, &QAction::triggered, this, [this] { TabProc(cmd::kEnter, 0); });
  basicPage_->addAction(enter);
}

// Qt sends ShortcutOverride first to ask whether the focused widget wants the key for itself.
// Stopping the event here means the widget cannot accept it. The filter sits on the application
// and sees events of all its windows, so the window() test leaves dialogs with their own keys
// alone.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const int combined = key->keyCombination().toCombined();
    if (std::find(acceleratorKeys_.begin(), acceleratorKeys_.end(), combined) != acceleratorKeys_.end()) {
      return true;  // not accepted: the shortcut runs
    }
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::SetMenus() {
  if (menus_.empty()) return;  // before the popups exist
  const MenuState m = ComputeMenuState(state_.settings);
  QMenu* settings = popupMenu("Settings");
  const QList<QAction*> items = settings->actions();
  // The positions count from 1 and include separators, since actions() lists those too. The size
  // is checked against kVerticalScalePosition alone, so kMaxAgePosition must not be the larger
  // one.
  if (items.size() >= kVerticalScalePosition) {
    items[kMaxAgePosition - 1]->setText(QString::fromStdString(m.maxAgeText));
    items[kVerticalScalePosition - 1]->setText(QString::fromStdString(m.verticalScaleText));
  }
  advToolbar_->setVisible(m.advancedToolbarVisible);
  for (int id : {cmd::kBasicResults, cmd::kAdvResults}) {
    if (QWidget* table = control(id)) table->setVisible(m.resultsTablesVisible);
  }
  // An id without an action is skipped and gets none. setChecked sends toggled but not triggered,
  // so setting the marks does not run the commands again through DlgProc.
  for (const auto& [id, on] : m.checked) {
    const auto it = actions_.find(id);
    if (it == actions_.end()) continue;
    it->second->setEnabled(true);
    it->second->setChecked(on);
  }
}

void MainWindow::RebuildRecentMenu() {
  QMenu* menu = popupMenu("Recent");
  // The menu owns the actions made below, so clearing it also deletes those of the last listing
  // with their connections.
  menu->clear();
  recentTexts_.clear();
  for (const MenuItem& item : CreateHistoryMenu(state_.recentFiles)) {
    if (item.separator) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(PlainMenuText(item.text));
    action->setData(item.id);
    action->setEnabled(item.enabled);
    // A path shortened for the menu shows whole in its tooltip.
    if (!item.path.empty()) action->setToolTip(QString::fromStdString(item.path));
    // The full path is kept in preference to the text shown, which may be shortened. Disabled
    // items are left out, so RecentItemText returns an empty string for them.
    if (item.enabled) recentTexts_[item.id] = item.path.empty() ? item.text : item.path;
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { DlgProc(id); });
  }
}

std::string MainWindow::RecentItemText(int id) const {
  const auto it = recentTexts_.find(id);
  return it == recentTexts_.end() ? std::string() : it->second;
}

void MainWindow::DropDown(int buttonId) {
  DropDownDef def{};
  if (!DropDownFor(buttonId, def)) return;
  // Has to come before the popup opens, so that it lists the files as they are now.
  if (def.menu == "Recent") RebuildRecentMenu();
  QMenu* menu = popupMenu(def.menu);
  ToolbarButton* under = button(def.placedUnder);
  if (menu == nullptr || under == nullptr) return;
  // The point is the lower left corner of the button named by placedUnder, which may differ from
  // the one pressed. popup() returns at once; the chosen item arrives later through its action.
  menu->popup(under->mapToGlobal(QPoint(0, under->height())));
}

void MainWindow::PopupEditMenu(const QPoint& globalPos) {
  if (QMenu* menu = popupMenu("Edit")) menu->popup(globalPos);
}

}  // namespace fundscape
