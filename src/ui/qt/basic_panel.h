// SPDX-License-Identifier: GPL-3.0-or-later
// The Basic Plan input panel: the upper part of the Basic page.
#pragma once

#include <QWidget>

#include <QString>

#include <array>
#include <functional>
#include <string>

#include "ui/command_ids.h"

class QCheckBox;
class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace fundscape {

class NewEditProc;


class BasicPanel : public QWidget {
  Q_OBJECT

 public:
  // Builds every control of the panel on `page` (CreateBasicPanel) and gives
  // the combo boxes' edit fields their behaviour (SubclassCombos).
  explicit BasicPanel(QWidget* page);
  ~BasicPanel() override;

  // Any control of the panel by its id, or nullptr.
  QWidget* Control(int id) const;
  QComboBox* Combo(int id) const;
  QLineEdit* ThenBox(int id) const;
  QCheckBox* FixedNWBox() const { return fixedNW_; }

  // The edit text of combo box `id`, and setting it as the program does
  // (no selection notification).
  std::string Text(int id) const;
  void SetText(int id, const std::string& text);
  bool FixedNWChecked() const;
  void SetFixedNWChecked(bool checked);
  void SetThenText(int id, const std::string& text);

  // Shows or hides the nine tip buttons; nothing else moves.
  void ShowTipControls(bool show);

  // Opens the edit fields' context menu at a screen point. Without one the
  // panel shows its own menu and reports the chosen command by editCommand.
  void SetEditPopupHandler(std::function<void(const QPoint&)> handler) { popupHandler_ = std::move(handler); }
  void PopupEditMenu(const QPoint& globalPos);
  void ShowOwnEditPopup(const QPoint& globalPos);
  QMenu* OwnEditPopup() const { return ownPopup_; }

  // Whether a box holds text that has not been read into the record since the
  // program last wrote or read the boxes (typed, pasted, or a wheel snap).
  bool HasUnreadText() const;
  void MarkRead();

  // While false, leaving a field or the wheel does nothing (the window is
  // going away).
  void SetActive(bool active) { active_ = active; }
  bool Active() const { return active_; }

 signals:
  // Run the recalculation now: a field was left or Enter was pressed.
  void rebuildRequested();
  // Post the recalculation: an item was picked or the check box clicked.
  void recalcRequested();
  void tipClicked(int id);
  // A command of the edit popup (602 to 605).
  void editCommand(int id);

 protected:
  // Enter on a focused tip button opens its tip, as Space does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* AddLabel(int id, const char* text, int x, int y, int w, int h, bool bold);
  void AddTip(int id, int x, int y);
  QComboBox* AddCombo(int id, int x, int y, int w);
  QLineEdit* AddThenBox(int id, int x, int y);

  std::array<QComboBox*, panel::kComboCount> combos_{};
  std::array<QPushButton*, panel::kLastTip - panel::kFirstTip + 1> tips_{};
  QCheckBox* fixedNW_ = nullptr;
  QLineEdit* incomeThen_ = nullptr;
  QLineEdit* expensesThen_ = nullptr;
  std::array<QString, panel::kComboCount> read_{};
  QMenu* ownPopup_ = nullptr;
  std::function<void(const QPoint&)> popupHandler_;
  NewEditProc* editProc_ = nullptr;
  QCompleter* placeholderCompleter_ = nullptr;  // only while the boxes are made
  bool active_ = true;
};

}  // namespace fundscape
