// SPDX-License-Identifier: GPL-3.0-or-later
// Help in the window: F1 and the Help button open the page of the control or
// dialog in focus, offline, also while a dialog is open; "Email Author" is
// there only when the build names an address.
#pragma once

#include <QObject>
#include <QPointer>

#include "ui/qt/help_viewer.h"

namespace fundscape {

class HelpViewer;
class FeatureHost;

class HelpFeature : public QObject {
  Q_OBJECT

 public:
  explicit HelpFeature(FeatureHost& window);

  // Opens the page for the widget in focus, over the dialog that has it.
  void OpenForFocus();
  HelpViewer* Viewer() const { return viewer_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  FeatureHost& window_;
  QWidget* const windowWidget_;
  QPointer<HelpViewer> viewer_;
};

HelpFeature& InstallHelpFeature(FeatureHost& window);

}  // namespace fundscape
