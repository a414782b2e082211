// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/end_signals.h"

#include <QMessageBox>
#include <QTimer>
#include <csignal>

#include "model/version.h"
#include "rebuild_window_fixture.h"
#include "storage/plan_file.h"
#include "app/recovery_file.h"
#include "storage/settings_file.h"

namespace fundscape::testing {
namespace {

class EndBySignal : public WindowFixture {
 protected:
  // Ends the window with `number` as the desktop or a terminal would; false
  // when the window is still open after the deadline.
  bool Signal(int number) {
    EndSignals ends;
    QObject::connect(&ends, &EndSignals::Ended, window.get(), &MainWindow::EndWithoutUser);
    std::raise(number);
    return QTest::qWaitFor([&] { return !window->isVisible(); }, 5000);
  }
};

TEST_F(EndBySignal, EachSignalEndsLikeACloseAndKeepsTheUnsavedPlan) {
  const std::string named = (folder / "plans" / "mine.pln").string();
  for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(number);
    Stop();
    std::filesystem::remove(paths.settingsFile);
    for (const auto& entry : RecoveryEntries(paths)) std::filesystem::remove(entry);
    Start();
    dialogs.messages.clear();
    state->CFN = named;
    window->SelectTab(2);
    Type(panel::kPreSavings, "800");  // typed, never confirmed
    ASSERT_TRUE(Signal(number));
    EXPECT_TRUE(dialogs.messages.empty()) << "nobody is there to answer";

    AppState written;
    Settings("get", written, paths.settingsFile);
    EXPECT_EQ(written.settings.LastTAB, 2);
    EXPECT_EQ(written.CFN, named);
    auto B = std::make_unique<BasicPlanRecord>();
    auto A = std::make_unique<AdvancedPlanRecord>();
    const auto entries = RecoveryEntries(paths);
    ASSERT_EQ(entries.size(), 1u);
    PlanExtension ext;
    std::string kept;
    ASSERT_EQ(ReadRecoveryEntry(entries[0], *B, *A, ext, kept), RecoveryRead::Ok);
    EXPECT_EQ(kept, named);
    EXPECT_EQ(Value(B->PreSavings), 800);
    EXPECT_EQ(Value(B->ChangedFlag), 1);
    EXPECT_FALSE(std::filesystem::exists(paths.sessionFile));
  }

  // The next start offers it; Yes brings it back, changed, under its name.
  Stop();
  dialogs.messages.clear();
  dialogs.msgBoxAnswers = {mb::kIdYes};
  Start();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, kRecoveryQuestion);
  EXPECT_EQ(Panel().Text(panel::kPreSavings), "800");
  EXPECT_EQ(window->windowTitle().toStdString(), std::string("Fundscape  v") + kVersionText + "    " + named);
  EXPECT_EQ(window->StatusText(), kRecoveredStatus);
  EXPECT_TRUE(RecoveryEntries(paths).empty());
  // Closing asks about the recovered plan as about any unsaved one.
  dialogs.messages.clear();
  dialogs.msgBoxAnswers = {mb::kIdCancel};
  EXPECT_FALSE(Close());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "The file has been changed. Save the changes?");
}

TEST_F(EndBySignal, WithSessionsOnTheSessionKeepsThePlan) {
  state->settings.AutoSaveSession = 1;
  Type(panel::kPreSavings, "700");
  ASSERT_TRUE(Signal(SIGTERM));
  auto B = std::make_unique<BasicPlanRecord>();
  auto A = std::make_unique<AdvancedPlanRecord>();
  ASSERT_EQ(ReadPlanFile(paths.sessionFile, *B, *A), PlanReadResult::Ok);
  EXPECT_EQ(Value(B->PreSavings), 700);
  EXPECT_EQ(Value(B->ChangedFlag), 1);
  EXPECT_TRUE(RecoveryEntries(paths).empty());
  AppState written;
  Settings("get", written, paths.settingsFile);
  EXPECT_EQ(written.settings.AutoSaveSession, 1);
}

// A question open when the end comes is turned down, the window ends after it.
TEST_F(EndBySignal, AQuestionOpenAtTheEndIsTurnedDown) {
  EndSignals ends;
  QObject::connect(&ends, &EndSignals::Ended, window.get(), &MainWindow::EndWithoutUser);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Save Changes"), QStringLiteral("Save?"),
                  QMessageBox::Yes | QMessageBox::No, window.get());
  bool guardFired = false;
  QTimer::singleShot(100, &box, [] { std::raise(SIGTERM); });
  // The test's own deadline: a box the end left open fails the test, never hangs it.
  QTimer::singleShot(5000, &box, [&] {
    guardFired = true;
    box.done(QMessageBox::Yes);
  });
  box.exec();
  EXPECT_FALSE(guardFired);
  EXPECT_EQ(box.clickedButton(), nullptr);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
  EXPECT_TRUE(std::filesystem::exists(paths.settingsFile));
}

}  // namespace
}  // namespace fundscape::testing
