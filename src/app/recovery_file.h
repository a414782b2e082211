// SPDX-License-Identifier: GPL-3.0-or-later
// Ending without a user to ask (a signal, the desktop's logout): the session
// as on every close, and a plan that would otherwise be lost in a recovery
// file beside the session, which the next start offers to open.
#pragma once

#include <filesystem>

#include "app/app_state.h"
#include "storage/app_paths.h"
#include "platform/dialogs.h"
#include "app/plan_window.h"
#include "storage/safe_writer.h"

namespace fundscape {

inline constexpr const char* kRecoveryQuestion =
    "A plan that was not saved when Fundscape was ended is available. Open it?";
inline constexpr int kRecoveryStyle = mb::kYesNo | mb::kIconQuestion | mb::kTaskModal;  // 8228
inline constexpr const char* kRecoveryTitle = "Recover Plan";
inline constexpr const char* kRecoveredStatus = "  Welcome to Fundscape  ...  unsaved plan recovered  ...";

// "recovery.pln" (a plan file) and "recovery.txt" (the plan's file name) beside the session.
std::filesystem::path RecoveryFile(const AppPaths& paths);
std::filesystem::path RecoveryNameFile(const AppPaths& paths);

// The close of an ending nobody can answer: stores "LastTAB"; with
// "AutoSaveSession" on writes the session; a changed plan that did not reach
// the session goes to the recovery file. Never refuses: returns whether the
// plan is kept (in the session, the recovery file, or unchanged anyway).
bool EndWithoutUser(AppState& state, PlanWindow& window, const AppPaths& paths, int selectedTab,
                    const WriteFaults* faults = nullptr);

// The desktop asks before it logs out. With `mayAsk` a changed plan that the
// session does not keep gets the close question (Cancel returns false: the
// logout is to be cancelled); without it the plan goes to the recovery file.
bool CommitDataBeforeLogout(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                            int selectedTab, bool mayAsk);

// At start, once the start-up plan is in the records: a recovery file is
// offered with kRecoveryQuestion. Yes puts the recovered plan, changed, under
// its file name in the records; Yes and No both remove the recovery file.
// Returns whether the records now hold the recovered plan (the caller runs
// the reload sequence). A run that leaves the home to another instance
// neither offers nor removes it.
bool OfferRecovery(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths);

}  // namespace fundscape
