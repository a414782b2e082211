// The drawing surface (control 504): shows the chart's off-screen image.
#pragma once

#include <QImage>
#include <QWidget>

#include "model/app_state.h"

namespace fundscape {

class ChartWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ChartWidget(AppState& state, QWidget* parent = nullptr);

  // Redraws the chart of the plan on display into the off-screen image and shows it.
  void DrawChart();

  // The image as last drawn, at the screen's device pixel ratio.
  const QImage& image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  AppState& state_;
  QImage image_;
};

}  // namespace fundscape
