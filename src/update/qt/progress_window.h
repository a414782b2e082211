// SPDX-License-Identifier: GPL-3.0-or-later
// The small untitled window that shows the download's progress.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace fundscape {

class ProgressWindow : public QWidget {
  Q_OBJECT

 public:
  // 170 wide; the Cancel button below the bar makes it taller than the bare
  // label and bar need.
  static constexpr int kWidth = 170;
  static constexpr int kHeight = 120;

  // Centred in the main window's client area; not yet shown.
  explicit ProgressWindow(QWidget* mainWindow);

  QLabel* label() const { return label_; }
  QProgressBar* bar() const { return bar_; }
  // Ends the download as a failed one.
  QPushButton* cancelButton() const { return cancel_; }

 private:
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace fundscape
