// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing surface (control 504): a thin border around the chart's
// off-screen image.
#pragma once

#include <QFrame>
#include <QImage>

#include <functional>

#include "chart/chart_scene.h"
#include "chart/qt/chart_renderer.h"

namespace fundscape {

class ChartWidget : public QFrame {
  Q_OBJECT

 public:
  // Builds the scene for a surface of width x height pixels.
  using SceneSource = std::function<ChartScene(int width, int height, const TextMeasurer& measure)>;

  // `background` shows until the first scene is drawn.
  ChartWidget(SceneSource source, int32_t background, QWidget* parent = nullptr);

  // Draws the chart the source gives off screen and shows it.
  void DrawChart();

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

  SceneSource source_;
  ChartFonts fonts_;
  ChartScene scene_;
  // Rendered from the scene when it is first needed: the start-up and every
  // layout redraw the scene several times before anything is painted.
  mutable QImage image_;
  mutable bool imageStale_ = false;
};

}  // namespace fundscape
