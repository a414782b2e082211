// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/resources.h"

#include <QCoreApplication>
#include <QIconEngine>
#include <QLibrary>
#include <QPainter>
#include <utility>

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
namespace {

// An icon that reads its picture when it is first drawn. Laying out the
// toolbars and the panel asks every icon its size; the pictures are square
// and scalable, so the size asked for is the answer, and no picture is read
// or rendered before the window shows.
class DeferredSvgIconEngine final : public QIconEngine {
 public:
  explicit DeferredSvgIconEngine(QString path) : path_(std::move(path)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Picture().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Picture().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new DeferredSvgIconEngine(path_); }
  QString key() const override { return QStringLiteral("fundscape-deferred-svg"); }
  bool isNull() override { return false; }

 private:
  QIcon& Picture() {
    if (picture_.isNull()) picture_ = QIcon(path_);
    return picture_;
  }

  QString path_;
  QIcon picture_;
};

}  // namespace

QIcon ResourceIcon(const QString& name) {
  EnsureResources();
  return QIcon(new DeferredSvgIconEngine(QStringLiteral(":/icons/%1.svg").arg(name)));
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
