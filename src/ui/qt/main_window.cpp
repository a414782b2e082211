// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/chart_inputs.h"
#include "chart/qt/chart_widget.h"
#include "storage/settings_file.h"
#include "storage/window_placement.h"
#include "ui/command_ids.h"
#include "ui/window_layout.h"
#include "platform/qt/resources.h"
#include "ui/qt/splitter_bar.h"
#include "model/version.h"

namespace fundscape {

namespace {
constexpr int kGeometryQuietMs = 400;  // a user move or resize counts once it has ended
}  // namespace

MainWindow::MainWindow(AppState& state, Dialogs& dialogs, AppPaths paths, DateSource today, QWidget* parent)
    : QWidget(parent), state_(state), dialogs_(dialogs), paths_(std::move(paths)), today_(std::move(today)) {
  playWave = [](const QString& name) { PlayWave(name); };
  positionUnsupported_ = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));

  // The placement from the settings file replaces this during initialisation.
  move(300, 300);
  resize(600, 600);
  setMinimumSize(kMinClientWidth, kMinClientHeight);
  setWindowTitle(QStringLiteral("Fundscape   %1").arg(QLatin1String(kVersionText)));
  setWindowIcon(ResourceIcon(QStringLiteral("logo")));
  setFont(DefaultFont());

  fonts_ = CreateFonts();
  CreateToolbars();
  CreateSplitter();
  CreateBottomPanel();
  CreateGraphic();
  CreateStatusBar();
  // The chart draws last, after every part that feeds it.
  recalculated_.Subscribe(recalc_order::kChart, [this](const PlanRecalculated&) { DrawChart(); });

  geometryTimer_.setSingleShot(true);
  geometryTimer_.setInterval(kGeometryQuietMs);
  connect(&geometryTimer_, &QTimer::timeout, this, [this] {
    SystemCommandArrived(lastChangeWasResize_ ? SystemCommand::Size : SystemCommand::Move);
  });
  // The resize that comes with minimise, maximise or restore is not a user resize.
  stateChangeQuiet_.setSingleShot(true);
  stateChangeQuiet_.setInterval(kGeometryQuietMs);
}

MainWindow::~MainWindow() {
  // Children send focus-out and similar signals while they are torn down; by
  // then this window is no longer whole, so nothing may reach it.
  for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

void MainWindow::CreateSplitter() {
  splitter_ = new SplitterBar(this);
  splitter_->setGeometry(5, 65, 300, 6);
  splitter_->onPress = [this] { StartDrag(); };
  splitter_->onMove = [this] {
    if (dragging_) MoveVABar();
  };
  splitter_->onRelease = [this] { EndDrag(); };
  splitter_->onDoubleClick = [this] { SplitterDoubleClick(); };
}

void MainWindow::CreateBottomPanel() {
  tab_ = new QTabWidget(this);
  tab_->setObjectName(QStringLiteral("tabControl505"));
  tab_->setFocusPolicy(Qt::TabFocus);
  // Only the tab titles are bold; the pages keep the default font.
  tab_->tabBar()->setFont(fonts_.regularBold);
  basicPage_ = new QWidget;
  basicPage_->setObjectName(QStringLiteral("basicPage"));
  advancedPage_ = new QWidget;
  advancedPage_->setObjectName(QStringLiteral("advancedPage"));
  tab_->addTab(basicPage_, QStringLiteral("  Basic Financial Plan"));
  tab_->addTab(advancedPage_, QStringLiteral("  Advanced Financial Plan"));
  tab_->setAccessibleName(tr("Financial plan pages"));
  connect(tab_, &QTabWidget::currentChanged, this, &MainWindow::OnTabSelected);
}

void MainWindow::CreateGraphic() {
  graphic_ = new ChartWidget(
      [this](int width, int height, const TextMeasurer& measure) {
        return fundscape::DrawChart(ChartInputsOf(state_), width, height, measure, chartLayers_);
      },
      state_.settings.cBG, this);
  graphic_->setObjectName(QStringLiteral("graphic504"));
  graphic_->setAccessibleName(tr("Chart"));
  graphic_->setFocusPolicy(Qt::ClickFocus);
  graphic_->setGeometry(10, 70, 300, 200);
}

void MainWindow::CreateStatusBar() {
  statusBar_ = new QStatusBar(this);
  statusBar_->setObjectName(QStringLiteral("statusBar501"));
  statusBar_->setSizeGripEnabled(false);
  // A label without a name of its own: a screen reader reads its text, and
  // hears each new one.
  statusLabel_ = new QLabel(QStringLiteral(" Welcome to Fundscape!"), statusBar_);
  statusLabel_->setTextFormat(Qt::PlainText);
  statusBar_->addWidget(statusLabel_, 1);
  statusBar_->setAccessibleName(tr("Status bar"));
}

void MainWindow::Initialise() {
  hooks_.LoadWizardState();
  state_.recentFiles.fill(std::string());
  state_.currentYear = YearFromDateText(today_ ? today_() : SystemDateText());
  for (const auto& folder : {paths_.plansDir, paths_.filesDir}) {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);  // failure is ignored
  }
  BuildAccelerators();
  CreateContextMenus();

  Settings("get", state_, paths_.settingsFile);
  ApplyPlacement();

  hooks_.SetListView();
  hooks_.ShowTipControls();
  hooks_.StartupPlan();
  // After the plan's own status text, so that the user sees it.
  if (!state_.startupNotice.empty()) SetStatus(state_.startupNotice);

  SelectTab(state_.settings.LastTAB);
  SetMenus();
  ResizeWindow();
  if (QWidget* age = control(cmd::kFirstCombo)) age->setFocus();
  initialised_ = true;
}

