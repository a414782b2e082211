// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/qt/chart_output.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/chart_inputs.h"
#include "chart/qt/chart_widget.h"
#include "chart/qt/print_target.h"
#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "../../platform/scripted_dialogs.h"

namespace fundscape {
namespace {

// Answers the print dialog with a PDF file, or cancels it.
class PrintToFileDialogs : public ScriptedDialogs {
 public:
  // Counts the request before deciding, so a cancelled dialog is counted too.
  bool PrintChoice(PrintTarget& target) override {
    ++asked;
    if (pdf.isEmpty()) return false;
    target.printer.setOutputFormat(QPrinter::PdfFormat);
    target.printer.setOutputFileName(pdf);
    target.printer.setPageSize(QPageSize(QPageSize::A4));
    target.printer.setResolution(72);  // a dialog may bring another resolution
    return true;
  }

  // Path of the PDF to write; while it is empty, the dialog acts as cancelled.
  QString pdf;
  int asked = 0;
};

// Gives the tests a shown chart widget fed from calculated default plans. The widget's callback
// reads the state when it draws, so a test changes the state and then calls DrawChart to see the
// effect.
class ChartOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The plans need their default inputs before they are calculated, and both must be ready
    // before the first drawing.
    ResetBasic(state.B);
    ResetAdvanced(state.A);
    CalculateBasic(state.B);
    CalculateAdvanced(state.A);
    chart.resize(802, 252);  // a 1-pixel border around 800 x 250
    chart.show();  // a hidden widget hears of a resize only when shown
    chart.DrawChart();
  }

  AppState state;
  // The callback uses state, which is declared first and so is built before the widget and
  // destroyed after it.
  ChartWidget chart{[this](int w, int h, const TextMeasurer& m) { return DrawChart(ChartInputsOf(state), w, h, m); },
                    state.settings.cBG};
};

TEST_F(ChartOutputTest, SurfaceSizeAndRedrawOnResize) {
  EXPECT_EQ(chart.chartSize(), QSize(800, 250));
  EXPECT_EQ(chart.scene().width, 800);
  EXPECT_EQ(chart.image().size(), QSize(800, 250));
  // No DrawChart call follows: the resize itself must redraw, at 500 x 400 inside the border.
  chart.resize(502, 402);
  EXPECT_EQ(chart.scene().width, 500);
  EXPECT_EQ(chart.scene().height, 400);
}

TEST_F(ChartOutputTest, DrawChartFollowsThePlanOnDisplay) {
  // Looks for an exact text among the scene's items; get_if gives null for items of another kind,
  // which are passed over.
  const auto hasText = [this](const std::string& text) {
    for (const ChartItem& item : chart.scene().items)
      if (const ChartText* t = std::get_if<ChartText>(&item); t && t->text == text) return true;
    return false;
  };
  EXPECT_TRUE(hasText("Basic Financial Plan"));
  state.settings.BasicCalc = 0;
  chart.DrawChart();
  EXPECT_TRUE(hasText("Advanced Financial Plan"));
  state.settings.cBG = RGB(1, 2, 3);
  chart.DrawChart();
  // The last pixel of the 800 x 250 image, a corner where just the background shows.
  EXPECT_EQ(chart.image().pixelColor(799, 249), QColor(1, 2, 3));
}

TEST_F(ChartOutputTest, CopyPutsTheChartOnTheClipboardAndPlaysTheSound) {
  QStringList played;
  chart.resize(602, 302);  // copies what the resize drew, at the new size
  // The sound goes through a callback, so the test records its name instead of playing it.
  const std::string status = CopyChart(chart, [&](const QString& name) { played << name; });
  EXPECT_EQ(status, "  Chart copied to clipboard ...");
  EXPECT_EQ(played, QStringList{"xcamera"});
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(600, 300));
  EXPECT_EQ(copied.pixelColor(599, 299), ChartColor(state.settings.cBG));
  // The clipboard may return another pixel format, so the chart is converted to that format before
  // the two are compared.
  EXPECT_EQ(copied, chart.ChartImage().convertToFormat(copied.format()));
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
}

