/*
 * Carries out the user's file commands on the open plan: it decides what to ask and in which
 * order, and leaves the reading and writing to the functions it calls. New, open and a close
 * without a saved session pass one gate first, which commits pending edits, checks for changes and
 * offers to save; only a true result lets them go on. Nothing is kept here between calls: the
 * plan, its file name and the settings travel in the AppState.
 */
#include "storage/file_commands.h"

#include "storage/plan_files.h"
#include "storage/recent_files.h"
#include "ui/core/command_ids.h"

namespace fundscape {
namespace {

// Yes saves (offering Save As when the plain save fails), No goes on, Cancel
// stops. True when the command may go on.
bool SaveIfWanted(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                  const char* question) {
  switch (dialogs.MsgBoxX(question, mb::kSavePrompt, "Save Changes")) {
    case mb::kIdYes:
      // Save As is reached only when the plain save does not return 1. If neither returns 1 the
      // result is false, so the command stops and the plan stays open.
      return SaveCFN(state, window) == 1 || SaveCFNAs(state, window, dialogs, paths) == 1;
    case mb::kIdNo:
      return true;
    default:
      return false;
  }
}

bool MayDiscard(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                const char* question) {
  // Must come before PlanChanged, or the edits it commits would not count as a change and no
  // question would be asked.
  window.CommitPendingEdits();
  return !PlanChanged(state) || SaveIfWanted(state, window, dialogs, paths, question);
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

void SaveCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  window.CommitPendingEdits();
  if (SaveCFN(state, window) == 0) SaveCFNAs(state, window, dialogs, paths);
}

void SaveAsCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  window.CommitPendingEdits();
  SaveCFNAs(state, window, dialogs, paths);
}

void RecentFileCommand(AppState& state, PlanWindow& window, Dialogs& dialogs, int id) {
  // Menu ids run on from kFirstRecent, so that id is entry 0 and kFirstRecent + 2 is entry 2; ids
  // outside the list do nothing.
  const int index = id - cmd::kFirstRecent;
  if (index < 0 || index >= static_cast<int>(state.recentFiles.size())) return;
  const std::string path = state.recentFiles[static_cast<std::size_t>(index)];
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  // OpenCFN is given no path and the name goes in through state.CFN, so the old name is put back
  // when opening fails.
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
                   int selectedTab, bool isClose) {
  // Set before anything is asked or saved, so that a session written below can already hold it.
  state.settings.LastTAB = selectedTab;
  if (state.settings.AutoSaveSession != 0) {
    window.CommitPendingEdits();
    // Once set, the flag stays set: a restored changed session stays changed.
    state.B.ChangedFlag = state.B.ChangedFlag != 0 || FileChanged(state) == 1 ? 1 : 0;
    // A failed session save matters only on closing; otherwise the command goes on without a
    // question.
    if (SaveSession(state, paths) || !isClose) return true;
    // Without the session the plan would be lost on closing: ask as if sessions were off.
    window.SetStatus("  Session not saved");
    return MayDiscard(state, window, dialogs, paths, "The file has been changed. Save the changes?");
  }
  if (!isClose) return true;
  return MayDiscard(state, window, dialogs, paths, "The file has been changed. Save the changes?");
}

}  // namespace fundscape
