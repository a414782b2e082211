// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/fonts.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>
#include <QSaveFile>
#include <QStandardPaths>

#include "model/version.h"
#include "ui/bold_face.h"

namespace fundscape {
namespace {

constexpr char kRegularFile[] = "/usr/share/wine/fonts/tahoma.ttf";
constexpr char kBoldFile[] = "/usr/share/wine/fonts/tahomabd.ttf";

QFont Tahoma(int points, bool bold) {
  QFont font(QStringLiteral("Tahoma"), points, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QByteArray ReadAll(const char* file) {
  QFile f(QString::fromLatin1(file));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether the bold face draws its letters with the regular outlines, as the
// face that fonts-wine ships does: only its widths and its small bitmaps are
// bold.
bool OutlinesAreRegular(const QByteArray& regular, const QByteArray& bold) {
  const QRawFont r(regular, 100);
  const QRawFont b(bold, 100);
  if (!r.isValid() || !b.isValid()) return false;
  for (const QChar c : QStringLiteral("Hao")) {
    const QList<quint32> rg = r.glyphIndexesForString(QString(c));
    const QList<quint32> bg = b.glyphIndexesForString(QString(c));
    if (rg.isEmpty() || bg.isEmpty()) return false;
    if (r.pathForGlyph(rg[0]) != b.pathForGlyph(bg[0])) return false;
  }
  return true;
}

bool AddFace(const QByteArray& face) {
  return !face.isEmpty() && QFontDatabase::addApplicationFontFromData(face) >= 0;
}

QByteArray Bytes(const std::optional<std::string>& face) {
  return face ? QByteArray(face->data(), static_cast<qsizetype>(face->size())) : QByteArray();
}

// Where the emboldened face of this very bold file is kept between starts:
// making it takes longer than the rest of the font set-up.
QString CachedBoldFile() {
  const QFileInfo source(QString::fromLatin1(kBoldFile));
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (folder.isEmpty()) return {};
  // Named for the program's version too, which may embolden differently.
  return QStringLiteral("%1/fundscape/tahomabd-emboldened-%2-%3-%4.ttf")
      .arg(folder)
      .arg(source.size())
      .arg(source.lastModified().toSecsSinceEpoch())
      .arg(QLatin1String(kVersionText));
}

}  // namespace

void RegisterTahoma() {
  const QByteArray regular = ReadAll(kRegularFile);
  if (!regular.isEmpty()) QFontDatabase::addApplicationFontFromData(regular);
  const QString cachedName = regular.isEmpty() ? QString() : CachedBoldFile();
  if (!cachedName.isEmpty()) {
    QFile cached(cachedName);
    if (cached.open(QIODevice::ReadOnly) && AddFace(cached.readAll())) return;
  }
  const QByteArray bold = ReadAll(kBoldFile);
  if (bold.isEmpty()) return;
  // A bold face with regular outlines draws, as it is, regular letters spaced
  // wide. Emboldened in the file it is bold at every size, scale and on
  // paper; unmarked, the toolkit emboldens it, though less so when it scales.
  if (!regular.isEmpty() && OutlinesAreRegular(regular, bold)) {
    const std::string_view file(bold.constData(), static_cast<std::size_t>(bold.size()));
    const QByteArray emboldened = Bytes(EmboldenedFace(file));
    if (AddFace(emboldened)) {
      // Kept for the next start; a cache that cannot be written costs only time.
      if (!cachedName.isEmpty() && QDir().mkpath(QFileInfo(cachedName).path())) {
        QSaveFile out(cachedName);
        if (out.open(QIODevice::WriteOnly) && out.write(emboldened) == emboldened.size()) out.commit();
      }
      return;
    }
    if (AddFace(Bytes(UnmarkedBoldFace(file)))) return;
  }
  QFontDatabase::addApplicationFontFromData(bold);
}

QFont DefaultFont() { return Tahoma(10, false); }

Fonts CreateFonts() { return Fonts{Tahoma(14, true), Tahoma(10, false), Tahoma(10, true)}; }

}  // namespace fundscape