void MainWindow::ApplyPlacement() {
  placing_ = true;
  SettingsVars& s = state_.settings;
  // The first screen is the primary one, where a window without a place goes.
  std::vector<ScreenRect> areas;
  QList<QScreen*> screens = QGuiApplication::screens();
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    screens.removeAll(primary);
    screens.prepend(primary);
  }
  for (const QScreen* screen : screens) {
    const QRect g = screen->availableGeometry();
    areas.push_back({g.x(), g.y(), g.width(), g.height()});
  }
  // Where the window cannot know its position, the stored one is kept for the
  // next desktop, and only the size follows the screen.
  FitPlacementToScreens(s, areas, !positionUnsupported_);
  // The stored size is the outer size; the frame is known once the window was shown.
  placedFrame_ = frameGeometry().size() - size();
  if (!positionUnsupported_) move(s.Left, s.Top);
  resize(std::max(1, s.Width - placedFrame_.width()), std::max(1, s.Height - placedFrame_.height()));
  placing_ = false;
}

void MainWindow::PlaceAgainIfFrameChanged() {
  // The window manager frames the window some time after the first show; until
  // the outer size is the stored one, the window would grow by its frame on
  // every start.
  if (!shown_ || geometryArmed_ || placing_ || closed_ || !initialised_) return;
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  if (frameGeometry().size() - size() != placedFrame_) ApplyPlacement();
}

void MainWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (shown_) return;
  shown_ = true;
  QTimer::singleShot(0, this, [this] {
    PlaceAgainIfFrameChanged();
    QTimer::singleShot(geometryTimer_.interval(), this, [this] { geometryArmed_ = true; });
  });
}

void MainWindow::WriteSettings() {
  const bool normal = !(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  if (normal) {
    SettingsVars& s = state_.settings;
    const QRect frame = frameGeometry();
    if (!positionUnsupported_) {
      s.Left = frame.x();
      s.Top = frame.y();
    }
    s.Width = frame.width();
    s.Height = frame.height();
  }
  Settings("save", state_, paths_.settingsFile, normal);
}

void MainWindow::RunExitSteps() {
  if (closed_) hooks_.RestartUpdate();
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == static_cast<QEvent::Type>(kRecalcMessage)) {
    RecalcMessage();
    return true;
  }
  return QWidget::event(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ResizeWindow();
  PlaceAgainIfFrameChanged();
  GeometryChangedByUser(true);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  PlaceAgainIfFrameChanged();
  GeometryChangedByUser(false);
}

void MainWindow::GeometryChangedByUser(bool resized) {
  if (!geometryArmed_ || placing_ || stateChangeQuiet_.isActive() || closed_) return;
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  lastChangeWasResize_ = resized || (lastChangeWasResize_ && geometryTimer_.isActive());
  geometryTimer_.start();
}

void MainWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange || !initialised_ || closed_) return;
  geometryTimer_.stop();
  stateChangeQuiet_.start();
  const Qt::WindowStates now = windowState();
  if (now & Qt::WindowMinimized) {
    SystemCommandArrived(SystemCommand::Minimize);
  } else if (now & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
    SystemCommandArrived(SystemCommand::Maximize);
  } else {
    SystemCommandArrived(SystemCommand::Restore);
  }
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closed_) {
    event->accept();
    return;
  }
  state_.settings.LastTAB = SelectedTab();
  if (!closingWithoutRules_ && !RunSystemCommandRules(SystemCommand::Close)) {
    event->ignore();
    return;
  }
  geometryTimer_.stop();
  WriteSettings();
  closed_ = true;
  event->accept();
}

