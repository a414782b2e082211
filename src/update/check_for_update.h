// SPDX-License-Identifier: GPL-3.0-or-later
// The "Online Update" command: ask the server for its version, download a newer
// executable beside the running one, check it and ask for the restart.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/dialogs.h"
#include "update/signature.h"
#include "update/tcp_client.h"
#include "update/update_messages.h"
#include "update/update_server.h"

namespace fundscape {

struct UpdateConfig {
  UpdateServer server;
  std::filesystem::path executable;  // the running program
  std::optional<PublicKey> releaseKey;  // without one no download is accepted
  int timeoutMs = kNetworkTimeoutMs;
};

// The build's server (FUNDSCAPE_UPDATE_SERVER in the environment taking its
// place) and release key, for the executable at this path.
UpdateConfig BuiltUpdateConfig(const std::filesystem::path& executable);

// What the command needs from the window it runs in.
class UpdateHost {
 public:
  virtual ~UpdateHost() = default;
  virtual Dialogs& dialogs() = 0;
  // The main window's outer rectangle on the screen, for placing the boxes.
  virtual ScreenRect WindowRect() = 0;
  virtual void ShowProgress() = 0;
  // Called on the thread that runs the network waits.
  virtual void SetProgress(int percent) = 0;
  virtual void CloseProgress() = 0;
  virtual void Beep() = 0;
  // Runs a network wait; a windowing layer may run it elsewhere while it keeps repainting.
  virtual void RunNetworkWait(const std::function<void()>& wait) { wait(); }
  // Sets the restart flag and ends the window without its close rules.
  virtual void EndForRestart() = 0;
};

// The progress bar's value for the length of the answer so far, at most 100.
int DownloadPercent(std::size_t received, int64_t announced);

void CheckForUpdate(const std::string& version, const UpdateConfig& config, UpdateHost& host);

}  // namespace fundscape
