// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/chart_inputs.h"
#include "chart/chart_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace fundscape {
namespace {

// Fixed-pitch stand-in for the fonts: "99" is 14 wide and 13 high.
TextExtent FakeMeasure(ChartFont font, std::string_view text) {
  // Counts bytes, which equals characters for the ASCII texts of these tests: the 20 of "Basic
  // Financial Plan" make a title 200 wide.
  const int n = static_cast<int>(text.size());
  switch (font) {
    case ChartFont::Title:
      return {10 * n, 19};
    case ChartFont::Label:
      return {8 * n, 13};
    case ChartFont::AxisNumber:
      break;
  }
  return {7 * n, 13};
}

// Collects the items of one kind in drawing order. They are copied, so the result stays valid when
// the scene passed in is a temporary such as `Draw()`.
template <typename T>
std::vector<T> ItemsOf(const ChartScene& scene) {
  std::vector<T> out;
  for (const ChartItem& item : scene.items)
    if (const T* p = std::get_if<T>(&item)) out.push_back(*p);
  return out;
}

// The height must match exactly. In a chart 350 high the age row is at 310 and the row below it at
// 330, each with its caption first if it has one.
std::vector<ChartText> TextsAt(const ChartScene& scene, int y) {
  std::vector<ChartText> out;
  for (const ChartText& t : ItemsOf<ChartText>(scene))
    if (t.y == y) out.push_back(t);
  return out;
}

// Returns the first match or null. The pointer leads into `scene`, so on a temporary scene it may
// be used only within the same full expression.
const ChartText* FindText(const ChartScene& scene, const std::string& text) {
  for (const ChartItem& item : scene.items)
    if (const ChartText* t = std::get_if<ChartText>(&item); t && t->text == text) return t;
  return nullptr;
}

// Bars are the black-outlined rectangles; the plot area is outlined in "cBG".
std::vector<ChartRect> Bars(const ChartScene& scene) {
  std::vector<ChartRect> out;
  for (const ChartRect& r : ItemsOf<ChartRect>(scene))
    if (r.outline == kBlack) out.push_back(r);
  return out;
}

// A Basic Plan from 60, retiring at 65, net worth 500000 rising to 900000 at
// 65 and falling to 0 at 85.
class ChartDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppState& s = state;
    s.settings.cBG = RGB(250, 250, 240);
    s.currentYear = 2026;
    BasicPlanRecord& B = s.B;
    B.AgeNow = 60;
    B.RetAge = 65;
    B.CurrentNW = 500000;
    B.ZeroYear = 85;
    // Principal and interest stand 3 to 1, so the pie splits into three quarters and one quarter.
    B.Principal = 600000;
    B.Interest = 200000;
    for (int age = 60; age <= 100; ++age) {
      // Up to 65 it adds 80000 a year, 500000 + 5 * 80000 = 900000; after that it loses 45000 a
      // year, 450000 at 75 and 0 at 85. Beyond 85 the formula turns negative, and the next line
      // holds it at 0.
      const double nw = age <= 65 ? 500000 + 80000.0 * (age - 60) : 900000 - 45000.0 * (age - 65);
      B.Years[age].EndNW = nw > 0 ? nw : 0;
      // Each year starts with the end of the one before, which the upward loop has already filled;
      // 60 has no earlier year here and takes the current net worth. At 65 this gives 820000.
      B.Years[age].StartNW = age == 60 ? 500000 : static_cast<double>(B.Years[age - 1].EndNW);
      // The 12 before retirement must not turn up in the expense row, and -5.4 is shown there as
      // 5.
      B.Years[age].DrawPct = age >= 65 ? -5.4 : 12.0;
    }
  }

  // Reads `state` anew at each call, so a test may change settings between two draws. The default
  // size gives a plot area from 75 to 750 across and from 50 to 300 down.
  ChartScene Draw(int w = 800, int h = 350) { return DrawChart(ChartInputsOf(state), w, h, FakeMeasure); }

  AppState state;
};

