// SPDX-License-Identifier: GPL-3.0-or-later
// The small untitled window that shows the download's progress.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace fundscape {

class ProgressWindow : public QWidget {
  Q_OBJECT

 public:
  // Centred in the main window's client area; not yet shown.
  explicit ProgressWindow(QWidget* mainWindow);

  QLabel* label() const { return label_; }
  QProgressBar* bar() const { return bar_; }

 private:
  QLabel* label_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

}  // namespace fundscape
