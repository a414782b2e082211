// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/qt/progress_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "update/update_ids.h"

namespace fundscape {

// Builds a small frameless tool window with a label, a progress bar and a Cancel button at fixed
// places. The children belong to the window and are deleted with it; the caller shows the window,
// moves the bar and connects the button through the accessors.
ProgressWindow::ProgressWindow(QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool | Qt::FramelessWindowHint) {
  setFixedSize(kWidth, kHeight);
  label_ = new QLabel(QStringLiteral("\nDownloading ... please wait !"), this);
  label_->setObjectName(QStringLiteral("c%1").arg(cmd::kUpdateProgressLabel));
  label_->setGeometry(0, 0, kWidth, kHeight);
  label_->setFrameStyle(QFrame::Box | QFrame::Plain);
  label_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // A label does not fill its background by default, so the white set below would not show without
  // this.
  label_->setAutoFillBackground(true);
  QPalette colours = label_->palette();
  colours.setColor(QPalette::Window, Qt::white);
  colours.setColor(QPalette::WindowText, Qt::black);
  label_->setPalette(colours);

  // The label covers the whole window, so the bar and the button are created after it to lie on
  // top.
  bar_ = new QProgressBar(this);
  bar_->setObjectName(QStringLiteral("c%1").arg(cmd::kUpdateProgressBar));
  bar_->setGeometry(10, 50, 150, 20);
  bar_->setRange(0, 100);
  bar_->setValue(0);
  bar_->setTextVisible(false);

  cancel_ = new QPushButton(tr("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("cancel"));
  cancel_->setGeometry(45, 80, 80, 28);

  if (mainWindow != nullptr) {
    // A top-level window is placed in screen coordinates, hence the mapping. A main window of 800
    // by 600 gives (315, 240) before it.
    const QPoint inClient((mainWindow->width() - kWidth) / 2, (mainWindow->height() - kHeight) / 2);
    move(mainWindow->mapToGlobal(inClient));
  }
}

}  // namespace fundscape