TEST_F(ChartDrawTest, FrameAxesAndTitle) {
  const ChartScene scene = Draw();
  EXPECT_EQ(scene.background, state.settings.cBG);
  const std::vector<ChartRect> rects = ItemsOf<ChartRect>(scene);
  ASSERT_FALSE(rects.empty());
  // The first rectangle of the scene is the plot area; its right and bottom edges lie 50 inside
  // the chart's 800 by 350.
  EXPECT_EQ(rects[0].left, 75);
  EXPECT_EQ(rects[0].top, 50);
  EXPECT_EQ(rects[0].right, 750);
  EXPECT_EQ(rects[0].bottom, 300);
  EXPECT_EQ(rects[0].fill, state.settings.cBG);

  const std::vector<ChartLine> lines = ItemsOf<ChartLine>(scene);
  // The two axes are the scene's only lines: tick marks are drawn as "-" texts.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].x1, 75);
  EXPECT_EQ(lines[0].y2, 50);
  EXPECT_EQ(lines[1].x2, 750);
  EXPECT_EQ(lines[1].y2, 300);

  // "Basic Financial Plan": 20 characters, 200 wide: (800 - 200 - 75) / 2 + 75.
  const ChartText* title = FindText(scene, "Basic Financial Plan");
  ASSERT_NE(title, nullptr);
  // The sum is 337.5 and becomes 338. Halves go to the even pixel: with the axis at 101, in
  // TenDigitTopLabelMovesThePlotAreaRight, 350.5 becomes 350.
  EXPECT_EQ(title->x, 338);
  EXPECT_EQ(title->y, 20);
  EXPECT_FALSE(title->transparent);
  EXPECT_EQ(title->background, state.settings.cBG);
  EXPECT_EQ(title->font, ChartFont::Title);
}

TEST_F(ChartDrawTest, TitleFollowsThePlanOnDisplay) {
  state.settings.TitleB = "Mine";
  EXPECT_NE(FindText(Draw(), "Mine"), nullptr);
  // TitleB belongs to the Basic chart and TitleA to the Advanced one, so the changed title must
  // disappear with the switch.
  state.settings.BasicCalc = 0;
  EXPECT_EQ(FindText(Draw(), "Mine"), nullptr);
  EXPECT_NE(FindText(Draw(), "Advanced Financial Plan"), nullptr);

  // An empty title leaves no text item at all, which the title font shows without having to know a
  // text.
  state.settings.TitleA.clear();
  for (const ChartText& t : ItemsOf<ChartText>(Draw())) EXPECT_NE(t.font, ChartFont::Title);
}

TEST_F(ChartDrawTest, TickLabelsRightAlignedLeftOfTheAxis) {
  // Scale top 900000: tick value 200000, spacing 50, y = 300 - 50 n - 6.5.
  const ChartScene scene = Draw();
  struct Tick {
    const char* text;
    int y;
  };
  // For the first tick 300 - 50 - 6.5 is 243.5, drawn at 244.
  const Tick ticks[] = {{"200,000", 244}, {"400,000", 194}, {"600,000", 144},
                        {"800,000", 94},  {"1,000,000", 44}};
  for (const Tick& t : ticks) {
    const ChartText* label = FindText(scene, t.text);
    ASSERT_NE(label, nullptr) << t.text;
    EXPECT_EQ(label->y, t.y) << t.text;
    // The right edges line up 5 pixels left of the axis: "200,000" is 49 wide and starts at 21.
    EXPECT_EQ(label->x + FakeMeasure(ChartFont::AxisNumber, t.text).width, 70) << t.text;
    EXPECT_TRUE(label->transparent);
  }
  int dashes = 0;
  for (const ChartText& t : ItemsOf<ChartText>(scene))
    if (t.text == "-" && t.x == 73) ++dashes;
  EXPECT_EQ(dashes, 5);
}

TEST_F(ChartDrawTest, BarsOfTheSpanWithTheirColoursAndHeights) {
  const ChartScene scene = Draw();
  const std::vector<ChartRect> bars = Bars(scene);
  // AutoLast: the Basic chart ends where net worth reaches 0, at 85.
  ASSERT_EQ(bars.size(), 26u);
  EXPECT_EQ(bars[0].left, 75);
  EXPECT_EQ(bars[0].bottom, 300);
  EXPECT_EQ(bars[0].top, 300 - 125);  // 500000 / 200000 * 50
  EXPECT_EQ(bars[0].fill, state.settings.cPreBars);
  EXPECT_EQ(bars[4].fill, state.settings.cPreBars);  // 64
  // The retirement year itself already has the colour of the years after it.
  EXPECT_EQ(bars[5].fill, state.settings.cPostBars);  // 65
  // 900000 / 200000 * 50 = 225 pixels.
  EXPECT_EQ(bars[5].top, 300 - 225);
  // A bar without height is still an item, which is why 60 to 85 gives 26 bars and not 25.
  EXPECT_EQ(bars[25].top, 300);  // nothing left at 85
}

TEST_F(ChartDrawTest, FixedScaleLetsBarsRunPastTheTop) {
  state.settings.UseFixedScale = 1;
  state.settings.FixedScale = 50000;
  const std::vector<ChartRect> bars = Bars(Draw());
  ASSERT_FALSE(bars.empty());
  // The bar's 500000 is ten times the fixed scale, so its top lies above the chart's upper edge at
  // 0 and is not cut to the plot area.
  EXPECT_LT(bars[0].top, 0);
  EXPECT_NE(FindText(Draw(), "50,000"), nullptr);
}

