// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/qt/chart_renderer.h"

#include <cmath>
#include <numbers>


namespace fundscape {

namespace {

// Paints a ChartScene with QPainter. PaintChart goes through the items in order, so later ones
// cover earlier ones, and std::visit picks the Paint overload for each type. RenderChartImage runs
// the same routine on an image. ChartFonts supplies the fonts and metrics for both measuring and
// drawing, which keeps the layout in step with the painted text. Font sizes are in pixels, so a
// scaled painter enlarges text along with the shapes.
QFont ChartFontOf(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Tahoma"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QString ToQString(std::string_view text) {
  // The size is passed along because a string_view need not end in a null character.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The inside of [left, right) x [top, bottom) on which a pen of this width
// is centred so that its outer edge lies on the box.
QRectF PenBox(int left, int top, int right, int bottom, int penWidth) {
  // For a box from 10 to 20 and a pen of 2, the path runs from 11 to 19 and the stroke reaches 10
  // and 20 exactly.
  const qreal half = penWidth / 2.0;
  return QRectF(left + half, top + half, right - left - penWidth, bottom - top - penWidth);
}

QPen OutlinePen(int32_t colour, int width) {
  QPen pen(ChartColor(colour), width);
  // Mitred joins keep rectangle corners square, and square caps let a line cover its end pixels in
  // full.
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::SquareCap);
  return pen;
}

void Paint(QPainter& p, const ChartRect& r, const ChartFonts&) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), ChartColor(r.fill));
  // The fill has already painted the outline's pixels in the same colour.
  if (r.outline == r.fill) return;
  if (r.right - r.left <= 2 * r.penWidth || r.bottom - r.top <= 2 * r.penWidth) {
    // Too small for an inside: all outline.
    p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), ChartColor(r.outline));
    return;
  }
  p.setPen(OutlinePen(r.outline, r.penWidth));
  p.setBrush(Qt::NoBrush);
  p.drawRect(PenBox(r.left, r.top, r.right, r.bottom, r.penWidth));
}

void Paint(QPainter& p, const ChartLine& l, const ChartFonts&) {
  p.setPen(OutlinePen(l.colour, l.penWidth));
  // Half a pixel moves the ends from pixel corners to pixel centres.
  p.drawLine(QPointF(l.x1 + 0.5, l.y1 + 0.5), QPointF(l.x2 + 0.5, l.y2 + 0.5));
}

void Paint(QPainter& p, const ChartText& t, const ChartFonts& fonts) {
  const QString text = ToQString(t.text);
  const QFontMetrics& fm = fonts.metrics(t.font);
  if (!t.transparent)
    p.fillRect(QRect(t.x, t.y, fm.horizontalAdvance(text), fm.height()), ChartColor(t.background));
  p.setFont(fonts.font(t.font));
  p.setPen(ChartColor(t.colour));
  // drawText expects the baseline while y is the top of the text, hence the ascent.
  p.drawText(QPoint(t.x, t.y + fm.ascent()), text);
}

void Paint(QPainter& p, const ChartPie& pie, const ChartFonts&) {
  // Qt measures pie angles in sixteenths of a degree: a quarter circle, pi / 2, becomes 1440.
  constexpr double kSixteenthsPerRadian = 180 * 16 / std::numbers::pi;
  const int start = static_cast<int>(std::lround(pie.startAngle * kSixteenthsPerRadian));
  const int span = static_cast<int>(std::lround(pie.spanAngle * kSixteenthsPerRadian));
  // A slice too thin to round to one unit is left out; otherwise its outline would still be drawn.
  if (span <= 0) return;
  // Saving and restoring keeps antialiasing from spreading to the rectangles and lines that
  // follow, which PaintChart wants sharp.
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(OutlinePen(pie.outline, pie.penWidth));
  p.setBrush(ChartColor(pie.fill));
  p.drawPie(PenBox(pie.left, pie.top, pie.right, pie.bottom, pie.penWidth), start, span);
  p.restore();
}

