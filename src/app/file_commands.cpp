// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/file_commands.h"

#include "app/plan_files.h"
#include "storage/recent_files.h"
#include "storage/storage_ids.h"

namespace fundscape {
namespace {

constexpr int kProblemStyle = mb::kOk | mb::kIconExclamation | mb::kTaskModal;

// Save, and Save As when that fails; a save that failed for a reason the
// system gave (not merely an untitled plan) says why first.
bool SaveOrSaveAs(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                  const WriteFaults* faults) {
  std::string error;
  if (SaveCFN(state, window, &error, faults) == 1) return true;
  if (!state.CFN.empty() && state.CFN != kUntitled) ReportSaveFailure(state.CFN, error, window, dialogs);
  return SaveCFNAs(state, window, dialogs, paths) == 1;
}

// Yes saves (offering Save As when the plain save fails), No goes on, Cancel
// stops. True when the command may go on.
bool SaveIfWanted(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                  const char* question, const WriteFaults* faults) {
  switch (dialogs.MsgBoxX(question, mb::kSavePrompt, "Save Changes")) {
    case mb::kIdYes:
      return SaveOrSaveAs(state, window, dialogs, paths, faults);
    case mb::kIdNo:
      return true;
    default:
      return false;
  }
}

bool MayDiscard(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                const char* question, const WriteFaults* faults = nullptr) {
  window.CommitPendingEdits();
  return !PlanChanged(state) || SaveIfWanted(state, window, dialogs, paths, question, faults);
}

}  // namespace

void NewCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  if (MayDiscard(state, window, dialogs, paths, "Save changes to the current file?")) NewCFN(state, window);
}

void OpenCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  if (MayDiscard(state, window, dialogs, paths, "Save changes to the current file?")) {
    SelectCFN(state, window, dialogs, paths);
  }
}

void SaveCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                 const WriteFaults* faults) {
  window.CommitPendingEdits();
  SaveOrSaveAs(state, window, dialogs, paths, faults);
}

void SaveAsCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  window.CommitPendingEdits();
  SaveCFNAs(state, window, dialogs, paths);
}

void RecentFileCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, int id) {
  const int index = id - cmd::kFirstRecent;
  if (index < 0 || index >= static_cast<int>(state.recentFiles.size())) return;
  const std::string path = state.recentFiles[static_cast<std::size_t>(index)];
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  const std::string previous = state.CFN;
  state.CFN = path;
  if (!OpenCFN(state, window, dialogs)) {
    state.CFN = previous;
    return;
  }
  ReloadSequence(state, window);
}

void ClearHistoryCommand(AppState& state) { ClearHistory(state.recentFiles); }

bool SystemCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                   int selectedTab, bool isClose, const WriteFaults* faults) {
  state.settings.LastTAB = selectedTab;
  if (state.settings.AutoSaveSession != 0 && !state.keepSession) {
    window.CommitPendingEdits();
    // Once set, the flag stays set: a restored changed session stays changed.
    state.B.ChangedFlag = state.B.ChangedFlag != 0 || FileChanged(state) == 1 ? 1 : 0;
    std::string error;
    if (SaveSession(state, paths, faults, &error)) return true;
    window.SetStatus("  Session not saved: " + error);
    if (!isClose) return true;
    // Without the session the plan would be lost on closing: ask as if sessions were off.
    dialogs.MsgBoxX("The session could not be saved: " + error, kProblemStyle, "Save Session");
    return MayDiscard(state, window, dialogs, paths, "The file has been changed. Save the changes?", faults);
  }
  if (!isClose) return true;
  return MayDiscard(state, window, dialogs, paths, "The file has been changed. Save the changes?", faults);
}

}  // namespace fundscape
