// SPDX-License-Identifier: GPL-3.0-or-later
// The floor for any Qt 6 program's start-up here: a plain window with a
// toolbar, a tab widget and a 100 by 12 table, and nothing else.
#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  auto* layout = new QVBoxLayout(&window);
  auto* toolbar = new QToolBar(&window);
  for (const char* text : {"New", "Open", "Save", "Copy", "Print", "Help"}) toolbar->addAction(QString::fromLatin1(text));
  layout->addWidget(toolbar);
  auto* tabs = new QTabWidget(&window);
  auto* table = new QTableWidget(100, 12);
  tabs->addTab(table, QStringLiteral("Table"));
  tabs->addTab(new QWidget, QStringLiteral("Other"));
  layout->addWidget(tabs);
  window.resize(830, 630);
  window.show();
  return QApplication::exec();
}