// A band behind the bars and a line in front, in the bars' own dollars: the
// band `bandFactor` times each bar, a line at each bar's top.
ChartLayers BandAndLine(double bandFactor) {
  ChartLayer band;
  band.place = LayerPlace::BehindBars;
  // Tells the chart how high the layer reaches, so that the scale can grow to it. The factor is
  // captured by value because the layer outlives this function call.
  band.scaleMaximum = [bandFactor](const ChartPlan& plan) {
    double top = 0;
    for (double nw : plan.EndNW) top = std::max(top, nw * bandFactor);
    return top;
  };
  band.draw = [bandFactor](const ChartFrame& f, std::vector<ChartItem>& items) {
    for (int age = f.span.first; age <= f.span.last; ++age) {
      const BarEdges e = f.Bar(age);
      // f.Bar and f.Y are the frame's own conversions, so the band sits on the bars whatever scale
      // is chosen. Its outline is not black, which keeps it out of `Bars`.
      items.push_back(ChartRect{e.left, f.Y(f.plan.EndNW[age] * bandFactor), e.right, f.axisY, 0x123456, 0x123456, 1});
    }
  };
  ChartLayer line;
  line.place = LayerPlace::InFrontOfBars;
  // This layer sets no scaleMaximum: its values are the bars' own and never need a larger scale.
  line.draw = [](const ChartFrame& f, std::vector<ChartItem>& items) {
    for (int age = f.span.first; age <= f.span.last; ++age) {
      const BarEdges e = f.Bar(age);
      items.push_back(ChartLine{e.left, f.Y(f.plan.EndNW[age]), e.right, f.Y(f.plan.EndNW[age]), 0x654321, 1});
    }
  };
  return {line, band};  // their places, not the list, decide the order
}

TEST_F(ChartDrawTest, LayersDrawBehindAndInFrontOfTheBarsOnTheirScale) {
  const ChartScene plain = Draw();
  const ChartScene layered = DrawChart(ChartInputsOf(state), 800, 350, FakeMeasure, BandAndLine(1.5));
  // 0 stands for "not seen yet", which works as long as the scene's first item is none of the four
  // kinds looked for here.
  std::size_t firstBand = 0, firstBar = 0, lastBar = 0, firstLine = 0, pie = 0;
  for (std::size_t i = 0; i < layered.items.size(); ++i) {
    const ChartItem& item = layered.items[i];
    if (const auto* r = std::get_if<ChartRect>(&item)) {
      if (r->fill == 0x123456 && firstBand == 0) firstBand = i;
      if (r->outline == kBlack) {
        if (firstBar == 0) firstBar = i;
        lastBar = i;
      }
    }
    if (const auto* l = std::get_if<ChartLine>(&item); l && l->colour == 0x654321 && firstLine == 0) firstLine = i;
    if (std::holds_alternative<ChartPie>(item) && pie == 0) pie = i;
  }
  // Later items are painted over earlier ones, so comparing positions in the list compares what
  // lies on top.
  EXPECT_LT(firstBand, firstBar);
  EXPECT_LT(lastBar, firstLine);
  EXPECT_LT(firstLine, pie);  // the annotation and the pie stay on top

  // The band reaches 1350000: the scale grows to it (ticks of 300000), and
  // bars and line still meet.
  EXPECT_EQ(FindText(plain, "1,500,000"), nullptr);
  EXPECT_NE(FindText(layered, "1,500,000"), nullptr);
  const std::vector<ChartRect> bars = Bars(layered);
  ASSERT_EQ(bars.size(), Bars(plain).size());
  EXPECT_EQ(bars[0].top, 300 - 83);  // 500000 / 300000 * 50
  const std::vector<ChartLine> lines = ItemsOf<ChartLine>(layered);
  ASSERT_FALSE(bars.empty());
  int met = 0;
  for (const ChartLine& l : lines) {
    // Checks the one line over the bar of age 65, the highest, where 900000 / 300000 * 50 puts
    // both at y = 150. The axes are lines too, but of another colour.
    if (l.colour != 0x654321 || l.x1 != bars[5].left) continue;
    EXPECT_EQ(l.y1, bars[5].top);
    ++met;
  }
  // Without the count the loop would also pass if no line matched.
  EXPECT_EQ(met, 1);

  // A layer below the bars, or a fixed scale, leaves the scale as it was.
  const ChartScene lower = DrawChart(ChartInputsOf(state), 800, 350, FakeMeasure, BandAndLine(0.5));
  // Half of 900000 stays below what the bars need, so each bar keeps its place.
  EXPECT_EQ(Bars(lower), Bars(plain));
  state.settings.UseFixedScale = 1;
  state.settings.FixedScale = 900000;
  EXPECT_EQ(Bars(DrawChart(ChartInputsOf(state), 800, 350, FakeMeasure, BandAndLine(1.5))), Bars(Draw()));

  // Without layers the scene is the one drawn before layers existed.
  state.settings.UseFixedScale = 0;
  // Compares whole scenes, texts and colours included, not just the bars.
  EXPECT_EQ(DrawChart(ChartInputsOf(state), 800, 350, FakeMeasure, {}), plain);
}

