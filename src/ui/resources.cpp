// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/resources.h"

#include <QCoreApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <map>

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
  if (QMediaDevices::audioOutputs().isEmpty()) return;
  // One effect per sound, made on first use and kept with the application.
  static std::map<QString, QSoundEffect*> effects;
  QSoundEffect*& effect = effects[name];
  if (effect == nullptr) {
    effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(name)));
  }
  effect->play();
}

}  // namespace fundscape
