// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/help_feature.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTextBrowser>

#include "app/qt/feature_host.h"
#include "ui/command_ids.h"
#include "ui/help_texts.h"
#include "ui/qt/help_viewer.h"

namespace fundscape {

HelpFeature::HelpFeature(FeatureHost& window)
    : QObject(&window.widget()), window_(window), windowWidget_(&window.widget()) {
  // F1 inside a dialog never reaches the window's accelerator.
  qApp->installEventFilter(this);
}

void HelpFeature::OpenForFocus() {
  QWidget* focus = QApplication::focusWidget();
  QWidget* modal = QApplication::activeModalWidget();
  const QString page = HelpPageOfWidget(focus != nullptr ? focus : modal);
  // Over an open dialog the help must be the dialog's own window, or the dialog blocks it.
  QWidget* owner = modal != nullptr ? modal : &window_.widget();
  if (viewer_ == nullptr || viewer_->parentWidget() != owner) {
    delete viewer_;
    viewer_ = new HelpViewer(owner);
    viewer_->setAttribute(Qt::WA_DeleteOnClose);
  }
  viewer_->Open(page);
}

bool HelpFeature::eventFilter(QObject* watched, QEvent* event) {
  // The popup menus are built as the window initialises, after the features.
  // A hidden item is still read out from its menu: without an address it leaves the menu.
  // Compared by pointer: the filter sees events while the window is taken apart.
  if (watched == windowWidget_ && event->type() == QEvent::Show && AuthorMailUrl().empty())
    if (QAction* mail = window_.menuAction(cmd::kEmailAuthor)) {
      mail->setVisible(false);
      for (QObject* owner : mail->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner)) menu->removeAction(mail);
    }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
      QApplication::activeModalWidget() != nullptr && watched->isWidgetType()) {
    OpenForFocus();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

HelpFeature& InstallHelpFeature(FeatureHost& window) {
  auto* feature = new HelpFeature(window);
  window.RegisterCommand(cmd::kHelp, [feature] { feature->OpenForFocus(); });
  return *feature;
}

}  // namespace fundscape