// Counts page objects by searching the raw bytes. The character after "Page" keeps the "/Type
// /Pages" node of the page tree out of the count.
int CountPages(const QByteArray& pdf) {
  return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                          pdf.count("/Type /Page ") + pdf.count("/Type /Page/") +
                          pdf.count("/Type/Page\n") + pdf.count("/Type/Page/"));
}

TEST_F(ChartOutputTest, PrintsTheDefaultPlanToOneA4PdfPage) {
  QTemporaryDir dir;
  PrintToFileDialogs dialogs;
  dialogs.pdf = dir.filePath("chart.pdf");
  EXPECT_EQ(PrintChart(chart, dialogs), "  Chart printed ...");
  EXPECT_EQ(dialogs.asked, 1);
  QFile file(dialogs.pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray pdf = file.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF-"));
  EXPECT_EQ(CountPages(pdf), 1);
  const QRegularExpression box(
      QStringLiteral(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])"));
  // Latin-1 turns each byte into one character, so binary parts of the file cannot upset the
  // search.
  const QRegularExpressionMatch m = box.match(QString::fromLatin1(pdf));
  ASSERT_TRUE(m.hasMatch());
  // A4 is 210 x 297 mm, which is about 595.3 x 841.9 points at 72 to the inch.
  EXPECT_NEAR(m.captured(1).toDouble(), 595.3, 0.5);
  EXPECT_NEAR(m.captured(2).toDouble(), 841.9, 0.5);
}

TEST_F(ChartOutputTest, PrintingFixesTheResolutionAndScalesTheChart) {
  PrintTarget target;
  QTemporaryDir dir;
  target.printer.setOutputFormat(QPrinter::PdfFormat);
  target.printer.setOutputFileName(dir.filePath("x.pdf"));
  // Set to a different value first, so the 600 found afterwards must come from PrintScene.
  target.printer.setResolution(96);
  EXPECT_TRUE(PrintScene(target.printer, chart.scene(), chart.fonts()));
  EXPECT_EQ(target.printer.resolution(), 600);
}

// PrintChart returns the same status text whether the print succeeded, was cancelled or failed;
// the failure shows in the false returned by PrintScene.
TEST_F(ChartOutputTest, CancelledOrFailingPrintEndsQuietly) {
  PrintToFileDialogs dialogs;
  EXPECT_EQ(PrintChart(chart, dialogs), "  Chart printed ...");  // cancelled
  EXPECT_EQ(dialogs.asked, 1);

  // The folder is expected not to exist, so the printer cannot create its output file.
  dialogs.pdf = QStringLiteral("/nonexistent-folder/chart.pdf");
  EXPECT_EQ(PrintChart(chart, dialogs), "  Chart printed ...");
  EXPECT_FALSE(QFile::exists(dialogs.pdf));

  PrintTarget target;
  target.printer.setOutputFormat(QPrinter::PdfFormat);
  target.printer.setOutputFileName(dialogs.pdf);
  EXPECT_FALSE(PrintScene(target.printer, chart.scene(), chart.fonts()));
  ChartScene empty;
  EXPECT_FALSE(PrintScene(target.printer, empty, chart.fonts()));
}

TEST(ChartPrintDialog, OffersPrintingToAFileOnly) {
  const auto options = ChartPrintDialogOptions();
  EXPECT_TRUE(options.testFlag(QAbstractPrintDialog::PrintToFile));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintSelection));
  EXPECT_FALSE(options.testFlag(QAbstractPrintDialog::PrintPageRange));
}

}  // namespace
}  // namespace fundscape

