// SPDX-License-Identifier: GPL-3.0-or-later
// Ending without a user to ask (a signal, the desktop's logout): the session
// as on every close, and a plan that would otherwise be lost in a recovery
// file beside the session, which the next start offers to open.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
inline constexpr const char* kBrokenRecoveryText =
    "A plan kept when Fundscape was ended cannot be read and was removed:\n";
inline constexpr const char* kStuckRecoveryText = "A plan kept when Fundscape was ended cannot be read:\n";
inline constexpr int kBrokenRecoveryStyle = mb::kOk | mb::kIconExclamation | mb::kTaskModal;

// Each run keeps its plan in a file of its own, "recovery-<run>.rcv" beside
// the session: the plan file's image (with its extension block, if any)
// followed by the plan's file name, so that the name and the plan are
// replaced together or not at all.
// "recovery.pln" with "recovery.txt" (the name) is the pair older versions
// wrote; it is still offered.
std::filesystem::path RecoveryFile(const AppPaths& paths);      // the older pair's plan
std::filesystem::path RecoveryNameFile(const AppPaths& paths);  // the older pair's name
// Every recovery kept in the files folder, newest first, the older pair included.
std::vector<std::filesystem::path> RecoveryEntries(const AppPaths& paths);

enum class RecoveryRead { Ok, Missing, Broken };
// Reads one entry; `name` is the plan's file name as kept (not yet checked).
// `ext` keeps what it holds when the entry has no extension block (or a damaged one).
RecoveryRead ReadRecoveryEntry(const std::filesystem::path& entry, BasicPlanRecord& B, AdvancedPlanRecord& A,
                               PlanExtension& ext, std::string& name);

// The name a recovered plan may carry: kUntitled unless `kept` names, as the
// user could have chosen it, a plan file or a file that is not there: one
// absolute path of at most 259 bytes, without control characters (one line
// end after it is dropped), and not a file other than a plan.
std::string RecoveredName(const std::string& kept);

// The close of an ending nobody can answer: stores "LastTAB"; with
// "AutoSaveSession" on writes the session; a changed plan that did not reach
// the session goes to this run's recovery file. Never refuses: returns whether
// the plan is kept (in the session, the recovery file, or unchanged anyway).
bool EndWithoutUser(AppState& state, PlanWindow& window, const AppPaths& paths, int selectedTab,
                    const WriteFaults* faults = nullptr);

// The desktop asks before it logs out. With `mayAsk` a changed plan that the
// session does not keep gets the close question (Cancel returns false: the
// logout is to be cancelled); without it the plan goes to the recovery file.
bool CommitDataBeforeLogout(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                            int selectedTab, bool mayAsk);

// At start, once the start-up plan is in the records: each recovery, newest
// first, is offered with kRecoveryQuestion (with the plan's name below it when
// there are several). Yes puts the recovered plan, changed, under its checked
// name in the records and asks no more (the rest wait for the next start); No
// removes that recovery; a box closed unanswered keeps it. A recovery that
// cannot be read is removed with kBrokenRecoveryText. Returns whether the
// records now hold a recovered plan (the caller runs the reload sequence). A
// run that leaves the home to another instance neither offers nor removes any.
bool OfferRecovery(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths);

}  // namespace fundscape
