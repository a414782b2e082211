// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icons, wizard picture and sound are built in and load.
#include "platform/qt/resources.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <fstream>
#include <string>

#include "ui/command_table.h"

namespace fundscape {
namespace {

QStringList IconNames() {
  QStringList names{QStringLiteral("logo"), QStringLiteral("xtip"), QStringLiteral("xwizard")};
  for (auto defs : {MainToolbarButtons(), AdvancedToolbarButtons()}) {
    for (const ToolbarButtonDef& d : defs) {
      if (d.kind != ButtonKind::Separator) names << QString::fromLatin1(d.icon.data(), d.icon.size());
    }
  }
  names.removeDuplicates();
  return names;
}

TEST(Resources, EveryIconLoadsSharpAtTwiceTheSize) {
  const QStringList names = IconNames();
  EXPECT_EQ(names.size(), 29);  // 27 toolbar icons, the tip icon and the window icon
  for (const QString& name : names) {
    const QIcon icon = ResourceIcon(name);
    for (int size : {24, 48}) {
      const QImage image = icon.pixmap(QSize(size, size)).toImage();
      ASSERT_EQ(image.size(), QSize(size, size)) << name.toStdString();
      // Drawn, not blank.
      bool painted = false;
      for (int y = 0; y < size && !painted; ++y) {
        for (int x = 0; x < size && !painted; ++x) painted = qAlpha(image.pixel(x, y)) != 0;
      }
      EXPECT_TRUE(painted) << name.toStdString() << " at " << size;
    }
  }
}

// The icons read their pictures only when drawn; what a toolbar asks before
// that, and a greyed-out button's picture, are still the icon's own.
TEST(Resources, IconsAnswerSizesBeforeTheyAreDrawnAndGreyOutWhenDisabled) {
  const QIcon icon = ResourceIcon(QStringLiteral("xsave"));
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.actualSize(QSize(24, 24)), QSize(24, 24));
  const QImage normal = icon.pixmap(QSize(24, 24), QIcon::Normal).toImage();
  const QImage disabled = icon.pixmap(QSize(24, 24), QIcon::Disabled).toImage();
  ASSERT_EQ(disabled.size(), QSize(24, 24));
  EXPECT_NE(normal, disabled);
  const QImage sharp = icon.pixmap(QSize(24, 24), 2.0).toImage();
  EXPECT_EQ(sharp.size(), QSize(48, 48));
}

TEST(Resources, WizardPicture) {
  const QPixmap picture = ResourcePicture(QStringLiteral("xbmp"), QSize(167, 167));
  EXPECT_EQ(picture.size(), QSize(167, 167));
}

TEST(Resources, CameraSoundIsAShortWave) {
  QFile wave(QStringLiteral(":/sounds/xcamera.wav"));
  ASSERT_TRUE(wave.open(QIODevice::ReadOnly));
  const QByteArray data = wave.readAll();
  EXPECT_TRUE(data.startsWith("RIFF"));
  EXPECT_EQ(data.mid(8, 4), QByteArray("WAVE"));
  EXPECT_LT(data.size(), 64 * 1024);
}

bool Mapped(const char* library) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(library) != std::string::npos) return true;
  return false;
}

// Qt Multimedia and the audio libraries under it come with the first sound,
// not with the program's start.
TEST(Resources, TheFirstSoundLoadsTheSoundModuleAndIsQuietWithoutADevice) {
  EXPECT_FALSE(Mapped("libQt6Multimedia"));
  PlayWave(QStringLiteral("xcamera"));  // returns at once, with or without a device
  PlayWave(QStringLiteral("xcamera"));
  EXPECT_TRUE(Mapped("libfundscape_sound"));
  EXPECT_TRUE(Mapped("libQt6Multimedia"));
}

}  // namespace
}  // namespace fundscape
