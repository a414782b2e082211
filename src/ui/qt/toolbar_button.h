// SPDX-License-Identifier: GPL-3.0-or-later
// A toolbar button: icon with its text below; a drop-down button reports a
// press on its arrow instead of opening a menu of its own.
#pragma once

#include <QToolButton>
#include <functional>

class QMenu;

namespace fundscape {

class ToolbarButton : public QToolButton {
  Q_OBJECT

 public:
  ToolbarButton(int id, bool dropDown, QWidget* parent = nullptr);

  int id() const { return id_; }
  bool isDropDown() const { return dropDown_; }

  // The arrow's rectangle in the button's coordinates; empty without an arrow.
  QRect arrowRect() const;

  QSize sizeHint() const override;

  // Called when the arrow is pressed, or Alt+Down / F4 is pressed on the button.
  std::function<void()> onDropDown;
  // The popup the arrow opens, for assistive technology (it may be rebuilt on opening).
  std::function<QMenu*()> dropDownMenu;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;

 private:
  int id_;
  bool dropDown_;
};

}  // namespace fundscape
