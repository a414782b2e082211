// SPDX-License-Identifier: GPL-3.0-or-later
// The whole "Online Update" command against a local server.
#include "update/check_for_update.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "../storage/temp_folder.h"
#include "../platform/scripted_dialogs.h"
#include "update_fixture.h"

namespace fundscape {
namespace {

namespace fs = std::filesystem;
using testing::FakeUpdateServer;
using testing::HttpAnswer;
using testing::ReadFileText;
using testing::TempFolder;
using testing::TestKeys;
using testing::WriteFileText;

// Drives CheckForUpdate from end to end over the loopback address with a scripted user. The
// fixture points an UpdateConfig at a FakeUpdateServer and at an executable in a temporary folder,
// and hands over RecordingHost as the surrounding program. A test first sets the server's answers
// and the queued box answers, then calls Run, then reads back the boxes shown, the host's events
// and the requests received. An accepted update makes three network waits in order: the version,
// the size by HEAD and the download by GET. Hook numbers and request counts rely on that order.
class RecordingHost : public UpdateHost {
 public:
  ScriptedDialogs scripted;
  std::vector<std::string> events;
  std::vector<int> percents;
  std::function<void(int)> beforeWait;  // hears the number of the wait about to run
  // Advances only while beforeWait is set, so the numbering starts with the first run that has a
  // hook, not with the first run of the test.
  int waits = 0;

  Dialogs& dialogs() override { return scripted; }
  // Fixes the corner expected of the boxes: a 300 by 200 box centred here lies at x = 200 + (800 -
  // 300) / 2 = 450 and y = 100 + (600 - 200) / 2 = 300.
  ScreenRect WindowRect() override { return {200, 100, 800, 600}; }
  void ShowProgress() override { events.push_back("show progress"); }
  void SetProgress(int percent) override { percents.push_back(percent); }
  void CloseProgress() override { events.push_back("close progress"); }
  void Beep() override { events.push_back("beep"); }
  // Runs the hook and then the wait on the calling thread, so a hook can change the server or look
  // at the disk at a known point between two requests.
  void RunNetworkWait(const std::function<void()>& wait) override {
    if (beforeWait) beforeWait(++waits);
    wait();
  }
  // Only noted, so the test process goes on after an accepted restart.
  void EndForRestart() override { events.push_back("restart"); }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : scripted.messages) texts.push_back(m.text);
    return texts;
  }
};

class UpdateFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFileText(executable, "old version");
    config.server = {"127.0.0.1", server.port()};
    config.executable = executable;
    config.releaseKey = keys.key;
    config.timeoutMs = 5000;
    // Keeps a copy of the answers the server starts with. Reset puts them back, otherwise one
    // case's change would leak into the next.
    server.Change([&](const auto& a) { defaults = a; });
  }

  // Back to a well-behaved server and a fresh host, between cases of a table.
  void Reset() {
    server.Change([&](auto& a) { a = defaults; });
    host.scripted = ScriptedDialogs();
    host.events.clear();
    host.percents.clear();
    host.beforeWait = nullptr;
    // With an error_code, remove does not throw, and a download that is not there is no error.
    std::error_code ec;
    fs::remove(download, ec);
  }

  void Run() { CheckForUpdate("3.06", config, host); }

  // Built on first use and then shared, so the tests of one process use the same key pair. Being
  // static, it can also be called from a lambda that captures nothing.
  static const TestKeys& Keys() {
    static const TestKeys shared;
    return shared;
  }

  // Members are built in the order declared: the keys must come before the server that takes them,
  // and the folder before the two paths inside it.
  const TestKeys& keys = Keys();
  TempFolder dir;
  fs::path executable = dir / "fundscape";
  fs::path download = dir / "fundscape.new";
  FakeUpdateServer server{keys};
  FakeUpdateServer::Answers defaults;
  UpdateConfig config;
  RecordingHost host;
};

using Texts = std::vector<std::string>;

