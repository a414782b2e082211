// SPDX-License-Identifier: GPL-3.0-or-later
// The bar between the chart and the tab control (control 502): green, grey
// while dragged; reports presses, moves, releases and double-clicks.
#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

namespace fundscape {

class SplitterBar : public QWidget {
  Q_OBJECT

 public:
  explicit SplitterBar(QWidget* parent = nullptr);

  void setColor(const QColor& color);
  QColor color() const { return color_; }

  std::function<void()> onPress;
  std::function<void()> onMove;
  std::function<void()> onRelease;
  std::function<void()> onDoubleClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QColor color_;
};

}  // namespace fundscape
