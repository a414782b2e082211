// SPDX-License-Identifier: GPL-3.0-or-later
// The online update through the main window, its dialogs scripted.
#include "app/qt/update_controller.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <sstream>

#include "../../ui/qt/main_window_fixture.h"
#include "../../update/update_fixture.h"
#include "ui/command_ids.h"
#include "ui/qt/toolbar_button.h"

namespace fundscape {
namespace {

namespace fs = std::filesystem;
using testing::FakeUpdateServer;
using testing::MarkerScript;
using testing::TestKeys;

// A file that is missing or can't be opened gives an empty string instead of an error. The wait
// for the marker file relies on this, since it calls ReadAll before the file need exist.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class UpdateControllerTest : public MainWindowTest {
 protected:
  void StartWithUpdate() {
    program = fs::path(dir.path().toStdString()) / "FundScape";
    // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
    // closed before its mode is set. Octal 0755 makes it executable.
    std::ofstream(program) << MarkerScript("old");
    fs::permissions(program, fs::perms(0755));
    UpdateConfig config;
    config.server = {"127.0.0.1", server.port()};
    config.executable = program;
    config.releaseKey = keys.key;
    config.timeoutMs = 5000;
    Start([&](MainWindow& w) {
      update = &InstallUpdateFeature(w, config);
      update->beep = [this] { ++beeps; };
    });
  }

  // Declared before the server, because members are initialised in declaration order and the
  // server is built from these keys.
  TestKeys keys;
  FakeUpdateServer server{keys};
  fs::path program;
  UpdateController* update = nullptr;
  int beeps = 0;
};

TEST_F(UpdateControllerTest, TheDownloadShowsProgressAndTheRestartInstallsIt) {
  StartWithUpdate();
  // Holds the download for 300 ms, so the 150 ms timer below fires about halfway through it and
  // well inside the 5000 ms timeout.
  server.Change([](auto& a) { a.getDelayMs = 300; });
  dialogs.msgBoxAnswers = {mb::kIdOk, mb::kIdOk};
  allowClose = false;  // the close rules are not asked
  window->move(300, 150);

  // Seen while the download waits: the event loop runs, the progress window is up.
  bool sawProgress = false;
  // Queued before the command is sent, because DlgProc returns only when the whole update dialogue
  // is over. A failed ASSERT leaves only this lambda, so sawProgress stays false and the check
  // after DlgProc fails too.
  QTimer::singleShot(150, window.get(), [&] {
    ProgressWindow* progress = update->progressWindow();
    ASSERT_NE(progress, nullptr);
    sawProgress = progress->isVisible();
    EXPECT_EQ(progress->size(), QSize(170, 90));
    // Centred on the window's client area: in a window 800 wide, the left edge is (800 - 170) / 2
    // = 315 from the client's left.
    EXPECT_EQ(progress->pos(), window->mapToGlobal(QPoint((window->width() - 170) / 2, (window->height() - 90) / 2)));
    auto* label = progress->findChild<QLabel*>(QStringLiteral("c7000"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("\nDownloading ... please wait !"));
    auto* bar = progress->findChild<QProgressBar*>(QStringLiteral("c7001"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), QRect(10, 50, 150, 20));
    EXPECT_EQ(bar->maximum(), 100);
    // A click meanwhile is dropped, not kept for later.
    QTest::mouseClick(window->button(cmd::kHelp), Qt::LeftButton);
  });
  window->DlgProc(cmd::kOnlineUpdate);

  EXPECT_TRUE(sawProgress);
  EXPECT_EQ(update->progressWindow(), nullptr);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, "Update available. Download and install?");
  EXPECT_EQ(dialogs.messages[1].text, "Download complete. Install and restart?");
  const QRect frame = window->frameGeometry();
  // Unlike the progress window, the message box is centred on the outer frame, title bar included,
  // as a box of 300 by 200. One pixel of difference is allowed.
  const int x = frame.x() + (frame.width() - 300) / 2;
  ASSERT_EQ(dialogs.msgBoxCorners.size(), 2u);
  EXPECT_NEAR(dialogs.msgBoxCorners[1].x, x, 1);
  EXPECT_NEAR(dialogs.msgBoxCorners[1].y, frame.y() + (frame.height() - 200) / 2, 1);
  EXPECT_TRUE(dialogs.urls.empty());  // the click on "Help" came to nothing

  // Step 15: the window ended without its close rules, the settings written.
  EXPECT_TRUE(update->restartFlag());
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(systemCommands.empty());
  EXPECT_TRUE(fs::exists(paths.settingsFile));

  window->RunExitSteps();
  EXPECT_EQ(ReadAll(program), server.signedBody());
  EXPECT_EQ(ReadAll(program.string() + ".old"), MarkerScript("old"));
  const fs::path marker = program.string() + ".marker";
  // The marker is polled because the restarted program is a process of its own and may write it
  // after RunExitSteps has returned.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ReadAll(marker) == "new\n"; }, 5000));
  EXPECT_EQ(beeps, 0);
}

TEST_F(UpdateControllerTest, NoRestartUnlessTheUserAgreed) {
  StartWithUpdate();
  // OK to the download, Cancel to the installation: the signed file stays beside the program as
  // ".new", and the exit steps leave the program itself as it was.
  dialogs.msgBoxAnswers = {mb::kIdOk, mb::kIdCancel};
  window->DlgProc(cmd::kOnlineUpdate);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(update->restartFlag());
  window->close();
  window->RunExitSteps();
  EXPECT_EQ(ReadAll(program), MarkerScript("old"));
  EXPECT_EQ(ReadAll(program.string() + ".new"), server.signedBody());
}

}  // namespace
}  // namespace fundscape
