// SPDX-License-Identifier: GPL-3.0-or-later
// The one short sound, in a module of its own: Qt Multimedia and the audio and
// network libraries below it are loaded with the first sound, not at start.
#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QString>
#include <QUrl>
#include <map>

// Plays the wave at `url` (a "qrc:" address) without waiting for it to end;
// silent where the system has no audio output.
extern "C" Q_DECL_EXPORT void FundscapePlayWave(const char* url) {
  if (QMediaDevices::audioOutputs().isEmpty()) return;
  // One effect per sound, made on first use and kept with the application.
  static std::map<QString, QSoundEffect*> effects;
  const QString source = QString::fromUtf8(url);
  QSoundEffect*& effect = effects[source];
  if (effect == nullptr) {
    effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(QUrl(source));
  }
  effect->play();
}
