// SPDX-License-Identifier: GPL-3.0-or-later
// "Success Rate Settings": its boxes, its rules, Restore Defaults, OK and Cancel.
#include "success/qt/success_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fundscape {
namespace {

// Drives the settings dialog through its widgets: fill the boxes, accept, restore the defaults or
// reject, then read settings(). The context hands in the data hints and the check of the returns
// file as functions, so the test decides their answers. Values pass from the boxes to settings()
// on an accept that finds no problem; a refusal leaves the dialog open and gives its reason both
// in the problem label and as the box's accessible description. The chosen method decides which
// boxes are enabled.
TEST(SuccessDialog, RefusesWhatItCannotUseRestoresDefaultsAndCancelKeepsTheSettings) {
  SuccessSettings start;
  start.Show = 1;
  start.paths = 5000;
  start.method = SuccessMethod::Lognormal;
  SuccessDialogContext context;
  context.builtInSource = "Built-in: test data";
  context.dataVolatility = [](double, const std::string&) { return std::optional<double>(11.84); };
  context.dataInflation = [](double, const std::string&) {
    return std::optional<std::string>("from the data: \u00B13.9%, lag-1 0.65, with returns -0.02");
  };
  // A returned text is the reason for refusing the file; nullopt means it can be used.
  context.checkReturnsFile = [](const std::string& f) -> std::optional<std::string> {
    return f == "bad.csv" ? std::optional<std::string>("Returns file: it cannot be used (line 3: no).") : std::nullopt;
  };
  SuccessDialog dialog(start, context);
  dialog.show();

  // Every box has its label tied to it, for the keyboard and the screen reader.
  auto* form = dialog.findChild<QFormLayout*>();
  ASSERT_NE(form, nullptr);
  // The plan's own values are not here: they are the plan's ("Plan Assumptions").
  for (SuccessField f : {SuccessField::Stocks, SuccessField::StocksInRetirement, SuccessField::SuccessAge,
                         SuccessField::Floor, SuccessField::Target})
    EXPECT_EQ(dialog.box(f), nullptr) << static_cast<int>(f);
  for (SuccessField f : {SuccessField::Volatility, SuccessField::Paths, SuccessField::ReturnsFile}) {
    QLineEdit* box = dialog.box(f);
    bool tied = false;
    // The tie is held by the label, not by the box, so all labels are searched for one whose buddy
    // is this box.
    for (QLabel* label : dialog.findChildren<QLabel*>()) tied = tied || label->buddy() == box;
    EXPECT_TRUE(tied) << static_cast<int>(f);
  }
  // The context's 11.84 is shown with one decimal.
  EXPECT_EQ(dialog.box(SuccessField::Volatility)->placeholderText(), QStringLiteral("11.8 from the data"));
  EXPECT_TRUE(dialog.inflationHint()->text().startsWith(QStringLiteral("from the data: ")));
  EXPECT_TRUE(dialog.inflationHint()->isEnabled());

  dialog.box(SuccessField::Paths)->setText(QStringLiteral("-5"));
  dialog.accept();
  // An accepted dialog would have closed, so being visible is the sign of the refusal.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_FALSE(dialog.problem()->isHidden());
  EXPECT_TRUE(dialog.problem()->text().startsWith(QStringLiteral("Paths:")));
  // Nothing may be stored before all boxes are checked; settings() still holds the 5000 paths it
  // was opened with.
  EXPECT_EQ(dialog.settings(), start);
  // The reason is the refused box's own, where a screen reader is: the focus.
  const auto description = [](QWidget* w) {
    // Qt may have no accessible interface for a widget; the empty text then fails the comparison
    // instead of crashing the test.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a != nullptr ? a->text(QAccessible::Description) : QString();
  };
  EXPECT_EQ(description(dialog.box(SuccessField::Paths)), dialog.problem()->text());

  // Paths is mended and the returns file made unusable in one step, so the reason must leave the
  // first box and move to the second. The comma in 20,000 is accepted.
  dialog.box(SuccessField::Paths)->setText(QStringLiteral("20,000"));
  dialog.box(SuccessField::ReturnsFile)->setText(QStringLiteral("bad.csv"));
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(dialog.problem()->text().contains(QStringLiteral("line 3")));
  EXPECT_TRUE(description(dialog.box(SuccessField::Paths)).isEmpty());  // accepted now
  EXPECT_EQ(description(dialog.box(SuccessField::ReturnsFile)), dialog.problem()->text());

  // Historical counts every window: no paths to choose.
  dialog.restoreDefaults()->click();
  // The dialog was opened with 5000 paths and Lognormal, so 10,000 and index 0 can only come from
  // the button.
  EXPECT_EQ(dialog.box(SuccessField::Paths)->text(), QStringLiteral("10,000"));
  EXPECT_EQ(dialog.method()->currentIndex(), 0);
  EXPECT_FALSE(dialog.box(SuccessField::Paths)->isEnabled());
  EXPECT_FALSE(dialog.box(SuccessField::Volatility)->isEnabled());
  EXPECT_TRUE(dialog.box(SuccessField::ReturnsFile)->text().isEmpty());
  // The refusal of the returns file was still showing; restoring the defaults must clear the label
  // and the box's description as well.
  EXPECT_TRUE(dialog.problem()->isHidden());
  EXPECT_TRUE(dialog.box(SuccessField::ReturnsFile)->accessibleDescription().isEmpty())
      << description(dialog.box(SuccessField::ReturnsFile)).toStdString();

  dialog.reject();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The defaults were only in the boxes. Cancel must leave the settings the dialog was opened
  // with, not the restored ones.
  EXPECT_EQ(dialog.settings(), start);
}

TEST(SuccessDialog, OkTakesTheBoxes) {
  SuccessSettings start;
  start.stocks = 70;  // kept for plans of old, not shown
  start.successAge = 92;
  SuccessDialog dialog(start, SuccessDialogContext{});
  dialog.show();
  // Index 2 is Lognormal, as the check below confirms. It is chosen first because the volatility
  // box is disabled under Historical.
  dialog.method()->setCurrentIndex(2);
  dialog.box(SuccessField::Volatility)->setText(QStringLiteral("15"));
  dialog.solve()->setChecked(true);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.settings().method, SuccessMethod::Lognormal);
  // These two have no box here, so accept() must carry them over from the settings it was given
  // instead of starting from the defaults.
  EXPECT_EQ(dialog.settings().stocks, 70);
  EXPECT_EQ(dialog.settings().successAge, 92);
  EXPECT_EQ(dialog.settings().volatility, 15);
  EXPECT_EQ(dialog.settings().solve, 1);
}

TEST(SuccessDialog, OkAcceptsEachMaximum) {
  SuccessDialog dialog(SuccessSettings{}, SuccessDialogContext{});
  dialog.show();
  dialog.method()->setCurrentIndex(2);
  dialog.box(SuccessField::Volatility)->setText(QStringLiteral("100"));
  // The limits themselves are allowed: 100 and 1,000,000 must pass, and the commas do not count as
  // part of the number.
  dialog.box(SuccessField::Paths)->setText(QStringLiteral("1,000,000"));
  dialog.accept();
  // On a failure the dialog's own reason is printed, which names the box it refused.
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << dialog.problem()->text().toStdString();
  const SuccessSettings& s = dialog.settings();
  EXPECT_EQ(s.volatility, 100);
  EXPECT_EQ(s.paths, 1000000);
  // The stock shares, success age, floor and target are the plan's: see the Plan Assumptions dialog.
}

}  // namespace
}  // namespace fundscape
