#include "chart/qt/chart_widget.h"

#include <QPainter>

namespace fundscape {

namespace {
QColor ToQColor(int32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
}  // namespace

ChartWidget::ChartWidget(AppState& state, QWidget* parent) : QWidget(parent), state_(state) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChartWidget::DrawChart() {
  const qreal dpr = devicePixelRatioF();
  QImage img(QSize(width(), height()) * dpr, QImage::Format_ARGB32_Premultiplied);
  img.setDevicePixelRatio(dpr);
  img.fill(ToQColor(state_.settings.cBG));
  image_ = img;
  update();
}

void ChartWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(QPoint(0, 0), image_);
}

void ChartWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  DrawChart();
}

}  // namespace fundscape
