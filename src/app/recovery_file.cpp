// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery_file.h"

#include <memory>
#include <string>

#include "storage/bounded_read.h"
#include "app/file_commands.h"
#include "storage/plan_file.h"
#include "app/plan_files.h"

namespace fundscape {
namespace {

// A file name of at most 259 characters, with room to spare for a longer one.
constexpr std::size_t kNameFileLimit = 4096;

void RemoveRecovery(const AppPaths& paths) {
  std::error_code ec;
  std::filesystem::remove(RecoveryFile(paths), ec);
  std::filesystem::remove(RecoveryNameFile(paths), ec);
}

bool WriteRecovery(AppState& state, const AppPaths& paths, const WriteFaults* faults) {
  // The name first: a plan without its name is still a plan, untitled.
  WriteFileSafely(RecoveryNameFile(paths), state.CFN, nullptr, faults);
  return WritePlanFile(RecoveryFile(paths), state.B, state.A, state.ext, nullptr, faults);
}

}  // namespace

std::filesystem::path RecoveryFile(const AppPaths& paths) { return paths.filesDir / "recovery.pln"; }
std::filesystem::path RecoveryNameFile(const AppPaths& paths) { return paths.filesDir / "recovery.txt"; }

bool EndWithoutUser(AppState& state, PlanWindow& window, const AppPaths& paths, int selectedTab,
                    const WriteFaults* faults) {
  state.settings.LastTAB = selectedTab;
  window.CommitPendingEdits();
  const bool changed = PlanChanged(state);
  if (state.settings.AutoSaveSession != 0 && !state.keepSession) {
    state.B.ChangedFlag = changed ? 1 : 0;
    if (SaveSession(state, paths, faults)) return true;
  }
  if (!changed) return true;
  // Read back as changed, so that the next close asks about it.
  const int32_t flag = state.B.ChangedFlag;
  state.B.ChangedFlag = 1;
  const bool kept = WriteRecovery(state, paths, faults);
  state.B.ChangedFlag = flag;
  return kept;
}

bool CommitDataBeforeLogout(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                            int selectedTab, bool mayAsk) {
  if (!mayAsk) {
    EndWithoutUser(state, window, paths, selectedTab);
    return true;
  }
  return SystemCommand(state, window, dialogs, paths, selectedTab, true);
}

bool OfferRecovery(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  if (state.keepSession) return false;
  auto B = std::make_unique<BasicPlanRecord>();
  auto A = std::make_unique<AdvancedPlanRecord>();
  PlanExtension ext = ExtensionFromSettings(state.settings.success);
  if (ReadPlanFile(RecoveryFile(paths), *B, *A, &ext) != PlanReadResult::Ok) return false;
  const int answer = dialogs.MsgBoxX(kRecoveryQuestion, kRecoveryStyle, kRecoveryTitle);
  if (answer != mb::kIdYes) {
    // Asked once: a plan the user turned down is not offered at every start.
    if (answer == mb::kIdNo) RemoveRecovery(paths);
    return false;
  }
  std::string name;
  ReadBoundedFile(RecoveryNameFile(paths), kNameFileLimit, name);
  if (name.empty() || name.find('\n') != std::string::npos) name = kUntitled;
  state.B = *B;
  state.A = *A;
  state.B.ChangedFlag = 1;
  state.tempB = state.B;
  state.tempA = state.A;
  state.ext = std::move(ext);
  state.tempExt = state.ext;
  state.CFN = name.substr(0, 259);
  window.SetTitle(WindowTitle(state.CFN));
  window.SetStatus(kRecoveredStatus);
  RemoveRecovery(paths);
  return true;
}

}  // namespace fundscape
