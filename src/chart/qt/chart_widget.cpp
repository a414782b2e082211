// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/qt/chart_widget.h"

#include <QPaintEvent>
#include <QPainter>


namespace fundscape {

// Shows a chart and keeps its rendered image between paints. DrawChart asks the source for a scene
// of the current size, Show stores it and marks the image stale, and EnsureImage renders it when a
// paint or ChartImage next needs it. Because the widget declares its painting opaque, Qt does not
// clear it first, and paintEvent must cover the whole contents area itself.
ChartWidget::ChartWidget(SceneSource source, int32_t background, QWidget* parent)
    : QFrame(parent), source_(std::move(source)) {
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAttribute(Qt::WA_OpaquePaintEvent);
  scene_.background = background;
}

void ChartWidget::DrawChart() {
  const QSize size = chartSize();
  Show(source_(size.width(), size.height(), fonts_.Measurer()));
}

void ChartWidget::Show(ChartScene scene) {
  scene_ = std::move(scene);
  imageStale_ = true;
  update();
}

void ChartWidget::EnsureImage() const {
  // Moved to a screen of another density: the same picture, sharp there.
  if (!imageStale_ && (image_.isNull() || image_.devicePixelRatio() == devicePixelRatioF())) return;
  image_ = RenderChartImage(scene_, fonts_, devicePixelRatioF());
  imageStale_ = false;
}

QImage ChartWidget::ChartImage() const {
  EnsureImage();
  // The screen image serves only if it is one pixel per scene unit; on a dense screen a separate
  // one is rendered.
  if (image_.devicePixelRatio() == 1 && image_.size() == QSize(scene_.width, scene_.height))
    return image_;
  return RenderChartImage(scene_, fonts_, 1);
}

void ChartWidget::paintEvent(QPaintEvent* event) {
  EnsureImage();
  {
    // The inner block ends this painter before QFrame opens its own on the same widget.
    QPainter p(this);
    const QRect inside = contentsRect();
    const QSize drawn = image_.deviceIndependentSize().toSize();
    if (drawn.width() < inside.width() || drawn.height() < inside.height())
      p.fillRect(inside, ChartColor(scene_.background));
    p.drawImage(inside.topLeft(), image_);
  }
  QFrame::paintEvent(event);
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  DrawChart();
}

}  // namespace fundscape
