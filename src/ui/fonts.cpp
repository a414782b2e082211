#include "ui/fonts.h"

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QPainterPath>
#include <QRawFont>

#include "ui/core/bold_face.h"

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

}  // namespace

void RegisterTahoma() {
  const QByteArray regular = ReadAll(kRegularFile);
  const QByteArray bold = ReadAll(kBoldFile);
  if (!regular.isEmpty()) QFontDatabase::addApplicationFontFromData(regular);
  if (bold.isEmpty()) return;
  // A bold face with regular outlines draws, as it is, regular letters spaced
  // wide. Emboldened in the file it is bold at every size, scale and on
  // paper; unmarked, the toolkit emboldens it, though less so when it scales.
  if (!regular.isEmpty() && OutlinesAreRegular(regular, bold)) {
    const std::string_view file(bold.constData(), static_cast<std::size_t>(bold.size()));
    const std::optional<std::string> faces[] = {EmboldenedFace(file), UnmarkedBoldFace(file)};
    for (const std::optional<std::string>& face : faces) {
      if (face && QFontDatabase::addApplicationFontFromData(
                      QByteArray(face->data(), static_cast<qsizetype>(face->size()))) >= 0)
        return;
    }
  }
  QFontDatabase::addApplicationFontFromData(bold);
}

QFont DefaultFont() { return Tahoma(10, false); }

Fonts CreateFonts() { return Fonts{Tahoma(14, true), Tahoma(10, false), Tahoma(10, true)}; }

}  // namespace fundscape
