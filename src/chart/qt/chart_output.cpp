// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/qt/chart_output.h"

#include <QClipboard>
#include <QGuiApplication>

#include "chart/print_layout.h"
#include "chart/qt/chart_widget.h"
#include "chart/qt/print_target.h"

#include "chart/chart_status_texts.h"

namespace fundscape {

std::string CopyChart(const ChartWidget& chart, const WavePlayer& playWave) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->clear();
    clipboard->setImage(chart.ChartImage());
  }
  if (playWave) playWave(QStringLiteral("xcamera"));
  return status::kChartCopied;
}

bool PaintChartOnPage(QPainter& painter, QSize printable, const ChartScene& scene,
                      const ChartFonts& fonts) {
  const PagePlacement place =
      PlaceChartOnPage(printable.width(), printable.height(), scene.width, scene.height);
  if (place.width <= 0 || place.height <= 0) return false;
  painter.save();
  painter.translate(place.left, place.top);
  painter.scale(static_cast<qreal>(place.width) / scene.width,
                static_cast<qreal>(place.height) / scene.height);
  PaintChart(painter, scene, fonts);
  painter.restore();
  return true;
}

bool PrintScene(QPrinter& printer, const ChartScene& scene, const ChartFonts& fonts) {
  // The dialog may have brought the chosen printer's own resolution.
  printer.setResolution(kPrintResolution);
  if (scene.width <= 0 || scene.height <= 0) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const bool drawn =
      PaintChartOnPage(painter, printer.pageRect(QPrinter::DevicePixel).toRect().size(), scene, fonts);
  const bool ended = painter.end();
  return drawn && ended && printer.printerState() != QPrinter::Error &&
         printer.printerState() != QPrinter::Aborted;
}

std::string PrintChart(const ChartWidget& chart, Dialogs& dialogs) {
  PrintTarget target;
  if (dialogs.PrintChoice(target)) PrintScene(target.printer, chart.scene(), chart.fonts());
  return status::kChartPrinted;
}

}  // namespace fundscape
