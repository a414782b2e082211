// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout and the splitter bar.
#include <QCursor>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>

#include "chart/qt/chart_widget.h"
#include "ui/command_ids.h"
#include "ui/qt/main_window.h"
#include "ui/qt/splitter_bar.h"
#include "ui/window_layout.h"

namespace fundscape {

namespace {

const QColor kBarColor(0, 255, 0);
const QColor kDraggedBarColor(128, 128, 128);

void Resize(QWidget* widget, const std::optional<LayoutSize>& size) {
  if (widget != nullptr && size) widget->resize(size->width, size->height);
}

}  // namespace

void MainWindow::ResizeWindow() {
  if (tab_ == nullptr || statusBar_ == nullptr) return;  // still being built
  const int w = width();
  const int h = height();
  // Only what is shown is limited; "VABarTop" keeps the user's choice.
  const WindowLayout layout = ComputeWindowLayout(w, h, state_.settings);

  // The toolbars' and the status bar's own heights are the toolkit's.
  mainToolbar_->setGeometry(0, 0, w, mainToolbar_->sizeHint().height());
  const int statusHeight = statusBar_->sizeHint().height();
  statusBar_->setGeometry(0, h - statusHeight, w, statusHeight);

  splitter_->move(layout.splitterPos.x, layout.splitterPos.y);
  Resize(splitter_, layout.splitterSize);
  if (layout.advToolbarPos) {
    const int bandHeight = std::min(kAdvancedBand, advToolbar_->sizeHint().height());
    advToolbar_->setGeometry(layout.advToolbarPos->x, layout.advToolbarPos->y, w, bandHeight);
  }
  tab_->move(layout.tabPos.x, layout.tabPos.y);
  Resize(tab_, layout.tabSize);
  splitter_->setVisible(layout.dataShown);
  tab_->setVisible(layout.dataShown);
  Resize(control(cmd::kGrid), layout.gridSize);
  Resize(control(cmd::kAdvResults), layout.advResultsSize);
  Resize(control(cmd::kBasicResults), layout.basicResultsSize);
  graphic_->setGeometry(layout.graphicPos.x, layout.graphicPos.y, layout.graphicSize.width,
                        layout.graphicSize.height);

  DrawChart();
  statusBar_->update();
  hooks_.GridRepaint();
}

void MainWindow::DrawChart() {
  if (graphic_ != nullptr) graphic_->DrawChart();
}

void MainWindow::MoveVABar() {
  const QPoint cursor = mapFromGlobal(QCursor::pos());
  splitter_->setColor(kDraggedBarColor);
  splitter_->repaint();
  state_.settings.VABarTop = ClampVABarTop(cursor.y() - 3, height());
  // Only the bar moves; the rest follows when the button is released.
  splitter_->move(splitter_->x(), state_.settings.VABarTop);
}

void MainWindow::StartDrag() {
  dragging_ = true;
  // Dragged over the chart or the tab control, the bar stays in sight.
  splitter_->raise();
  MoveVABar();
}

void MainWindow::EndDrag() {
  if (!dragging_) return;
  dragging_ = false;
  MoveVABar();
  ResizeWindow();
  splitter_->setColor(kBarColor);
  splitter_->update();
  update();
}

void MainWindow::SplitterDoubleClick() {
  dragging_ = false;
  state_.settings.VABarTop = SplitterDoubleClickTop(height());
  ResizeWindow();
}

}  // namespace fundscape