TEST(LayersScaleMaximum, TakesTheLargestFiniteValueAboveZero) {
  const ChartPlan plan;
  auto layer = [](double v) {
    ChartLayer l;
    l.scaleMaximum = [v](const ChartPlan&) { return v; };
    return l;
  };
  EXPECT_EQ(LayersScaleMaximum({}, plan), 0);
  // Neither a layer without the function nor a negative maximum asks for room.
  EXPECT_EQ(LayersScaleMaximum({ChartLayer{}, layer(-5)}, plan), 0);
  // The NaN stands before the 7 and the infinity after it, so neither may hide a later value nor
  // replace an earlier one.
  EXPECT_EQ(LayersScaleMaximum({layer(3), layer(std::numeric_limits<double>::quiet_NaN()), layer(7),
                                layer(std::numeric_limits<double>::infinity())},
                               plan),
            7);
}

TEST_F(ChartDrawTest, AgeAndYearRows) {
  state.settings.ShowYear = 1;
  state.settings.ShowExpenseP = 1;  // the year row wins
  const ChartScene scene = Draw();
  // 26 ages over 675 pixels: slot 26, label interval 1.
  const std::vector<ChartText> ages = TextsAt(scene, 350 - 40);
  // Both settings want this one row, at 330; its caption below shows which of them got it.
  const std::vector<ChartText> years = TextsAt(scene, 350 - 20);
  ASSERT_EQ(ages.size(), 27u);  // "Age:" and 60..85
  ASSERT_EQ(years.size(), 27u);
  EXPECT_EQ(ages[0].text, "Age:");
  EXPECT_EQ(ages[0].x, 30);
  EXPECT_EQ(ages[0].font, ChartFont::Label);
  EXPECT_EQ(years[0].text, "Year:");
  EXPECT_EQ(ages[1].text, "60");
  EXPECT_EQ(years[1].text, "26");
  EXPECT_EQ(ages[26].text, "85");
  // 85 is 25 years after the current age: 2026 + 25 = 2051, shown by its last two digits.
  EXPECT_EQ(years[26].text, "51");
  EXPECT_EQ(ages[1].x, years[1].x);
  EXPECT_EQ(ages[2].x - ages[1].x, 17);

  state.currentYear = 2094;  // age 66 is in 2100
  // Index 0 is the caption and 60 has index 1, so 66 has index 7. The 2100 must keep both zeros.
  EXPECT_EQ(TextsAt(Draw(), 330)[7].text, "00");
}

TEST_F(ChartDrawTest, RetirementRowLabelsFollowTheLabelInterval) {
  // This content starts the span at the retirement age. With AutoLast off it runs on to 100, past
  // the 85 where the money ends.
  state.settings.GraphContent = 3;
  state.settings.AutoLast = 0;
  state.settings.ShowYear = 1;
  // 36 ages over 525 pixels: slot 15 -> label interval 2.
  const ChartScene scene = Draw(650);
  const std::vector<ChartText> ages = TextsAt(scene, 310);
  const std::vector<ChartText> years = TextsAt(scene, 330);
  ASSERT_GE(ages.size(), 4u);
  EXPECT_EQ(ages[1].text, "65");
  // A label is 14 wide and a slot 15, too tight for one label per age, so every second age is
  // labelled.
  EXPECT_EQ(ages[2].text, "67");
  EXPECT_EQ(ages[3].text, "69");
  EXPECT_EQ(years[2].text, "33");  // 2026 + 67 - 60
}

