// SPDX-License-Identifier: GPL-3.0-or-later
// Build-time helper, not installed: renders the hicolor icons from the logo and
// the screenshot of the AppStream metadata from the real main window, offscreen.
//   fundscape-render icons LOGO.svg OUTDIR      OUTDIR/NxN/apps/org.fundscape.Fundscape.png
//   fundscape-render screenshot OUT.png
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/app_state.h"
#include "storage/app_paths.h"
#include "ui/qt/fonts.h"
#include "app/qt/features.h"
#include "ui/qt/main_window.h"
#include "ui/qt/qt_dialogs.h"

namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

int RenderIcons(const QString& svg, const QString& outDir) {
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "fundscape-render: cannot read %s\n", qPrintable(svg));
    return 1;
  }
  for (const int size : kIconSizes) {
    const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    if (!QDir().mkpath(dir) || !image.save(dir + QStringLiteral("/org.fundscape.Fundscape.png"))) {
      std::fprintf(stderr, "fundscape-render: cannot write %s\n", qPrintable(dir));
      return 1;
    }
  }
  return 0;
}

// The window of a first start in an empty home.
int RenderScreenshot(const QString& out) {
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  qputenv("FUNDSCAPE_HOME", home.path().toLocal8Bit());
  qputenv("XDG_CACHE_HOME", home.path().toLocal8Bit());  // the build leaves the user's cache alone
  const std::filesystem::path exe = std::filesystem::path(home.path().toStdString()) / "fundscape";

  fundscape::RegisterTahoma();
  QApplication::setFont(fundscape::DefaultFont());
  fundscape::AppState state;
  const fundscape::AppPaths paths = fundscape::ResolveAppPaths(exe);
  fundscape::QtDialogs dialogs;
  fundscape::MainWindow window(state, dialogs, paths);
  dialogs.setMainWindow(&window);
  fundscape::InstallFeatures(window);
  window.Initialise();
  window.show();
  QCoreApplication::processEvents();
  if (!window.grab().save(out)) {
    std::fprintf(stderr, "fundscape-render: cannot write %s\n", qPrintable(out));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() == 4 && args[1] == QLatin1String("icons")) return RenderIcons(args[2], args[3]);
  if (args.size() == 3 && args[1] == QLatin1String("screenshot")) return RenderScreenshot(args[2]);
  std::fprintf(stderr, "usage: fundscape-render icons LOGO.svg OUTDIR | screenshot OUT.png\n");
  return 2;
}
