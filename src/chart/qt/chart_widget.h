// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface (control 504): a thin border around the chart's
// off-screen image.
#pragma once

#include <QFrame>
#include <QImage>

#include "chart/chart_scene.h"
#include "chart/qt/chart_renderer.h"
#include "app/app_state.h"

namespace fundscape {

class ChartWidget : public QFrame {
  Q_OBJECT

 public:
  explicit ChartWidget(AppState& state, QWidget* parent = nullptr);

  // Draws the chart of the plan on display ("BasicCalc") off screen and shows it.
  void DrawChart();
  void DrawBasicChart();
  void DrawAdvancedChart();

  // The chart surface inside the border, W x H.
  QSize chartSize() const { return contentsRect().size(); }
  // As last drawn, at the screen's device pixel ratio.
  const QImage& image() const {
    EnsureImage();
    return image_;
  }
  const ChartScene& scene() const { return scene_; }
  const ChartFonts& fonts() const { return fonts_; }
  // The last drawn chart as W x H pixels, for the clipboard.
  QImage ChartImage() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Show(ChartScene scene);
  void EnsureImage() const;

  AppState& state_;
  ChartFonts fonts_;
  ChartScene scene_;
  // Rendered from the scene when it is first needed: the start-up and every
  // layout redraw the scene several times before anything is painted.
  mutable QImage image_;
  mutable bool imageStale_ = false;
};

}  // namespace fundscape