TEST_F(ChartDrawTest, ExpenseRowShowsTheDrawFromRetirementOn) {
  state.settings.ShowExpenseP = 1;
  BasicPlanRecord& B = state.B;
  B.Years[66].DrawPct = -100;
  B.Years[67].DrawPct = -250;
  B.Years[68].DrawPct = 3.4;
  B.Years[69].DrawPct = std::numeric_limits<double>::quiet_NaN();
  // The row has no caption, so index 0 is already the label of 65.
  const std::vector<ChartText> row = TextsAt(Draw(), 330);
  std::vector<std::string> texts;
  for (const ChartText& t : row) texts.push_back(t.text);
  // 65 and 70..85 show 5; 66 to 69 give -100, -250, 3 and nothing.
  ASSERT_EQ(texts.size(), 18u);
  EXPECT_EQ(texts[0], "5");
  // Index 1 belongs to 68: the -100 and -250 leave 66 and 67 without a text, as NaN does for 69.
  // One label for 65, one for 68 and 16 for 70 to 85 make the 18.
  EXPECT_EQ(texts[1], "3");
  // The 8 is the age's distance from the start of the span, 68 - 60.
  EXPECT_EQ(row[1].x, LabelLeft(HorizontalSpacing(800, 14, ChartSpan{60, 85}), 8));
}

TEST(ChartAmountText, ShortPastAThousandTrillion) {
  struct Case {
    double dollars;
    const char* text;
  } const cases[] = {
      {1234567.4, "1,234,567"},
      {999999999999999.0, "999,999,999,999,999"},
      {1e15, "1.00E+15"},
      {1.234e60, "1.23E+60"},
      {-5.5e20, "-5.50E+20"},
      {1e308 * 10, "inf"},
  };
  // 999999999999999 is still written in full, while 1e15 switches to three significant digits and
  // an exponent. The last row overflows to infinity before the call.
  for (const Case& c : cases) EXPECT_EQ(ChartAmountText(c.dollars), c.text) << c.dollars;
}

// An Int% of 900 typed by mistake: the net worth passes every scale.
TEST_F(ChartDrawTest, APlanPastEveryScaleKeepsItsTextsShortAndItsBarsInside) {
  for (int age = 60; age <= 100; ++age) {
    // Grows tenfold a year, from 1e11 at 60 to 1e51 at 100.
    state.B.Years[age].EndNW = std::pow(10.0, 11 + age - 60);
    // One tenth of the year's end, so 65 starts with 1e15, the first amount that is written short.
    state.B.Years[age].StartNW = std::pow(10.0, 10 + age - 60);
  }
  // 999 means the net worth never reaches 0, so the span is not shortened.
  state.B.ZeroYear = 999;
  state.B.Interest = 3e61;
  const ChartScene scene = Draw();
  EXPECT_NE(FindText(scene, "1.00E+15"), nullptr);  // at 65
  EXPECT_NE(FindText(scene, "Interest: $3.00E+61"), nullptr);
  for (const ChartText& t : ItemsOf<ChartText>(scene)) EXPECT_LE(t.text.size(), 30u) << t.text;
  const std::vector<ChartRect> bars = Bars(scene);
  ASSERT_FALSE(bars.empty());
  for (const ChartRect& bar : bars) {
    // With the automatic scale bars stop at the top of the plot area, unlike the fixed scale,
    // where they may run past it.
    EXPECT_GE(bar.top, kChartTop);
    EXPECT_LE(bar.bottom, 300);
  }
}

TEST_F(ChartDrawTest, Annotation) {
  // The annotation shows what the retirement year starts with, not its end, and drops the
  // fraction.
  state.B.Years[65].StartNW = 1234567.4;
  // Labels 6 wide a character: "NW@Retirement:  $" is 102, "Year@Zero NW:" 78.
  auto narrow = [](ChartFont font, std::string_view text) {
    return font == ChartFont::Label ? TextExtent{6 * static_cast<int>(text.size()), 13}
                                    : FakeMeasure(font, text);
  };
  ChartScene scene = DrawChart(ChartInputsOf(state), 800, 350, narrow);
  const ChartText* nw = FindText(scene, "1,234,567");
  ASSERT_NE(nw, nullptr);
  // The narrow label starts at 10 and ends at 112, so the amount keeps its usual place at 136.
  EXPECT_EQ(nw->x, 136);
  EXPECT_EQ(nw->y, 0);
  EXPECT_EQ(nw->colour, state.settings.cTitle);
  const ChartText* label = FindText(scene, "NW@Retirement:  $");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, 10);
  const ChartText* zero = FindText(scene, "85");
  ASSERT_NE(zero, nullptr);

  state.B.ZeroYear = 999;
  // Replaces the scene that `nw`, `label` and `zero` point into; they must not be used from here
  // on.
  scene = DrawChart(ChartInputsOf(state), 800, 350, narrow);
  // 999 lies beyond the last age of the table, so a text takes the place of the age.
  const ChartText* never = FindText(scene, "> 100");
  ASSERT_NE(never, nullptr);
  EXPECT_EQ(never->x, 128);
  EXPECT_EQ(never->y, 15);
  EXPECT_EQ(never->font, ChartFont::Label);

  state.settings.ShowAnnotation = 0;
  EXPECT_EQ(FindText(Draw(), "Year@Zero NW:"), nullptr);
}

