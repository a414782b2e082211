// SPDX-License-Identifier: GPL-3.0-or-later
// Taking the chart out of the window: the clipboard and the printed page.
#pragma once

#include <QPrinter>
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "chart/chart_scene.h"
#include "chart/qt/chart_renderer.h"
#include "platform/dialogs.h"

namespace fundscape {

class ChartWidget;

using WavePlayer = std::function<void(const QString&)>;

// Puts the chart as last drawn, W x H pixels, on the clipboard and plays
// "xcamera" through playWave, which must not wait for the sound to end.
// Returns the status text.
// `text`, when given, goes with the image as the clipboard's plain text.
std::string CopyChart(const ChartWidget& chart, const WavePlayer& playWave, const std::string& text = {});

// The print dialog, then the chart on one page. Cancelling and printer
// failures end quietly; the status text is the same either way.
// `below`, when given, is printed a line each under the chart.
std::string PrintChart(const ChartWidget& chart, Dialogs& dialogs, const std::vector<std::string>& below = {});

// The chart drawn at 600 dpi, centred across the printable area and 200
// device pixels below its top, scaled to touch the page. False when a
// printing step failed.
bool PrintScene(QPrinter& printer, const ChartScene& scene, const ChartFonts& fonts,
                const std::vector<std::string>& below = {});

// The drawing step of PrintScene on a painter whose origin is the printable
// area's top-left corner; false when the page or the chart has no area.
bool PaintChartOnPage(QPainter& painter, QSize printable, const ChartScene& scene,
                      const ChartFonts& fonts);

}  // namespace fundscape
