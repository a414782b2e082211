// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/fonts.h"

#include <QFile>
#include <QFontDatabase>

namespace fundscape {
namespace {

QFont Tahoma(int points, bool bold) {
  QFont font(QStringLiteral("Tahoma"), points, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace

void RegisterTahoma() {
  for (const char* file : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"}) {
    const QString path = QString::fromLatin1(file);
    if (QFile::exists(path)) QFontDatabase::addApplicationFont(path);
  }
}

QFont DefaultFont() { return Tahoma(10, false); }

Fonts CreateFonts() { return Fonts{Tahoma(14, true), Tahoma(10, false), Tahoma(10, true)}; }

}  // namespace fundscape
