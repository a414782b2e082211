// SPDX-License-Identifier: GPL-3.0-or-later
// RebuildAll of the Basic Plan in a window of the default size: reading the
// panel, the projection, the table refill and the chart redraw.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "model/app_state.h"
#include "storage/app_paths.h"
#include "storage/dialogs.h"
#include "ui/basic_panel.h"
#include "ui/install_parts.h"
#include "ui/main_window.h"
#include "ui/plan_window.h"
#include "ui/plan_window_impl.h"

namespace fundscape {
namespace {

// Nothing in the benchmark asks anything.
class SilentDialogs : public Dialogs {
 public:
  int MsgBoxX(const std::string&, int, const std::string&) override { return mb::kIdCancel; }
  std::string InputBox(const std::string&, const std::string&, const std::string&, int, int) override {
    return {};
  }
  int32_t SelectColor(int32_t colour, std::array<int32_t, 16>&) override { return colour; }
  std::optional<std::filesystem::path> OpenFileName(const std::filesystem::path&) override { return {}; }
  std::optional<std::filesystem::path> SaveFileName(const std::filesystem::path&) override { return {}; }
  bool PrintChoice(PrintTarget&) override { return false; }
  bool OpenUrl(const std::string&) override { return false; }
};

void BM_RebuildAllBasic(benchmark::State& bench) {
  std::string pattern = (std::filesystem::temp_directory_path() / "fundscape-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  const std::filesystem::path folder = pattern;
  AppPaths paths;
  paths.settingsFile = folder / "fundscape.ini";
  paths.plansDir = folder / "plans";
  paths.filesDir = folder / "files";
  paths.sessionFile = paths.filesDir / "session.pln";
  {
    AppState state;
    SilentDialogs dialogs;
    MainWindow window(state, dialogs, paths, [] { return std::string("06-15-2026"); });
    window.playWave = [](const QString&) {};
    InstallParts(window);
    QtPlanWindow& plan = *FindPlanWindow(window);
    window.Initialise();
    window.show();
    // The results tables shown, as a user watching them would have them.
    if (state.settings.HideDetails != 0) window.DlgProc(567);
    QApplication::processEvents();

    // Alternate two savings so that every run changes the projection.
    QLineEdit* savings = plan.Panel().Combo(panel::kPreSavings)->lineEdit();
    const QString texts[] = {QStringLiteral("500"), QStringLiteral("650")};
    int i = 0;
    for (auto _ : bench) {
      savings->setText(texts[i++ & 1]);
      plan.RebuildAll();
    }
    state.settings.AutoSaveSession = 0;
    state.tempB = state.B;
    state.tempA = state.A;
    state.B.ChangedFlag = 0;
    window.close();
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_RebuildAllBasic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fundscape
