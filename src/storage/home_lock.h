// SPDX-License-Identifier: GPL-3.0-or-later
// One running program per home folder: a lock file beside the settings file,
// held while the program runs. The lock dies with its owner, so a file left
// by a program that crashed is simply taken over.
#pragma once

#include <filesystem>

#include "storage/stored_state.h"
#include "storage/app_paths.h"
#include "platform/dialogs.h"

namespace fundscape {

class HomeLock {
 public:
  enum class Result {
    Owned,          // this program owns the home
    HeldByAnother,  // a running program owns it
    Unavailable,    // no lock can be had here (a read-only folder): nothing to protect against
  };

  explicit HomeLock(std::filesystem::path lockFile) : path_(std::move(lockFile)) {}
  ~HomeLock() { Release(); }
  HomeLock(const HomeLock&) = delete;
  HomeLock& operator=(const HomeLock&) = delete;

  Result Acquire();
  // Removes the lock file and gives up the lock; nothing when not owned.
  void Release();
  bool Owned() const { return fd_ >= 0; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// "<settings file name without .ini>.lock" beside the settings file.
std::filesystem::path LockFileFor(const AppPaths& paths);

inline constexpr const char* kAlreadyRunningText =
    "Fundscape is already running with this home folder.\n\n"
    "Start anyway? This window does not restore the last session, and it writes "
    "neither the session nor the settings.";
inline constexpr const char* kSecondInstanceNotice =
    "  Fundscape is already running: this window writes neither the session nor the settings";

// Takes the home for this run. When another program holds it, asks whether
// to start anyway: Yes starts without the session and without writing the
// settings or the session; No returns false (the program ends).
bool ClaimHome(StoredState& state, Dialogs& dialogs, HomeLock& lock);

}  // namespace fundscape
