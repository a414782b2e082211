// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/check_for_update.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

#include "storage/safe_writer.h"
#include "update/download_check.h"
#include "update/update_protocol.h"
#include "update/version_compare.h"

namespace fundscape {

namespace fs = std::filesystem;

// Carries an online update from the version question to the request for a restart. CheckForUpdate
// asks the server for its version, then for the download's size, then for the file itself, and a
// failure or a refusal at one stage ends the command there. The network calls run inside the
// host's RunNetworkWait, while message boxes and file work stay outside it. The new file is put
// beside the executable; the running program is not replaced here.
UpdateConfig BuiltUpdateConfig(const fs::path& executable) {
  UpdateConfig config;
  config.server = ConfiguredUpdateServer();
  config.executable = executable;
  config.releaseKey = PublicKeyFromHex(FUNDSCAPE_UPDATE_PUBLIC_KEY);
  return config;
}

int DownloadPercent(std::size_t received, int64_t announced) {
  // Without a usable size there is nothing to divide by, so the bar stays at 0.
  if (announced <= 0) return 0;
  // 500 of 2000 bytes give 25. The received length includes the headers, so it can pass the
  // announced size and is held at 100.
  const double percent = std::nearbyint(static_cast<double>(received) * 100.0 / static_cast<double>(announced));
  return static_cast<int>(std::clamp(percent, 0.0, 100.0));
}

void CheckForUpdate(const std::string& version, const UpdateConfig& config, UpdateHost& host) {
  const auto message = [&host](const std::string& text, int style) {
    return MsgBoxUpdate(host.dialogs(), host.WindowRect(), text, style);
  };
  const fs::path downloadFile = DownloadFile(config.executable);
  const std::string downloadUrl = DownloadUrl(config.server, config.executable);

  std::string answer;
  // The wait fills `answer` by reference, so it must be over when RunNetworkWait returns: the next
  // line reads the text.
  host.RunNetworkWait([&] {
    answer = AskServer(config.server, VersionRequestText(VersionUrl(config.server, config.executable)),
                       config.timeoutMs);
  });
  const double serverVersion = ServerVersion(answer);
  // Zero stands for an answer that gave no version.
  if (serverVersion == 0) {
    message(kNoUpdateInfo, kStyleWarnOk);
    return;
  }
  if (!IsNewerVersion(serverVersion, version)) {
    message(kLatestUpdate, kStyleInfoOk);
    return;
  }
  if (message(kAskDownload, kStyleAskOkCancel) != mb::kIdOk) return;

  std::error_code ec;
  // Clears what an earlier attempt left, since RestartUpdate takes whatever regular file lies at
  // this path. A missing file is no error.
  fs::remove(downloadFile, ec);
  host.RunNetworkWait([&] { answer = AskServer(config.server, SizeRequestText(downloadUrl), config.timeoutMs); });
  const int64_t size = AnnouncedSize(answer);
  if (size == 0) {
    message(kDownloadNotFound, kStyleWarnOk);
    return;
  }
  // A size of 0 was reported as not found above; this refuses a negative one or one over the
  // limit.
  if (!DownloadSizeAllowed(size)) {
    message(kDownloadFailed, kStyleWarnOk);
    return;
  }

  host.ShowProgress();
  std::optional<std::string> download;
  host.RunNetworkWait([&] {
    // No percentage equals -1, so the first report reaches the host even when it is 0.
    int shown = -1;
    const auto progress = [&host, &shown, size](std::size_t received) {
      // Each of many thousand pieces need not move the bar.
      if (const int percent = DownloadPercent(received, size); percent != shown) host.SetProgress(shown = percent);
    };
    DownloadLimits limits;
    limits.giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(config.downloadLimitMs);
    limits.cancelled = [&host] { return host.DownloadCancelled(); };
    download = DownloadAnswer(config.server, downloadUrl, config.timeoutMs,
                              static_cast<std::size_t>(size + kMaxHeaderBytes), progress, limits);
  });
  // Closed before the result is examined, so no outcome below leaves the progress window open.
  host.CloseProgress();
  if (!download) {
    host.Beep();
    return;
  }
  // Checked before writing, so that a download that fails never lies on disk.
  const std::optional<std::string_view> body =
      config.releaseKey ? AcceptedDownload(*download, size, *config.releaseKey) : std::nullopt;
  // `body` is a view into `download`, which must therefore stay alive until the write is done.
  // Without a release key it is empty and the download counts as failed.
  if (!body || !WriteFileSafely(downloadFile, *body)) {
    fs::remove(downloadFile, ec);
    message(kDownloadFailed, kStyleWarnOk);
    return;
  }
  // Declining keeps the downloaded file on disk and the program running.
  if (message(kAskRestart, kStyleWarnOkCancel) != mb::kIdOk) return;
  host.EndForRestart();
}

}  // namespace fundscape