QPolygonF PolygonOf(const std::vector<ChartPoint>& points) {
  QPolygonF polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  // Pixel centres, as the lines use.
  for (const ChartPoint& pt : points) polygon << QPointF(pt.x + 0.5, pt.y + 0.5);
  return polygon;
}

void Paint(QPainter& p, const ChartPolygon& area, const ChartFonts&) {
  // Fewer than three points enclose no area.
  if (area.points.size() < 3) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(ChartColor(area.fill));
  p.drawPolygon(PolygonOf(area.points));
  p.restore();
}

void Paint(QPainter& p, const ChartPolyline& line, const ChartFonts&) {
  if (line.points.size() < 2) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  QPen pen(ChartColor(line.colour), line.penWidth);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawPolyline(PolygonOf(line.points));
  p.restore();
}

}  // namespace

// At 96 dpi, 14 points are 18.7 pixels and 10 points 13.3, hence 19 and 13. The order must match
// the ChartFont enumerators, which serve as indexes. fonts_ must stay declared before metrics_,
// because members are initialised in that order and the metrics read the fonts.
ChartFonts::ChartFonts()
    : fonts_{ChartFontOf(19, true), ChartFontOf(13, false), ChartFontOf(13, true)},
      metrics_{QFontMetrics(fonts_[0]), QFontMetrics(fonts_[1]), QFontMetrics(fonts_[2])} {}

TextExtent ChartFonts::Measure(ChartFont which, std::string_view text) const {
  const QFontMetrics& fm = metrics(which);
  auto& widths = widths_[Index(which)];
  // The transparent hash lets a string_view be looked up without building a std::string; only a
  // new text is copied, when it is stored.
  if (const auto known = widths.find(text); known != widths.end()) return {known->second, fm.height()};
  // Bounded: the texts of one chart are a few hundred.
  if (widths.size() >= 4096) widths.clear();
  const int width = fm.horizontalAdvance(ToQString(text));
  widths.emplace(std::string(text), width);
  return {width, fm.height()};
}

TextMeasurer ChartFonts::Measurer() const {
  // The returned function holds a bare pointer to this object, so it must not be used after the
  // ChartFonts is gone.
  return [this](ChartFont which, std::string_view text) { return Measure(which, text); };
}

void PaintChart(QPainter& painter, const ChartScene& scene, const ChartFonts& fonts) {
  painter.save();
  // Intersecting respects a clip the caller has already set, where replacing it could paint
  // outside that area.
  painter.setClipRect(QRect(0, 0, scene.width, scene.height), Qt::IntersectClip);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(QRect(0, 0, scene.width, scene.height), ChartColor(scene.background));
  // Until something else is drawn, a rectangle in the background colour would
  // only repaint what is there (the plot area of a large chart costs a full fill).
  bool blank = true;
  for (const ChartItem& item : scene.items) {
    if (const ChartRect* r = std::get_if<ChartRect>(&item);
        blank && r && r->fill == scene.background && r->outline == scene.background)
      continue;
    blank = false;
    std::visit([&](const auto& primitive) { Paint(painter, primitive, fonts); }, item);
  }
  painter.restore();
}

QImage RenderChartImage(const ChartScene& scene, const ChartFonts& fonts, qreal devicePixelRatio) {
  const int w = std::max(scene.width, 0);
  const int h = std::max(scene.height, 0);
  // Rounded up so that a fractional ratio does not cut the last row or column: 101 at 1.5 needs
  // 152 pixels.
  QImage image(QSize(qCeil(w * devicePixelRatio), qCeil(h * devicePixelRatio)),
               QImage::Format_RGB32);
  // Set before painting, so that the painter works in logical pixels and the scene needs no
  // scaling of its own.
  image.setDevicePixelRatio(devicePixelRatio);
  // A scene without area, or a failed allocation, gives a null image, on which no painter can
  // begin.
  if (image.isNull()) return image;
  QPainter painter(&image);
  PaintChart(painter, scene, fonts);
  return image;
}

}  // namespace fundscape