namespace fundscape {
namespace {

TEST_F(ChartOutputTest, PageGetsTheChartScaledNotStretchedFromTheScreen) {
  // A page of 1600 x 1200 device pixels: the 800 x 250 chart doubles to
  // 1600 x 500, 200 pixels below the top.
  QImage page(1600, 1200, QImage::Format_RGB32);
  page.fill(Qt::white);
  state.settings.cBG = RGB(10, 20, 30);
  chart.DrawChart();
  const ChartScene& scene = chart.scene();
  {
    // The inner block ends the painter before the pixels of the page are read.
    QPainter painter(&page);
    // The factors are 1600 / 800 = 2 and 1200 / 250 = 4.8; the smaller one applies, so the chart
    // covers rows 200 to 699.
    ASSERT_TRUE(PaintChartOnPage(painter, page.size(), scene, chart.fonts()));
  }
  EXPECT_EQ(page.pixelColor(800, 199), QColor(Qt::white));
  EXPECT_EQ(page.pixelColor(800, 201), QColor(10, 20, 30));
  EXPECT_EQ(page.pixelColor(1599, 699), QColor(10, 20, 30));
  EXPECT_EQ(page.pixelColor(800, 701), QColor(Qt::white));
  // Ends up as the last black-outlined rectangle more than 20 high, tall enough for its centre to
  // lie clear of the outline.
  const ChartRect* bar = nullptr;
  for (const ChartItem& item : scene.items)
    if (const ChartRect* r = std::get_if<ChartRect>(&item); r && r->outline == kBlack && r->bottom - r->top > 20)
      bar = r;
  // Must stop the test here, because the pointer is used in the next lines.
  ASSERT_NE(bar, nullptr);
  const int y = 200 + (bar->top + bar->bottom);  // twice the centre
  EXPECT_EQ(page.pixelColor(bar->left + bar->right, y), ChartColor(bar->fill));
  // The outline scales with the picture: two device pixels wide.
  EXPECT_EQ(page.pixelColor(2 * bar->left, y), QColor(Qt::black));
  EXPECT_EQ(page.pixelColor(2 * bar->left + 1, y), QColor(Qt::black));
  EXPECT_EQ(page.pixelColor(2 * bar->left + 2, y), ChartColor(bar->fill));
}

// A plan whose top tick label has ten digits: the moved axis and the uncut
// labels are the same on the screen, on the clipboard and on the page.
TEST_F(ChartOutputTest, AMovedAxisIsTheSameOnTheClipboardAndOnThePage) {
  state.B.CurrentNW = 400000000;
  CalculateBasic(state.B);
  // Background and axis get clearly different colours, so a single pixel tells which of them was
  // drawn.
  state.settings.cBG = RGB(250, 250, 250);
  state.settings.cAxisLines = RGB(200, 0, 0);
  chart.DrawChart();
  const ChartScene& scene = chart.scene();
  // Relies on the plot rectangle being the first item of the scene; std::get throws if another
  // kind stands there.
  const ChartRect& plot = std::get<ChartRect>(scene.items.front());
  // The axis must really have moved from its usual column 75, or the background checks at that
  // column below would mean nothing.
  ASSERT_GT(plot.left, 75);
  const int midY = (plot.top + plot.bottom) / 2;

  // A null sound callback is accepted, and the image must still reach the clipboard.
  CopyChart(chart, nullptr);
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), QSize(800, 250));
  EXPECT_EQ(copied.pixelColor(plot.left, midY), QColor(200, 0, 0));
  EXPECT_EQ(copied.pixelColor(75, midY), QColor(250, 250, 250));
  // Nothing is drawn in the 5 pixels of room at the left edge.
  for (int y = 0; y < 250; ++y) {
    for (int x = 0; x < 5; ++x)
      ASSERT_EQ(copied.pixelColor(x, y), QColor(250, 250, 250)) << x << "," << y;
  }

  QImage page(1600, 1200, QImage::Format_RGB32);
  page.fill(Qt::white);
  {
    QPainter painter(&page);
    ASSERT_TRUE(PaintChartOnPage(painter, page.size(), scene, chart.fonts()));
  }
  // The page shows the chart at twice its size, starting at row 200, so the axis is at 2 *
  // plot.left and the usual column 75 falls on 150.
  EXPECT_EQ(page.pixelColor(2 * plot.left, 200 + 2 * midY), QColor(200, 0, 0));
  EXPECT_EQ(page.pixelColor(150, 200 + 2 * midY), QColor(250, 250, 250));
}

}  // namespace
}  // namespace fundscape