// Versions compare as decimal numbers: 3.1 is newer than 3.06, although comparing part by part
// would put 1 below 6. A trailing CRLF is ignored, and text that is no number counts as no
// information.
TEST_F(UpdateFlowTest, TheServersVersionDecidesWhetherToOffer) {
  const struct {
    const char* body;
    const char* text;
    int style;
  } cases[] = {
      {"3.06", "You have the latest update!", 8256},
      {"3.05\r\n", "You have the latest update!", 8256},
      {"3.07", "Update available. Download and install?", 8225},
      {"3.1", "Update available. Download and install?", 8225},
      {"3.10\r\n", "Update available. Download and install?", 8225},
      {"", "Update information not available!", 8240},
      {"latest", "Update information not available!", 8240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    Reset();
    server.Change([&](auto& a) { a.version = HttpAnswer("200 OK", {}, c.body); });
    Run();
    // One box per run, for offered versions too: no answer is queued here, and the run ends at the
    // question.
    EXPECT_EQ(host.Texts(), Texts{c.text});
    // Every box: the update's caption, centred as a 300 by 200 box over the window.
    const ScriptedDialogs::Message& m = host.scripted.messages.back();
    EXPECT_EQ(m.style, c.style);
    EXPECT_EQ(m.title, "Online Update");
    ASSERT_EQ(host.scripted.msgBoxCorners.size(), 1u);
    EXPECT_EQ(host.scripted.msgBoxCorners[0].x, 450);
    EXPECT_EQ(host.scripted.msgBoxCorners[0].y, 300);
  }
  // Compared byte for byte, with the doubled spaces and the extra CRLF after the blank line.
  EXPECT_EQ(server.requests().front(),
            "GET  http://127.0.0.1:" + std::to_string(server.port()) + "/files/fundscape.ver  HTTP/1.0\r\n\r\n\r\n");
}

TEST_F(UpdateFlowTest, AnUnreachableServerGivesNoUpdateInformation) {
  // The port comes from a server that is destroyed when the lambda returns, so nothing listens
  // there any more when Run connects.
  config.server.port = [] {
    FakeUpdateServer gone{Keys()};
    return gone.port();
  }();
  Run();
  EXPECT_EQ(host.Texts(), Texts{"Update information not available!"});
}

TEST_F(UpdateFlowTest, AnAcceptedDownloadIsWrittenAndTheRestartAsked) {
  // With a file already in place, the comparison with signedBody below also shows that its old
  // bytes are replaced and not added to.
  WriteFileText(download, "stale download");
  host.scripted.msgBoxAnswers = {mb::kIdOk, mb::kIdOk};
  Run();
  EXPECT_EQ(host.Texts(), (Texts{"Update available. Download and install?", "Download complete. Install and restart?"}));
  EXPECT_EQ(host.scripted.messages.back().style, 8241);
  EXPECT_EQ(ReadFileText(download), server.signedBody());
  EXPECT_EQ(host.events, (std::vector<std::string>{"show progress", "close progress", "restart"}));
  ASSERT_FALSE(host.percents.empty());
  // Equal neighbours pass, so a percentage may be reported twice but may not go back.
  EXPECT_TRUE(std::is_sorted(host.percents.begin(), host.percents.end()));
  EXPECT_EQ(host.percents.back(), 100);
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/files/fundscape.new";
  EXPECT_EQ(requests[1], "HEAD  " + url + "  HTTP/1.0\r\n\r\n\r\n");
  // Unlike the version and size requests, the download request has single spaces and no extra
  // CRLF.
  EXPECT_EQ(requests[2], "GET " + url + " HTTP/1.0\r\n\r\n");
}

TEST_F(UpdateFlowTest, DecliningTheRestartKeepsTheDownload) {
  host.scripted.msgBoxAnswers = {mb::kIdOk, mb::kIdCancel};
  Run();
  EXPECT_EQ(ReadFileText(download), server.signedBody());
  EXPECT_EQ(host.events, (std::vector<std::string>{"show progress", "close progress"}));
}

TEST_F(UpdateFlowTest, CancelAtTheFirstQuestionLeavesAnOldDownloadAlone) {
  WriteFileText(download, "earlier download");
  host.scripted.msgBoxAnswers = {mb::kIdCancel};
  Run();
  EXPECT_EQ(ReadFileText(download), "earlier download");
  EXPECT_EQ(server.requests().size(), 1u);

  // Agreeing deletes it before the size request.
  server.Change([](auto& a) { a.head = HttpAnswer("200 OK", {}, ""); });
  host.scripted.msgBoxAnswers = {mb::kIdOk};
  host.beforeWait = [&](int wait) {
    // The first run had no hook and was not counted, so this is the size request of the second
    // run.
    if (wait == 2) {
      EXPECT_FALSE(fs::exists(download));
    }
  };
  Run();
  EXPECT_FALSE(fs::exists(download));
}

// The names asked of the server are in lower case, but the file on disk keeps the executable's own
// spelling, FundScape.new. The last check needs a file system that tells the two spellings apart.
TEST_F(UpdateFlowTest, AnExecutableWithCapitalsAsksForItsLowerCaseName) {
  config.executable = dir / "FundScape";
  WriteFileText(config.executable, "old version");
  host.scripted.msgBoxAnswers = {mb::kIdOk, mb::kIdCancel};
  Run();
  const std::vector<std::string> requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_NE(requests[0].find(" http://127.0.0.1:" + std::to_string(server.port()) + "/files/fundscape.ver "),
            std::string::npos);
  EXPECT_NE(requests[2].find("/files/fundscape.new "), std::string::npos);
  EXPECT_EQ(ReadFileText(dir / "FundScape.new"), server.signedBody());
  EXPECT_FALSE(fs::exists(dir / "fundscape.new"));
}

TEST_F(UpdateFlowTest, ASizeAnswerWithoutTheExactHeaderFindsNoDownload) {
  // The header name must match in case as well, and an announced size of 0 is treated like a
  // missing one.
  for (const char* header : {"Server: test", "content-length: 100", "Content-length: 100", "Content-Length: 0"}) {
    SCOPED_TRACE(header);
    Reset();
    server.Change([&](auto& a) { a.head = HttpAnswer("200 OK", {header}, ""); });
    host.scripted.msgBoxAnswers = {mb::kIdOk};
    Run();
    EXPECT_EQ(host.Texts().back(), "Download file Not found!");
    EXPECT_EQ(host.scripted.messages.back().style, 8240);
    // rfind from position 0 tests for a prefix. The last request being the HEAD means that no GET
    // followed it.
    EXPECT_EQ(server.requests().back().rfind("HEAD  ", 0), 0u);  // no download tried
  }
}

TEST_F(UpdateFlowTest, AFailedCheckLeavesNoFileAndSaysSo) {
  const TestKeys stranger;
  const std::string body = server.signedBody();
  const std::string length = "Content-Length: " + std::to_string(body.size());
  const struct {
    const char* what;
    std::function<void(FakeUpdateServer::Answers&)> change;
    bool downloadTried;
  } cases[] = {
      {"bad signature", [&](auto& a) {
         // The trailer is well formed but made with another pair's seed, so checking its shape
         // alone would let it through.
         const std::string forged = SignPayload(testing::MarkerScript("new"), stranger.seed);
         a.get = HttpAnswer("200 OK", {length}, forged);
       }, true},
      {"changed byte", [&](auto& a) {
         std::string changed = body;
         // Flips one bit and keeps the length, so a size check cannot notice it and the signature
         // has to.
         changed[20] ^= 1;
         a.get = HttpAnswer("200 OK", {length}, changed);
       }, true},
      {"truncated body", [&](auto& a) { a.get = HttpAnswer("200 OK", {length}, body.substr(0, body.size() - 10)); }, true},
      {"longer body", [&](auto& a) { a.get = HttpAnswer("200 OK", {length}, body + "extra"); }, true},
      {"not found", [&](auto& a) { a.get = HttpAnswer("404 Not Found", {length}, body); }, true},
      {"nothing sent", [&](auto& a) { a.get = ""; }, true},
      {"unsigned", [&](auto& a) {
         const std::string plain = testing::MarkerScript("new");
         // The size request announces the unsigned script's own length, so the refusal cannot come
         // from a size mismatch.
         a.head = HttpAnswer("200 OK", {"Content-Length: " + std::to_string(plain.size())}, "");
         a.get = HttpAnswer("200 OK", {"Content-Length: " + std::to_string(plain.size())}, plain);
       }, true},
      {"oversized announcement", [&](auto& a) { a.head = HttpAnswer("200 OK", {"Content-Length: 268435457"}, ""); }, false},
      {"negative announcement", [&](auto& a) { a.head = HttpAnswer("200 OK", {"Content-Length: -5"}, ""); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    server.Change(c.change);
    // Requests add up over the rows, so each row counts from here: three with a download tried,
    // two when the announced size is already refused.
    const std::size_t before = server.requests().size();
    host.scripted.msgBoxAnswers = {mb::kIdOk};
    Run();
    EXPECT_EQ(host.Texts(), (Texts{"Update available. Download and install?", "Download of updated version failed!"}));
    EXPECT_EQ(host.scripted.messages.back().style, 8240);
    EXPECT_FALSE(fs::exists(download));
    // Counting the folder's entries also catches a leftover under some other name.
    EXPECT_EQ(dir.CountEntries(), 1u);  // the executable only
    EXPECT_EQ(server.requests().size() - before, c.downloadTried ? 3u : 2u);
    EXPECT_EQ(ReadFileText(executable), "old version");
  }
}

TEST_F(UpdateFlowTest, WithoutAReleaseKeyNoDownloadIsAccepted) {
  // The server still offers its correctly signed download; with no key to check it against, it
  // must be refused.
  config.releaseKey.reset();
  host.scripted.msgBoxAnswers = {mb::kIdOk};
  Run();
  EXPECT_EQ(host.Texts().back(), "Download of updated version failed!");
  EXPECT_FALSE(fs::exists(download));
}

TEST_F(UpdateFlowTest, ADownloadConnectionThatCannotOpenOnlyBeeps) {
  host.scripted.msgBoxAnswers = {mb::kIdOk};
  host.beforeWait = [&](int wait) {
    // Stopping just before the third wait lets the version and size requests succeed, so only the
    // download's connection fails. That gives a beep and no failure box, unlike a download that
    // arrives and is refused.
    if (wait == 3) server.StopListening();
  };
  Run();
  EXPECT_EQ(host.Texts(), Texts{"Update available. Download and install?"});
  EXPECT_EQ(host.events, (std::vector<std::string>{"show progress", "close progress", "beep"}));
  EXPECT_FALSE(fs::exists(download));
}

TEST_F(UpdateFlowTest, AServerThatNeverAnswersEndsAtTheTimeOut) {
  config.timeoutMs = 150;
  const struct {
    const char* what;
    std::function<void(FakeUpdateServer::Answers&)> change;
    Texts texts;
  } cases[] = {
      {"version", [](auto& a) { a.hangVersion = true; }, {"Update information not available!"}},
      {"download", [](auto& a) { a.hangGet = true; },
       {"Update available. Download and install?", "Download of updated version failed!"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reset();
    server.Change(c.change);
    // Used by the download row only; in the version row no question is asked.
    host.scripted.msgBoxAnswers = {mb::kIdOk};
    // The wait ends by the shortened time-out; were it the program's 60 s,
    // the test's own time limit would stop it first.
    Run();
    EXPECT_EQ(host.Texts(), c.texts);
    EXPECT_FALSE(fs::exists(download));
  }
}

}  // namespace
}  // namespace fundscape