TEST(AnnotationValueX, StaysAtItsPlaceUnlessTheLabelReachesPastIt) {
  struct Case {
    int place, labelWidth, gap, x;
  };
  // Labels start at 10, so the value goes to the larger of its place and 10 + width + gap: 10 +
  // 126 just meets 136, 10 + 129 moves it to 139, and 10 + 118 + 4 gives 132.
  const Case cases[] = {
      {136, 100, 0, 136},  // room to spare
      {136, 126, 0, 136},  // the label ends where the amount starts
      {136, 129, 0, 139},  // wider: the amount follows the "$"
      {128, 100, 4, 128},
      {128, 114, 4, 128},
      {128, 118, 4, 132},  // the age keeps a blank's room from the colon
  };
  for (const Case& c : cases)
    EXPECT_EQ(AnnotationValueX(c.place, c.labelWidth, c.gap), c.x)
        << c.place << " " << c.labelWidth << " " << c.gap;
}

TEST_F(ChartDrawTest, AnnotationValuesNeverOverlapAWideLabel) {
  state.B.Years[65].StartNW = 250000;
  state.B.ZeroYear = 85;
  // 8 a character: "NW@Retirement:  $" is 136 wide, so from 10 it ends at 146.
  const ChartScene scene = Draw();
  const ChartText* amount = FindText(scene, "250,000");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->x, 146);
  // "Year@Zero NW:" is 104, ending at 114, short of 128.
  const std::vector<ChartText> zeroRow = TextsAt(scene, 15);
  // The label and its value share the row at 15, the label drawn first.
  ASSERT_EQ(zeroRow.size(), 2u);
  EXPECT_EQ(zeroRow[1].text, "85");
  EXPECT_EQ(zeroRow[1].x, 128);
}

TEST(PlotLeft, MovesRightOnlyForALabelThatWouldNotFit) {
  struct Case {
    int widest, left;
  };
  // The axis needs the widest label plus 5 pixels on either side, and at least 75: a width of 65
  // just fits, 66 moves it by one pixel.
  const Case cases[] = {{0, 75}, {40, 75}, {65, 75}, {66, 76}, {91, 101}, {200, 210}};
  for (const Case& c : cases) EXPECT_EQ(PlotLeft(c.widest), c.left) << c.widest;
}

TEST_F(ChartDrawTest, TenDigitTopLabelMovesThePlotAreaRight) {
  // Net worth near 1.9 billion: tick value 400,000,000, top label
  // "2,000,000,000", 13 characters, 91 wide: the axis moves to 5 + 91 + 5.
  for (int age = 60; age <= 100; ++age) state.B.Years[age].EndNW *= 2000;
  state.B.CurrentNW *= 2000;
  const ChartScene scene = Draw();
  constexpr int kLeft = 101;
  for (const char* text : {"400,000,000", "2,000,000,000"}) {
    const ChartText* label = FindText(scene, text);
    ASSERT_NE(label, nullptr) << text;
    EXPECT_GE(label->x, 0) << text;
    // The 91 pixels of the longest label thus run from 5 to 96.
    EXPECT_EQ(label->x + FakeMeasure(ChartFont::AxisNumber, text).width, kLeft - 5) << text;
  }
  for (const ChartText& t : ItemsOf<ChartText>(scene)) EXPECT_GE(t.x, 0) << t.text;

  const std::vector<ChartRect> rects = ItemsOf<ChartRect>(scene);
  ASSERT_FALSE(rects.empty());
  EXPECT_EQ(rects[0].left, kLeft);
  // The right edge stays where it was, so the plot area shrinks from 675 to 649 pixels.
  EXPECT_EQ(rects[0].right, 750);
  const std::vector<ChartLine> lines = ItemsOf<ChartLine>(scene);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].x1, kLeft);
  EXPECT_EQ(lines[1].x1, kLeft);

  // Bars, age labels, tick marks, title and pie all follow the axis.
  const std::vector<ChartRect> bars = Bars(scene);
  ASSERT_EQ(bars.size(), 26u);
  EXPECT_EQ(bars[0].left, kLeft);
  // The expected places come from the chart's own spacing functions with the moved axis, so this
  // checks that the drawing passes the same left edge on, not how wide a bar should be. 14 is the
  // width of "99".
  const ChartSpacing spacing = HorizontalSpacing(800, 14, ChartSpan{60, 85}, kLeft);
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const BarEdges e = BarOf(spacing, ChartSpan{60, 85}, 60 + static_cast<int>(i));
    EXPECT_EQ(bars[i].left, e.left) << i;
    EXPECT_EQ(bars[i].right, e.right) << i;
  }
  const std::vector<ChartText> ages = TextsAt(scene, 310);
  ASSERT_GE(ages.size(), 2u);
  EXPECT_EQ(ages[1].x, LabelLeft(spacing, 0));
  int marks = 0;
  for (const ChartText& t : ItemsOf<ChartText>(scene))
    if (t.text == "-") marks += t.x == kLeft - 2;
  EXPECT_EQ(marks, 5);
  // The integer division cuts 249.5 to 249, which gives the 350 that the chart gets from 350.5.
  EXPECT_EQ(FindText(scene, "Basic Financial Plan")->x, (800 - 200 - kLeft) / 2 + kLeft);
  const std::vector<ChartPie> pies = ItemsOf<ChartPie>(scene);
  ASSERT_EQ(pies.size(), 2u);
  // The pie moves by as much as the axis, 101 - 75 = 26 pixels, and its texts move with it.
  EXPECT_EQ(pies[0].left, 85 + kLeft - 75);
  EXPECT_EQ(pies[0].right, 145 + kLeft - 75);
  EXPECT_EQ(FindText(scene, "Principal: $600,000")->x, 145 + kLeft - 75);
}