namespace {

// A question nobody will answer is turned down; the code that asked goes on
// with that answer once the loops unwind. True when one was open.
bool RejectOpenDialogs() {
  bool any = false;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* dialog = qobject_cast<QDialog*>(top); dialog != nullptr && dialog->isVisible()) {
      dialog->reject();
      any = true;
    }
  }
  return any;
}

}  // namespace

void MainWindow::EndWithoutUser() {
  if (closed_) return;
  RejectOpenDialogs();
  KeepEnding();
  if (!initialised_) {
    endPending_ = true;  // the start-up goes on, its questions turned down, then the end
    return;
  }
  endPending_ = false;
  emit Ending();
  geometryTimer_.stop();
  CommitPendingEdits();
  state_.settings.LastTAB = SelectedTab();
  RunSystemCommandRules(SystemCommand::End);
  WriteSettings();
  closed_ = true;
  // Refused while a network wait holds the window; KeepEnding tries again.
  close();
}

void MainWindow::KeepEnding() {
  if (ender_ != nullptr) return;
  // Runs in whatever loop is running: the start-up's questions, a network
  // wait, a box that code opened after its question was turned down, the
  // main loop. Once the window is closed and no dialog is open, the main loop
  // ends as after any last window.
  ender_ = new QTimer(this);
  connect(ender_, &QTimer::timeout, this, [this] {
    const bool dialogOpen = RejectOpenDialogs();
    if (!initialised_) return;
    if (!closed_) {
      EndWithoutUser();
    } else if (isVisible()) {
      close();
    } else if (!dialogOpen) {
      ender_->stop();
    }
  });
  ender_->start(50);
}

void MainWindow::SystemCommandArrived(SystemCommand command) {
  state_.settings.LastTAB = SelectedTab();
  RunSystemCommandRules(command);
}

bool MainWindow::RunSystemCommandRules(SystemCommand command) {
  // Every rule runs, also after one refused: each may have its own step to take.
  bool agreed = true;
  for (const auto& rule : systemCommandRules_) agreed = rule(command) && agreed;
  return agreed;
}

void MainWindow::AddSystemCommandRule(std::function<bool(SystemCommand)> rule) {
  systemCommandRules_.push_back(std::move(rule));
}

void MainWindow::AddPendingEditCommit(std::function<void()> commit) {
  pendingEditCommits_.push_back(std::move(commit));
}

void MainWindow::CommitPendingEdits() {
  for (const auto& commit : pendingEditCommits_) commit();
}

void MainWindow::CloseWithoutRules() {
  closingWithoutRules_ = true;
  close();
  closingWithoutRules_ = false;
}

void MainWindow::SetGeometryQuietInterval(int ms) {
  geometryTimer_.setInterval(ms);
  stateChangeQuiet_.setInterval(ms);
}

void MainWindow::AttachControl(int id, QWidget* widget) { controls_[id] = widget; }

QWidget* MainWindow::control(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second.data();
}

void MainWindow::RegisterCommand(int id, std::function<void()> handler, AfterCommand after) {
  if (!commands_.emplace(id, Command{std::move(handler), after}).second) {
    throw std::logic_error("command " + std::to_string(id) + " already has a handler");
  }
}

bool MainWindow::RunRegistered(int id) {
  const auto it = commands_.find(id);
  if (it == commands_.end() || !it->second.handler) return false;
  // A copy: the handler may register commands itself.
  const Command command = it->second;
  command.handler();
  if (command.after == AfterCommand::Recalculate) RebuildAll();
  return true;
}

void MainWindow::SetStatus(const std::string& text) { statusLabel_->setText(QString::fromStdString(text)); }

std::string MainWindow::StatusText() const { return statusLabel_->text().toStdString(); }

void MainWindow::SetTitle(const std::string& title) { setWindowTitle(QString::fromStdString(title)); }

int MainWindow::SelectedTab() const { return tab_->currentIndex() + 1; }

void MainWindow::SelectTab(int page) {
  const QSignalBlocker block(tab_);
  // A number other than 1 or 2 leaves the selection as it is.
  if (page == 1 || page == 2) tab_->setCurrentIndex(page - 1);
}

}  // namespace fundscape
