// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plan_files.h"

#include <utility>

#include "model/advanced_inputs.h"
#include "model/recalculation.h"
#include "model/plan_defaults.h"
#include "model/version.h"
#include "storage/plan_file.h"
#include "storage/recent_files.h"
#include "app/recovery_file.h"

namespace fundscape {
namespace {

constexpr int kProblemStyle = mb::kOk | mb::kIconExclamation | mb::kTaskModal;

bool NamesAFile(const std::string& cfn) {
  std::error_code ec;
  return !cfn.empty() && cfn != kUntitled && std::filesystem::exists(cfn, ec);
}

// The dialogs start at the current file when it exists, else in "plans".
std::filesystem::path DialogStart(const AppState& state, const AppPaths& paths) {
  return NamesAFile(state.CFN) ? std::filesystem::path(state.CFN) : paths.plansDir;
}

void TakeSavedCopies(AppState& state) {
  state.tempB = state.B;
  state.tempA = state.A;
  state.tempExt = state.ext;
}

// Reads a plan file into the state's records and extension; a plan without
// a block, or with one that did not load, takes the settings' values.
PlanReadResult ReadPlanInto(AppState& state, const std::filesystem::path& path, PlanExtensionRead& read) {
  PlanExtension ext = ExtensionFromSettings(state.settings.success);
  const PlanReadResult result = ReadPlanFile(path, state.B, state.A, &ext, &read);
  if (result == PlanReadResult::Ok) state.ext = std::move(ext);
  return result;
}

void ReportExtensionRead(PlanExtensionRead read, const std::string& name, Dialogs& dialogs) {
  const std::string message = ExtensionReadMessage(read, name);
  if (!message.empty()) dialogs.MsgBoxX(message, kProblemStyle, "Open File");
}

void ReportRefusal(PlanReadResult result, const std::string& name, PlanWindow& window,
                   Dialogs& dialogs) {
  std::string what;
  switch (result) {
    case PlanReadResult::Missing: what = "File not found: "; break;
    case PlanReadResult::NotPlanFile: what = "Not a plan file: "; break;
    case PlanReadResult::Unreadable: what = "Cannot read the file: "; break;
    case PlanReadResult::Ok: return;
  }
  window.SetStatus("  " + what + name);
  dialogs.MsgBoxX(what + name, kProblemStyle, "Open File");
}

}  // namespace

std::string WindowTitle(const std::string& cfn) {
  return std::string("Fundscape  v") + kVersionText + "    " + cfn;
}

void ReloadSequence(AppState& state, PlanWindow& window) {
  const ResultsOptions view = ResultsOptionsOf(state.settings);
  window.LoadBasicInputs();
  const BasicRecalculation basic = RecalculateBasic(state.B, nullptr, view, TermsOf(state.ext));
  state.tempB = state.B;
  LoadAdvancedInputs(state.A, *state.grid);
  const AdvancedRecalculation advanced = RecalculateAdvanced(state.A, nullptr, view, TermsOf(state.ext));
  state.tempA = state.A;
  // A new plan: the tables start at their top.
  window.Recalculated({&basic, &advanced, false, true});
  window.PlanLoaded();
}

int FileChanged(AppState& state) {
  GetAdvancedInputs(state.A, *state.grid);
  return SameBytes(state.B, state.tempB) && SameBytes(state.A, state.tempA) && state.ext == state.tempExt ? 0 : 1;
}

bool PlanChanged(AppState& state) {
  return state.B.ChangedFlag != 0 || FileChanged(state) == 1;
}

void NewCFN(AppState& state, PlanWindow& window) {
  state.CFN = kUntitled;
  ResetBasic(state.B);
  ResetAdvanced(state.A);
  state.ext = ExtensionFromSettings(state.settings.success);
  state.tempExt = state.ext;
  ReloadSequence(state, window);
  window.SetTitle(WindowTitle(state.CFN));
  window.SetStatus("  New financial plan created ...");
}

bool OpenCFN(AppState& state, PlanWindow& window, Dialogs& dialogs) {
  PlanExtensionRead read = PlanExtensionRead::None;
  const PlanReadResult result =
      state.CFN == kUntitled ? PlanReadResult::Missing : ReadPlanInto(state, state.CFN, read);
  if (result != PlanReadResult::Ok) {
    ReportRefusal(result, state.CFN, window, dialogs);
    return false;
  }
  ReportExtensionRead(read, state.CFN, dialogs);
  window.SetTitle(WindowTitle(state.CFN));
  window.SetStatus("  File opened");
  state.B.ChangedFlag = 0;
  TakeSavedCopies(state);
  AddFileToHistory(state.recentFiles, state.CFN);
  return true;
}

void SelectCFN(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  const auto chosen = dialogs.OpenFileName(DialogStart(state, paths));
  if (!chosen || chosen->empty()) return;
  const std::string previous = state.CFN;
  state.CFN = chosen->string();
  window.SetTitle(WindowTitle(state.CFN));
  if (!OpenCFN(state, window, dialogs)) {
    // A later Save must not write over the file that was refused.
    state.CFN = previous;
    window.SetTitle(WindowTitle(state.CFN));
    return;
  }
  ReloadSequence(state, window);
}

int SaveCFN(AppState& state, PlanWindow& window, std::string* error, const WriteFaults* faults) {
  if (state.CFN == kUntitled || state.CFN.empty()) {
    if (error != nullptr) *error = "the plan has no file name";
    return 0;
  }
  if (!WritePlanFile(state.CFN, state.B, state.A, state.ext, error, faults)) return 0;
  state.B.ChangedFlag = 0;
  TakeSavedCopies(state);
  AddFileToHistory(state.recentFiles, state.CFN);
  window.SetStatus("  File saved");
  window.PlanSaved();
  return 1;
}

int SaveCFNAs(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  const auto chosen = dialogs.SaveFileName(DialogStart(state, paths));
  if (!chosen || chosen->empty()) return 0;
  state.CFN = chosen->string();
  window.SetTitle(WindowTitle(state.CFN));
  std::string error;
  const int saved = SaveCFN(state, window, &error);
  if (saved == 0) ReportSaveFailure(state.CFN, error, window, dialogs);
  return saved;
}

void ReportSaveFailure(const std::string& name, const std::string& error, PlanWindow& window,
                       Dialogs& dialogs) {
  window.SetStatus("  File not saved: " + name);
  dialogs.MsgBoxX("File not saved: " + name + "\n" + error, kProblemStyle, "Save File");
}

bool SaveSession(AppState& state, const AppPaths& paths, const WriteFaults* faults, std::string* error) {
  if (state.keepSession) {
    if (error != nullptr) *error = "another Fundscape owns the session";
    return false;
  }
  GetAdvancedInputs(state.A, *state.grid);
  return WritePlanFile(paths.sessionFile, state.B, state.A, state.ext, error, faults);
}

bool OpenSession(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  PlanExtensionRead read = PlanExtensionRead::None;
  const PlanReadResult result = ReadPlanInto(state, paths.sessionFile, read);
  if (result != PlanReadResult::Ok) {
    if (result != PlanReadResult::Missing) ReportRefusal(result, paths.sessionFile.string(), window, dialogs);
    NewCFN(state, window);
    return false;
  }
  ReportExtensionRead(read, paths.sessionFile.string(), dialogs);
  TakeSavedCopies(state);  // ChangedFlag keeps the stored value
  window.SetTitle(WindowTitle(state.CFN));
  window.SetStatus("  Welcome to Fundscape  ...  last session restored  ...");
  return true;
}

namespace {

// The command line's plan, made absolute so that the title, the settings and
// the recent files name it wherever the program is started next.
bool OpenStartPlan(AppState& state, PlanWindow& window, Dialogs& dialogs) {
  const std::string named = std::exchange(state.startPlan, std::string());
  if (named.empty()) return false;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(named, ec);
  const std::string previous = state.CFN;
  state.CFN = ec ? named : absolute.lexically_normal().string();
  if (OpenCFN(state, window, dialogs)) return true;
  state.CFN = previous;
  return false;
}

}  // namespace

void StartUp(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  // A new plan has been through the reload sequence already; running it again
  // would give the same plan, tables and chart, only later.
  bool reloaded = false;
  if (!OpenStartPlan(state, window, dialogs)) {
    if (state.settings.AutoSaveSession != 0 && !state.keepSession) {
      reloaded = !OpenSession(state, window, dialogs, paths);
    } else if (!NamesAFile(state.CFN) || !OpenCFN(state, window, dialogs)) {
      NewCFN(state, window);
      reloaded = true;
    }
  }
  if (OfferRecovery(state, window, dialogs, paths)) reloaded = false;
  if (!reloaded) ReloadSequence(state, window);
}

}  // namespace fundscape