TEST_F(ChartDrawTest, PieSharesAndTexts) {
  state.settings.cTitle = RGB(1, 2, 3);
  ChartScene scene = Draw();
  std::vector<ChartPie> pies = ItemsOf<ChartPie>(scene);
  ASSERT_EQ(pies.size(), 2u);
  // The share is taken of 6.28, not of a full 2 pi: three quarters give 4.71.
  const double a = 600000 * 6.28 / 800000;
  EXPECT_EQ(pies[0].fill, kRed);
  EXPECT_DOUBLE_EQ(pies[0].startAngle, a);
  // The interest slice starts where the principal ends and runs to the true 2 pi, so the shortened
  // circle leaves no gap.
  EXPECT_NEAR(pies[0].startAngle + pies[0].spanAngle, 2 * std::numbers::pi, 1e-12);
  EXPECT_EQ(pies[0].penWidth, 1);
  // The principal comes second, from angle 0, so its thicker white outline lies over the interest
  // slice.
  EXPECT_EQ(pies[1].fill, kBlue);
  EXPECT_EQ(pies[1].outline, kWhite);
  EXPECT_EQ(pies[1].startAngle, 0);
  EXPECT_DOUBLE_EQ(pies[1].spanAngle, a);
  EXPECT_EQ(pies[1].penWidth, 2);
  EXPECT_EQ(pies[1].left, 85);
  EXPECT_EQ(pies[1].bottom, 110);
  const ChartText* principal = FindText(scene, "Principal: $600,000");
  ASSERT_NE(principal, nullptr);
  EXPECT_EQ(principal->colour, RGB(1, 2, 3));
  EXPECT_NE(FindText(scene, "Interest: $200,000"), nullptr);

  // Without the annotation the pie texts keep the axis-label colour.
  state.settings.ShowAnnotation = 0;
  state.settings.cAxisLabels = RGB(9, 9, 9);
  // The temporary scene lives until the end of this statement, which is as long as the pointer is
  // needed.
  EXPECT_EQ(FindText(Draw(), "Interest: $200,000")->colour, RGB(9, 9, 9));
}

TEST_F(ChartDrawTest, NoPieWhenItCannotBeDrawn) {
  struct Case {
    const char* name;
    int showPie, useFixed;
    double principal, interest;
  };
  // Each row has one reason for leaving the pie out. In "shares cancel" both amounts are there,
  // but their sum of 0 cannot be divided by.
  const Case cases[] = {
      {"ShowPie off", 0, 0, 1, 1},
      {"fixed net worth", 1, 1, 1, 1},
      {"nothing to share", 1, 0, 0, 0},
      {"shares cancel", 1, 0, 5, -5},
      {"not finite", 1, 0, std::numeric_limits<double>::infinity(), 1},
      {"not a number", 1, 0, std::numeric_limits<double>::quiet_NaN(), 1},
  };
  for (const Case& c : cases) {
    state.settings.ShowPie = c.showPie;
    state.B.UseFixedNW = c.useFixed;
    state.B.Principal = c.principal;
    state.B.Interest = c.interest;
    const ChartScene scene = Draw();
    EXPECT_TRUE(ItemsOf<ChartPie>(scene).empty()) << c.name;
    // The pie's texts must go with it; the rows with an interest of 1 are the ones that can show
    // this.
    EXPECT_EQ(FindText(scene, "Interest: $1"), nullptr) << c.name;
  }
}

