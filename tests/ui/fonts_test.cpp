// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fonts.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace fundscape {
namespace {

// How much black a line of text puts on white.
long Ink(const QFont& font, const QString& text, qreal scale = 1) {
  QImage image(QSize(400, 60) * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(5, 40, text);
  }
  long ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) ink += 255 - qGray(image.pixel(x, y));
  return ink;
}

QFont AtPixels(QFont font, int pixels) {
  font.setPixelSize(pixels);
  return font;
}

// The bold Tahoma of fonts-wine carries regular outlines; drawn as it is, bold
// text looked regular, only spaced wider.
TEST(Fonts, BoldTahomaIsDrawnBold) {
  const Fonts fonts = CreateFonts();
  ASSERT_EQ(QFontInfo(fonts.regular).family(), QStringLiteral("Tahoma"));
  const QString text = QStringLiteral("Basic Financial Plan");
  struct Case {
    const char* what;
    QFont regular, bold;
    qreal scale;
  };
  const Case cases[] = {
      {"10 points", fonts.regular, fonts.regularBold, 1},
      {"chart labels", AtPixels(fonts.regular, 13), AtPixels(fonts.regularBold, 13), 1},
      {"chart title", AtPixels(fonts.regular, 19), AtPixels(fonts.title, 19), 1},
      {"twice the size", AtPixels(fonts.regular, 38), AtPixels(fonts.title, 38), 1},
      // A scaled screen (QT_SCALE_FACTOR=2) and the printed page draw scaled.
      {"labels scaled twice", AtPixels(fonts.regular, 13), AtPixels(fonts.regularBold, 13), 2},
      {"title scaled twice", AtPixels(fonts.regular, 19), AtPixels(fonts.title, 19), 2},
      {"labels scaled eight times", AtPixels(fonts.regular, 13), AtPixels(fonts.regularBold, 13),
       8},
  };
  for (const Case& c : cases) {
    EXPECT_GT(Ink(c.bold, text, c.scale), Ink(c.regular, text, c.scale) * 13 / 10) << c.what;
    EXPECT_GT(QFontMetrics(c.bold).horizontalAdvance(text),
              QFontMetrics(c.regular).horizontalAdvance(text))
        << c.what;
  }
  EXPECT_EQ(Ink(fonts.regular, text), Ink(DefaultFont(), text));
}

}  // namespace
}  // namespace fundscape
