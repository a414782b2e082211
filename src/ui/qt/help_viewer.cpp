// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/help_viewer.h"

#include <QFile>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "ui/help_pages.h"

// The pages live in a static library, where nothing else would pull in their
// registration; loaded with the first help shown, not at start.
static void EnsureHelpResources() {
  // The static's initialiser runs once, however many viewers are made. Q_INIT_RESOURCE has to be
  // used outside any namespace, so this function stays global.
  static const bool registered = [] {
    Q_INIT_RESOURCE(help);
    return true;
  }();
  (void)registered;
}

namespace fundscape {

QString HelpResource(const QString& page) { return QStringLiteral("qrc:/help/") + page; }

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
  EnsureHelpResources();
  setWindowTitle(QStringLiteral("Fundscape Help"));
  setObjectName(QStringLiteral("HelpViewer"));
  // Links between pages only; nothing leaves the program.
  browser_->setOpenExternalLinks(false);
  browser_->setOpenLinks(true);
  browser_->setSearchPaths({QStringLiteral(":/help")});
  browser_->setAccessibleName(QStringLiteral("Help"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser_);
  resize(640, 560);
}

void HelpViewer::Open(const QString& page) {
  // Only the file part can be looked up: "success-rate.html#interval" is tested as
  // "success-rate.html", but the page is opened with its anchor.
  const QString file = page.section(QLatin1Char('#'), 0, 0);
  const QString wanted = QFile::exists(QStringLiteral(":/help/") + file) ? page : QString::fromLatin1(kHelpContents);
  browser_->setSource(QUrl(HelpResource(wanted)));
  show();
  raise();
  activateWindow();
}

QString HelpViewer::Page() const {
  const QUrl url = browser_->source();
  // Read from the browser, so links the user followed count:
  // "qrc:/help/success-rate.html#interval" has the path "/help/success-rate.html", which gives
  // "success-rate.html", and the anchor is put back below.
  QString page = url.path().section(QLatin1Char('/'), -1);
  if (url.hasFragment()) page += QLatin1Char('#') + url.fragment();
  return page;
}

QString HelpPageOfWidget(const QWidget* focus) {
  std::vector<std::string> context;
  // Names are gathered from the focus outwards, so nearer widgets come first; a null focus gives
  // an empty list.
  for (const QObject* o = focus; o != nullptr; o = o->parent()) {
    if (!o->objectName().isEmpty()) context.push_back(o->objectName().toStdString());
    // Base classes follow the object's own class. The 11 characters skipped are "fundscape::", so
    // "fundscape::HelpViewer" becomes "HelpViewer", while Qt's class names stay whole.
    for (const QMetaObject* m = o->metaObject(); m != nullptr; m = m->superClass())
      context.emplace_back(m->className() + (std::string_view(m->className()).rfind("fundscape::", 0) == 0 ? 11 : 0));
  }
  return QString::fromStdString(HelpPageFor(context));
}

}  // namespace fundscape
