// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line input box: 200 by 100 pixels outside, the edit field across
// the top, OK and Cancel side by side below it, no visible prompt.
#pragma once

#include <QDialog>

class QLineEdit;
class QLabel;
class QPushButton;

namespace fundscape {

class InputBox : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 255;

  InputBox(const QString& prompt, const QString& title, const QString& defaultText, QWidget* parent = nullptr);

  QLineEdit* edit() const { return edit_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QLabel* prompt() const { return prompt_; }

  // The answer: the edit text on OK, empty on Cancel.
  QString answer() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitOuterSize();

  QLineEdit* edit_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QLabel* prompt_;
};

}  // namespace fundscape
