// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/fonts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTemporaryDir>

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

// The emboldened face is made once and kept in the cache folder; the kept file
// is the bold face, not a copy of the regular outlines.
TEST(Fonts, TheEmboldenedFaceIsKeptForTheNextStart) {
  QFile regularFile(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));
  if (!regularFile.open(QIODevice::ReadOnly)) GTEST_SKIP() << "fonts-wine is not installed";
  QTemporaryDir cache;
  ASSERT_TRUE(cache.isValid());
  const QByteArray before = qgetenv("XDG_CACHE_HOME");
  qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
  RegisterTahoma();
  const QStringList kept = QDir(cache.path() + QStringLiteral("/fundscape")).entryList(QDir::Files);
  RegisterTahoma();  // from the kept file
  qputenv("XDG_CACHE_HOME", before);
  ASSERT_EQ(kept.size(), 1);
  QFile keptFile(cache.path() + QStringLiteral("/fundscape/") + kept[0]);
  ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
  const QRawFont bold(keptFile.readAll(), 100);
  const QRawFont regular(regularFile.readAll(), 100);
  ASSERT_TRUE(bold.isValid());
  const quint32 boldH = bold.glyphIndexesForString(QStringLiteral("H")).value(0);
  const quint32 regularH = regular.glyphIndexesForString(QStringLiteral("H")).value(0);
  EXPECT_NE(bold.pathForGlyph(boldH), regular.pathForGlyph(regularH));
  EXPECT_EQ(QFontInfo(CreateFonts().regularBold).family(), QStringLiteral("Tahoma"));
}

}  // namespace
}  // namespace fundscape
