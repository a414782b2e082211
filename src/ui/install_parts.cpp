#include "ui/install_parts.h"

#include "ui/main_window.h"

// Each part that exists in this build installs itself through its own
// Install function; a part not yet in the tree is skipped.
#if __has_include("ui/plan_window.h")
#include "ui/plan_window.h"
#define FUNDSCAPE_HAS_PLAN_WINDOW 1
#endif
#if __has_include("chart/qt/chart_commands.h")
#include "chart/qt/chart_commands.h"
#define FUNDSCAPE_HAS_CHART_COMMANDS 1
#endif
#if __has_include("grid/qt/grid_window.h")
#include "grid/qt/grid_window.h"
#define FUNDSCAPE_HAS_GRID_WINDOW 1
#endif
#if __has_include("wizard/qt/wizard_window.h")
#include "wizard/qt/wizard_window.h"
#define FUNDSCAPE_HAS_WIZARD_WINDOW 1
#endif
#if __has_include("update/qt/update_window.h")
#include "update/qt/update_window.h"
#define FUNDSCAPE_HAS_UPDATE_WINDOW 1
#endif

namespace fundscape {

void InstallParts([[maybe_unused]] MainWindow& window) {
#ifdef FUNDSCAPE_HAS_PLAN_WINDOW
  InstallPlanWindow(window);
#endif
#ifdef FUNDSCAPE_HAS_CHART_COMMANDS
  InstallChartCommands(window);
#endif
#ifdef FUNDSCAPE_HAS_GRID_WINDOW
  InstallGridWindow(window);
#endif
#ifdef FUNDSCAPE_HAS_WIZARD_WINDOW
  InstallWizardWindow(window);
#endif
#ifdef FUNDSCAPE_HAS_UPDATE_WINDOW
  InstallUpdateWindow(window);
#endif
}

}  // namespace fundscape
