// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMenu>

#include "ui/qt/main_window.h"
#include "ui/qt/toolbar_button.h"

namespace fundscape {

namespace {

// A plain top-level widget is a panel to a screen reader; ours is the program's window.
// A popup window is no child of anything on the accessibility bus: the open
// context menus of its controls (the grid's, the Basic boxes' edit menu) are
// listed as the window's last children, so a screen reader can reach them.
class MainWindowAccessible : public QAccessibleWidget {
 public:
  explicit MainWindowAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}

  int childCount() const override {
    return QAccessibleWidget::childCount() + static_cast<int>(OpenPopups().size());
  }
  QAccessibleInterface* child(int index) const override {
    const int own = QAccessibleWidget::childCount();
    if (index < own) return QAccessibleWidget::child(index);
    const QList<QMenu*> popups = OpenPopups();
    const qsizetype k = index - own;
    return k >= 0 && k < popups.size() ? QAccessible::queryAccessibleInterface(popups[k]) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child != nullptr) {
      const QList<QMenu*> popups = OpenPopups();
      for (qsizetype k = 0; k < popups.size(); ++k)
        if (child->object() == popups[k]) return QAccessibleWidget::childCount() + static_cast<int>(k);
    }
    return QAccessibleWidget::indexOfChild(child);
  }

 private:
  // The toolbar buttons' drop-downs are their buttons' children already.
  QList<QMenu*> OpenPopups() const {
    QList<QMenu*> open;
    for (QMenu* menu : widget()->findChildren<QMenu*>())
      if (menu->isVisible() && qobject_cast<ToolbarButton*>(menu->parentWidget()) == nullptr &&
          qobject_cast<QMenu*>(menu->parentWidget()) == nullptr)
        open.push_back(menu);
    return open;
  }
};

// A checkable QToolButton offers only "Toggle", which flips its look without
// running the command; every toolbar button here presses as a click does.
class ToolbarButtonAccessible : public QAccessibleWidget {
 public:
  explicit ToolbarButtonAccessible(ToolbarButton* b)
      : QAccessibleWidget(b, b->isDropDown() ? QAccessible::ButtonDropDown : QAccessible::PushButton) {}

  ToolbarButton* button() const { return static_cast<ToolbarButton*>(widget()); }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && button()->accessibleName().isEmpty()) {
      return button()->text().remove(QLatin1Char('&'));
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (button()->isCheckable()) {
      s.checkable = true;
      s.checked = button()->isChecked();
    }
    if (button()->isDown()) s.pressed = true;
    if (button()->isDropDown()) s.hasPopup = true;
    return s;
  }

  // The drop-down's popup is the button's one child, so its items can be read
  // and chosen; the arrow's placeholder menu is left out.
  int childCount() const override { return Popup() != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    QMenu* popup = Popup();
    return index == 0 && popup != nullptr ? QAccessible::queryAccessibleInterface(popup) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    QMenu* popup = Popup();
    return popup != nullptr && child != nullptr && child->object() == popup ? 0 : -1;
  }

  QStringList actionNames() const override {
    QStringList names{pressAction()};
    if (button()->isDropDown()) names << showMenuAction();
    return names;
  }
  void doAction(const QString& name) override {
    if (!widget()->isEnabled()) return;
    if (name == pressAction()) {
      button()->click();
    } else if (name == showMenuAction() && button()->onDropDown) {
      button()->onDropDown();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QMenu* Popup() const { return button()->dropDownMenu ? button()->dropDownMenu() : nullptr; }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) return nullptr;
  if (className == QLatin1String(MainWindow::staticMetaObject.className())) {
    return new MainWindowAccessible(static_cast<QWidget*>(object));
  }
  if (className == QLatin1String(ToolbarButton::staticMetaObject.className())) {
    return new ToolbarButtonAccessible(static_cast<ToolbarButton*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleInterfaces() { QAccessible::installFactory(Factory); }

}  // namespace fundscape
