// SPDX-License-Identifier: GPL-3.0-or-later
// The help that ships with the program, shown offline: HTML pages compiled in
// as resources, in a browser window of its own.
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace fundscape {

class HelpViewer : public QWidget {
  Q_OBJECT

 public:
  explicit HelpViewer(QWidget* parent = nullptr);

  // Shows `page` ("success-rate.html#interval"); an unknown page shows the contents.
  void Open(const QString& page);
  QString Page() const;  // the page and anchor on display
  QTextBrowser* browser() const { return browser_; }

 private:
  QTextBrowser* browser_;
};

// The resource address of a help page.
QString HelpResource(const QString& page);

// The page for the widget in focus: its own, or that of the first of its
// parents (its dialog, its panel) that has one.
QString HelpPageOfWidget(const QWidget* focus);

}  // namespace fundscape
