// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/qt/chart_output.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "chart/print_layout.h"
#include "chart/qt/chart_widget.h"
#include "chart/qt/print_target.h"

#include "chart/chart_status_texts.h"

namespace fundscape {

// Sends the chart to the clipboard or to a printer. CopyChart takes a finished image from the
// widget, while PrintChart passes the scene itself through PrintScene and PaintChartOnPage to
// PaintChart, so print is drawn at the printer's resolution instead of enlarging a screen image.
std::string CopyChart(const ChartWidget& chart, const WavePlayer& playWave, const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->clear();
    if (text.empty()) {
      clipboard->setImage(chart.ChartImage());
    } else {
      // Image and text share one object because each set call replaces the clipboard's contents.
      // The clipboard takes ownership of the object.
      auto* data = new QMimeData;
      data->setImageData(chart.ChartImage());
      data->setText(QString::fromStdString(text));
      clipboard->setMimeData(data);
    }
  }
  // Calling an empty std::function would throw.
  if (playWave) playWave(QStringLiteral("xcamera"));
  return status::kChartCopied;
}

bool PaintChartOnPage(QPainter& painter, QSize printable, const ChartScene& scene,
                      const ChartFonts& fonts) {
  const PagePlacement place =
      PlaceChartOnPage(printable.width(), printable.height(), scene.width, scene.height);
  // Passing this check also means the scene has a width and height, so the divisions below are
  // sound.
  if (place.width <= 0 || place.height <= 0) return false;
  painter.save();
  // Moved before scaling, so that the offset stays in device pixels.
  painter.translate(place.left, place.top);
  painter.scale(static_cast<qreal>(place.width) / scene.width,
                static_cast<qreal>(place.height) / scene.height);
  PaintChart(painter, scene, fonts);
  painter.restore();
  return true;
}

bool PrintScene(QPrinter& printer, const ChartScene& scene, const ChartFonts& fonts,
                const std::vector<std::string>& below) {
  // The dialog may have brought the chosen printer's own resolution.
  printer.setResolution(kPrintResolution);
  if (scene.width <= 0 || scene.height <= 0) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QSize printable = printer.pageRect(QPrinter::DevicePixel).toRect().size();
  const bool drawn = PaintChartOnPage(painter, printable, scene, fonts);
  if (drawn && !below.empty()) {
    // PaintChartOnPage has restored the painter, so these lines are placed in unscaled device
    // pixels and need the chart's placement again.
    const PagePlacement place = PlaceChartOnPage(printable.width(), printable.height(), scene.width, scene.height);
    QFont font = fonts.font(ChartFont::Label);
    font.setPointSizeF(9);  // in points, so the printer's resolution sizes it
    painter.setFont(font);
    const int lineHeight = painter.fontMetrics().height();
    // drawText takes a baseline, so the first line starts one line height below the chart's bottom
    // edge.
    int y = place.top + place.height + lineHeight;
    for (const std::string& line : below) {
      painter.drawText(place.left, y, QString::fromStdString(line));
      y += lineHeight;
    }
  }
  // Ended whether or not the chart was drawn, and before the printer's state is read, so that
  // errors in finishing the job count too.
  const bool ended = painter.end();
  return drawn && ended && printer.printerState() != QPrinter::Error &&
         printer.printerState() != QPrinter::Aborted;
}

std::string PrintChart(const ChartWidget& chart, Dialogs& dialogs, const std::vector<std::string>& below) {
  PrintTarget target;
  if (dialogs.PrintChoice(target)) PrintScene(target.printer, chart.scene(), chart.fonts(), below);
  return status::kChartPrinted;
}

}  // namespace fundscape
