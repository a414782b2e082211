// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard grid on a plain item table, until the program's own grid
// component can take its place.
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <string>
#include <vector>

#include "grid/grid_cells.h"
#include "model/number_text.h"
#include "ui/qt_colors.h"
#include "wizard/qt/wizard_grid.h"
#include "wizard/text_fields.h"

namespace fundscape {

namespace {

// Shows a wizard grid as a QTableWidget built from one creation string. Parse cuts the string at
// "/" into switches, a key letter and its value, and fills a CreationString with them; TableGrid
// takes its size, headings, widths and menu from that. Callers count rows and columns from 1, Qt
// from 0, and TableGrid converts between them. The user's edits and menu choices go out through
// the two callbacks, while `putting_` keeps the program's own writes silent.
struct CreationString {
  int rows = 1;
  int cols = 1;
  QStringList headings;
  QStringList menu;
  std::vector<int> widths;
};

QStringList CommaList(std::string_view text) {
  QStringList out;
  for (std::string_view part : SplitAt(text, ",")) out << QString::fromUtf8(part.data(), qsizetype(part.size()));
  return out;
}

CreationString Parse(std::string_view creation) {
  CreationString c;
  for (std::string_view sw : SplitAt(creation, "/")) {
    if (sw.empty()) continue;
    const char key = sw[0];
    const std::string_view rest = sw.substr(1);
    if (key == 'r') c.rows = TextToInt(rest);
    if (key == 'c') c.cols = TextToInt(rest);
    if (key == 'j' && rest.starts_with('1')) c.headings = CommaList(rest.substr(1));
    if (key == 'm' && rest.starts_with('1')) c.menu = CommaList(rest.substr(1));
    // Widths are appended, the first for the row header and the rest for the columns: "x15,80"
    // gives 15 to the header and 80 to the first column.
    if (key == 'x')
      for (const QString& w : CommaList(rest)) c.widths.push_back(w.toInt());
  }
  return c;
}

class TableGrid final : public QTableWidget, public WizardGrid, public GridCells {
 public:
  TableGrid(const CreationString& c, QWidget* parent) : QTableWidget(c.rows, c.cols, parent), menu_(c.menu) {
    setHorizontalHeaderLabels(c.headings);
    if (!c.widths.empty()) verticalHeader()->setFixedWidth(c.widths[0]);
    for (int col = 0; col < c.cols && std::size_t(col) + 1 < c.widths.size(); ++col)
      setColumnWidth(col, c.widths[std::size_t(col) + 1]);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setStretchLastSection(true);
    setTabKeyNavigation(false);  // Tab leaves the grid for the buttons
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
    connect(this, &QTableWidget::itemChanged, this, [this] {
      // QTableWidget has a signal of the same name, so the callback needs its class name in front.
      if (!putting_ && WizardGrid::cellChanged) WizardGrid::cellChanged();
    });
  }

  QWidget* Widget() override { return this; }
  GridCells& Cells() override { return *this; }
  // Qt gives -1 without a current cell, which becomes 0.
  int CurrentRow() const override { return currentRow() + 1; }
  void Repaint() override { viewport()->update(); }
  void SetShade(int colour) override {
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(colour));
    setPalette(p);
  }

  std::string GetCell(int row, int col) const override {
    const QTableWidgetItem* it = item(row - 1, col - 1);
    // A cell that was never written has no item and reads as empty.
    return it ? it->text().toStdString() : std::string();
  }
  void PutCell(int row, int col, const std::string& text) override {
    if (row < 1 || row > rowCount() || col < 1 || col > columnCount()) return;
    putting_ = true;
    // The table owns the new item and deletes the one it replaces; setItem reports a change, which
    // `putting_` holds back.
    setItem(row - 1, col - 1, new QTableWidgetItem(QString::fromStdString(text)));
    putting_ = false;
  }
  void ClearAll() override {
    putting_ = true;
    clearContents();
    putting_ = false;
  }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    QMenu menu(this);
    for (int i = 0; i < menu_.size(); ++i) {
      if (menu_[i] == QLatin1String("-")) {
        menu.addSeparator();
      } else {
        // The position is stored in the action, so separators count: in "A,-,B" the choice of B
        // reports 3.
        menu.addAction(menu_[i])->setData(i + 1);
      }
    }
    const QAction* chosen = menu.exec(event->globalPos());
    if (chosen != nullptr && menuChosen) menuChosen(chosen->data().toInt());
  }

 private:
  QStringList menu_;
  bool putting_ = false;
};

}  // namespace

std::unique_ptr<WizardGrid> CreateWizardGrid(std::string_view creation, QWidget* parent) {
  return std::make_unique<TableGrid>(Parse(creation), parent);
}

}  // namespace fundscape
