#include "ui/install_parts.h"

#include "chart/qt/chart_commands.h"
#include "ui/main_window.h"
#include "ui/plan_window.h"

// A part not yet in the tree is skipped. The build does not notice a header
// that appears later: a new part's header is included above once it exists.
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

void InstallParts(MainWindow& window) {
  InstallPlanWindow(window);
  InstallChartCommands(window);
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