TEST_F(ChartDrawTest, AdvancedChartReadsItsOwnRecord) {
  state.settings.BasicCalc = 0;
  AdvancedPlanRecord& A = state.A;
  A.AgeNow = 40;
  A.RetAge = 60;
  A.Principal = 1;
  // A share of 0 still gives its slice, so two pies are expected below.
  A.Interest = 0;
  for (int age = 40; age <= 100; ++age) A.Years[age].EndNW = age < 50 ? 100000.0 : 0.0;
  // A fixed net worth in the Basic Plan does not hide the Advanced pie.
  state.B.UseFixedNW = 1;
  const ChartScene scene = Draw();
  EXPECT_EQ(ItemsOf<ChartPie>(scene).size(), 2u);
  // Ends at 50, before retirement.
  const std::vector<ChartRect> bars = Bars(scene);
  // 40 to 50 inclusive; the year that reaches 0 is part of the span.
  ASSERT_EQ(bars.size(), 11u);
  EXPECT_EQ(bars.back().fill, state.settings.cPreBars);
  EXPECT_NE(FindText(scene, "100,000"), nullptr);
}

TEST_F(ChartDrawTest, EmptySpanDrawsNoBarsAndNoAgeLabels) {
  state.settings.GraphContent = 1;
  // This content covers the years before retirement, of which none are left when both ages are
  // equal.
  state.B.RetAge = state.B.AgeNow;
  const ChartScene scene = Draw();
  EXPECT_TRUE(Bars(scene).empty());
  const std::vector<ChartText> row = TextsAt(scene, 310);
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0].text, "Age:");
}

TEST_F(ChartDrawTest, NarrowChartStillDrawsEveryAge) {
  state.settings.AutoLast = 0;
  state.B.AgeNow = 0;
  // At 120 wide the right edge, 120 - 50 = 70, falls left of the axis at 75, so there is no width
  // to share among the 101 ages.
  const ChartScene scene = Draw(120, 200);
  EXPECT_EQ(Bars(scene).size(), 101u);
  const std::vector<ChartText> ages = TextsAt(scene, 160);
  ASSERT_GE(ages.size(), 3u);
  // Starts at 2 because index 0 is the caption. Each label must begin no earlier than the one
  // before it ends.
  for (std::size_t i = 2; i < ages.size(); ++i)
    EXPECT_GE(ages[i].x - ages[i - 1].x, FakeMeasure(ChartFont::AxisNumber, ages[i - 1].text).width);
}

TEST_F(ChartDrawTest, OddRecordsAndSettingsStayInsideTheTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int graphContent, autoLast, lastYear, ageNow, retAge;
    double endNW;
  };
  // The table ends at 100. These rows put ages and the last year outside it on both sides, and the
  // smallest int also tests differences of ages that could overflow.
  const Case cases[] = {
      {2, 0, 1000, 30, 65, 1e300},  {2, 0, -5, 30, 65, -1e300},
      {3, 1, 150, 30, 200, nan},    {1, 0, 100, -50, 1000, 5},
      {3, 0, 100, 1000, -1000, 0},  {2, 1, 100, std::numeric_limits<int32_t>::min(), 65, 1},
      {1, 1, 100, 30, std::numeric_limits<int32_t>::min(), 1},
  };
  for (const Case& c : cases) {
    state.settings.GraphContent = c.graphContent;
    state.settings.AutoLast = c.autoLast;
    state.settings.LastYear = c.lastYear;
    state.B.AgeNow = c.ageNow;
    state.B.RetAge = c.retAge;
    state.B.ZeroYear = std::numeric_limits<int32_t>::min();
    for (int age = 0; age <= 100; ++age) state.B.Years[age].EndNW = c.endNW;
    // The same ages go through both records; the odd net worths are set in the Basic one alone.
    for (int calc : {0, 1}) {
      state.settings.BasicCalc = calc;
      state.A.AgeNow = c.ageNow;
      state.A.RetAge = c.retAge;
      const ChartScene scene = Draw(300, 120);
      const std::vector<ChartRect> bars = Bars(scene);
      // One bar for each age from 0 to 100 is the most a span inside the table can give.
      EXPECT_LE(bars.size(), 101u);
      for (const ChartRect& b : bars) {
        EXPECT_LE(b.top, b.bottom);
        // Bars may leave the chart, but by no more than its height of 120 and one pixel: -121
        // above and 241 below. This also holds for 1e300 and NaN.
        EXPECT_GE(b.top, -121);
        EXPECT_LE(b.bottom, 241);
      }
    }
  }
}

}  // namespace
}  // namespace fundscape
