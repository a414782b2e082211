// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/chart_commands.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "../../ui/qt/rebuild_window_fixture.h"
#include "chart/qt/chart_widget.h"
#include "ui/command_ids.h"

namespace fundscape {
namespace {

// Sends chart commands to the real window and reads what they leave behind: the message box, the
// status line, the sound asked for and the clipboard. The scripted dialogs record each box, so its
// text can be compared after DlgProc returns.
class ChartCommandsTest : public testing::WindowFixture {
 protected:
  bool EndsWith(const std::string& text, const std::string& tail) {
    // The size is compared first, because a text shorter than the tail would make the subtraction
    // wrap round and compare throw.
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
  }
};

TEST_F(ChartCommandsTest, SummaryOfAFreshUnchangedPlan) {
  window->DlgProc(cmd::kSummary);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  const ScriptedDialogs::Message& box = dialogs.messages.back();
  EXPECT_EQ(box.title, "Basic Plan Inputs");
  EXPECT_EQ(box.style, 8256);
  // Searching backwards from position 0 can match only at the very start, so this tests how the
  // text begins.
  EXPECT_EQ(box.text.rfind("Basic Plan Information\r\n-----------------\r\nAge Now:  30\r\n", 0), 0u)
      << box.text;
  EXPECT_TRUE(EndsWith(box.text, "\r\n\r\nFileChanged: No\r\ntempB <> B:  0\r\ntempA <> A:  0"))
      << box.text;

  // The same command now describes the advanced plan, whose text gives the changed state as a
  // number instead of Yes or No.
  state->settings.BasicCalc = 0;
  window->DlgProc(cmd::kSummary);
  EXPECT_EQ(dialogs.messages.back().text,
            "Advanced Plan Information\r\n-----------------\r\n\r\nFileChanged:  0\r\n"
            "tempD <> D:  0\r\ntempA <> A:  0");
}

TEST_F(ChartCommandsTest, SummaryTakesInATypedValueFirst) {
  Type(panel::kPreSavings, "800");  // typed, never confirmed
  window->DlgProc(cmd::kSummary);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages.back().text.find("Pre Savings:  800\r\n"), std::string::npos)
      << dialogs.messages.back().text;
  EXPECT_NE(dialogs.messages.back().text.find("FileChanged: Yes"), std::string::npos);
}

TEST_F(ChartCommandsTest, CopyAndPrintReportTheirStatus) {
  QStringList played;
  window->playWave = [&](const QString& name) { played << name; };
  // Emptied first, so an image found afterwards must come from the copy command.
  QGuiApplication::clipboard()->clear();
  window->DlgProc(cmd::kCopyChart);
  EXPECT_EQ(window->StatusText(), "  Chart copied to clipboard ...");
  EXPECT_EQ(played, QStringList{"xcamera"});
  const QSize surface = window->graphic()->chartSize();
  ASSERT_FALSE(surface.isEmpty());
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), surface);

  window->DlgProc(cmd::kPrint);  // the scripted print dialog is cancelled
  EXPECT_EQ(dialogs.printRequests, 1);
  EXPECT_EQ(window->StatusText(), "  Chart printed ...");
}

}  // namespace
}  // namespace fundscape
