// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/resources.h"

#include <QCoreApplication>
#include <QLibrary>

// The resources live in a static library, where nothing else would pull in
// their registration.
static void EnsureResources() {
  static const bool registered = [] {
    Q_INIT_RESOURCE(fundscape);
    return true;
  }();
  (void)registered;
}

namespace fundscape {

QIcon ResourceIcon(const QString& name) {
  EnsureResources();
  return QIcon(QStringLiteral(":/icons/%1.svg").arg(name));
}

QPixmap ResourcePicture(const QString& name, const QSize& size) {
  EnsureResources();
  return QIcon(QStringLiteral(":/images/%1.svg").arg(name)).pixmap(size);
}

void PlayWave(const QString& name) {
  EnsureResources();
  using Play = void (*)(const char*);
  static const Play play = []() -> Play {
    const QString here = QCoreApplication::applicationDirPath();
    for (const QString& folder : {here, here + QStringLiteral("/" FUNDSCAPE_SOUND_MODULE_DIR)}) {
      // A QLibrary left behind keeps its library loaded.
      QLibrary module(folder + QStringLiteral("/libfundscape_sound"));
      if (auto* found = reinterpret_cast<Play>(module.resolve("FundscapePlayWave"))) return found;
    }
    return nullptr;  // no module, no sound
  }();
  if (play != nullptr) play(QStringLiteral("qrc:/sounds/%1.wav").arg(name).toUtf8().constData());
}

}  // namespace fundscape
