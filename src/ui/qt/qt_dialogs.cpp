// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt/qt_dialogs.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "chart/qt/print_target.h"
#include "storage/chosen_file_name.h"
#include "success/qt/success_dialog.h"
#include "ui/qt/input_box.h"
#include "ui/qt/plan_assumptions_dialog.h"
#include "ui/message_box_style.h"
#include "platform/qt/qt_colors.h"

namespace fundscape {
namespace {

// Runs the program's message boxes, prompts and pickers as blocking Qt dialogs and hands back
// plain values. A message box takes two steps: BuildMessageBox decodes the style number into
// buttons, icon and escape result, then RunMessageBox opens the box and maps the clicked button
// back to its number. Open and save share FileName, which itself asks its overwrite question
// through MsgBoxX. Positions taken from the main window go through mainCorner, and the two
// settings dialogs assign their result to the caller's object only when accepted.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// MsgIcon::None leaves the switch and ends, like a value outside the enumeration, as NoIcon.
QMessageBox::Icon ToQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
  }
  return QMessageBox::NoIcon;
}

// Results 10 and 11 have no standard Qt button, so they get their own texts. An unknown result
// shows an OK button, yet the caller still pairs that button with the unknown number and returns
// it when clicked.
QAbstractButton* AddButton(QMessageBox& box, int result) {
  switch (result) {
    case mb::kIdOk: return box.addButton(QMessageBox::Ok);
    case mb::kIdCancel: return box.addButton(QMessageBox::Cancel);
    case mb::kIdAbort: return box.addButton(QMessageBox::Abort);
    case mb::kIdRetry: return box.addButton(QMessageBox::Retry);
    case mb::kIdIgnore: return box.addButton(QMessageBox::Ignore);
    case mb::kIdYes: return box.addButton(QMessageBox::Yes);
    case mb::kIdNo: return box.addButton(QMessageBox::No);
    case 10: return box.addButton(QObject::tr("&Try Again"), QMessageBox::AcceptRole);
    case 11: return box.addButton(QObject::tr("&Continue"), QMessageBox::AcceptRole);
    default: return box.addButton(QMessageBox::Ok);
  }
}

const QString kFilter = QStringLiteral("Financial Plan (*.pln)");

// Without an escape button of its own, Qt makes a box's No button the one Esc
// and the close box press. Here a box whose dismissal no button stands for
// either ends unanswered (the caller reads the style's escape result) or, when
// it insists on an answer, stays open.
class StyledMessageBox final : public QMessageBox {
 public:
  explicit StyledMessageBox(bool dismissable) : dismissable_(dismissable) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    // Returning here keeps the cancel key from QMessageBox, which could press a button it picked
    // itself. A box that insists on an answer swallows the key.
    if (escapeButton() == nullptr && event->matches(QKeySequence::Cancel)) {
      if (dismissable_) reject();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (escapeButton() != nullptr) {
      QMessageBox::closeEvent(event);
    } else if (dismissable_) {
      // Calls QDialog directly, because QMessageBox's own handler would press the escape button it
      // detected or refuse to close.
      QDialog::closeEvent(event);  // rejects, with no button clicked
    } else {
      event->ignore();
    }
  }

 private:
  bool dismissable_;
};

// The box's own width limit would rewrap texts laid out in short lines (the
// about box); make room for the widest line, up to about 80 characters, past
// which long paragraphs wrap as before.
void KeepLinesWhole(QMessageBox& box) {
  // This is the name Qt gives its internal text label. If no such label is found, the box keeps
  // Qt's own wrapping.
  auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  if (label == nullptr) return;
  const QFontMetrics metrics(label->font());
  int widest = 0;
  for (QString line : box.text().split(QLatin1Char('\n'))) {
    // Texts with CR LF line ends still carry the CR after the split, and it must not count towards
    // the width.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    widest = std::max(widest, metrics.horizontalAdvance(line));
  }
  // With 80 characters measuring 560 pixels, a widest line of 300 gives a minimum of 301, while
  // one of 900 is held at 560 and wraps.
  label->setMinimumWidth(std::min(widest + 1, metrics.horizontalAdvance(QString(80, QLatin1Char('n')))));
}

}  // namespace

QPoint QtDialogs::mainCorner() const {
  // The QPointer turns null when the main window is destroyed, so later dialogs fall back to the
  // origin. The frame's corner is used because move() also places a top-level window by its frame.
  return mainWindow_ ? mainWindow_->frameGeometry().topLeft() : QPoint(0, 0);
}

QPoint QtDialogs::SBProc() const { return mainCorner() + QPoint(100, 100); }

// The caller owns the returned box. The buttons in results belong to that box, so the pointers are
// valid only as long as it lives.
QMessageBox* QtDialogs::BuildMessageBox(const std::string& text, int style, const std::string& title,
                                        std::vector<std::pair<QAbstractButton*, int>>& results) {
  // An escape result of 0 marks a style that cannot be dismissed without choosing a button.
  const MsgBoxLayout layout = DecodeMsgBoxStyle(style);
  // No owner window, as the system box has; modal for the whole program.
  auto* box = new StyledMessageBox(layout.escapeResult != 0);
  box->setWindowTitle(Q(title));
  // Always plain: "tempB <> B:" or a file name must not read as markup.
  box->setTextFormat(Qt::PlainText);
  box->setText(Q(text));
  // Must follow setText, since it measures the text the box holds.
  KeepLinesWhole(*box);
  box->setIcon(ToQtIcon(layout.icon));
  box->setWindowModality(Qt::ApplicationModal);
  results.clear();
  for (int result : layout.buttons) results.emplace_back(AddButton(*box, result), result);
  // defaultButton is an index into layout.buttons, which results mirrors in order; the list must
  // not be empty here.
  if (auto* def = qobject_cast<QPushButton*>(results[static_cast<size_t>(layout.defaultButton)].first)) {
    box->setDefaultButton(def);
  }
  // Stays null when no button carries the escape result. StyledMessageBox then decides from its
  // dismissable flag what Esc and the close box do.
  QAbstractButton* escape = nullptr;
  for (const auto& [button, result] : results) {
    if (result == layout.escapeResult) escape = button;
  }
  box->setEscapeButton(escape);
  return box;
}

namespace {

// Buttons are matched by pointer, so results must come from the same box. A box dismissed without
// a click matches none and yields the style's escape result, or Cancel if that is 0.
int RunMessageBox(QMessageBox& box, const std::vector<std::pair<QAbstractButton*, int>>& results, int style) {
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  for (const auto& [button, result] : results) {
    if (button == clicked) return result;
  }
  return DecodeMsgBoxStyle(style).escapeResult != 0 ? DecodeMsgBoxStyle(style).escapeResult : mb::kIdCancel;
}

}  // namespace

int QtDialogs::MsgBoxX(const std::string& text, int style, const std::string& title) {
  const QPoint corner = SBProc();
  return MsgBoxAt(text, style, title, corner.x(), corner.y());
}

int QtDialogs::MsgBoxAt(const std::string& text, int style, const std::string& title, int x, int y) {
  std::vector<std::pair<QAbstractButton*, int>> results;
  // The box has no parent to delete it, so the unique_ptr does, after the result has been worked
  // out.
  std::unique_ptr<QMessageBox> box(BuildMessageBox(text, style, title, results));
  box->move(x, y);
  return RunMessageBox(*box, results, style);
}

// Unlike MsgBoxAt, this sets no position and leaves the placing to Qt.
int QtDialogs::SystemMsgBox(const std::string& text, int style, const std::string& title) {
  std::vector<std::pair<QAbstractButton*, int>> results;
  std::unique_ptr<QMessageBox> box(BuildMessageBox(text, style, title, results));
  // Fields padded to equal widths line up only in a fixed-pitch face.
  if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    label->setFont(fixed);
    // BuildMessageBox measured the lines in the default font, so the minimum width has to be
    // worked out again for the new one.
    KeepLinesWhole(*box);
  }
  return RunMessageBox(*box, results, style);
}

std::string QtDialogs::InputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText, int x, int y) {
  // The qualified name is needed because inside this class InputBox means the method.
  fundscape::InputBox box(Q(prompt), Q(title), Q(defaultText), mainWindow_);
  box.setWindowFlag(Qt::Window);
  box.move(x, y);
  box.exec();
  // The exec result is not looked at: the text comes from answer() however the box was closed.
  return box.answer().toStdString();
}

int32_t QtDialogs::SelectColor(int32_t colour, std::array<int32_t, 16>& customColors) {
  // Qt keeps the custom colours in one store for the whole program, so they are loaded before the
  // dialog is built.
  for (int i = 0; i < 16; ++i) QColorDialog::setCustomColor(i, ToQColor(customColors[static_cast<size_t>(i)]));
  QColorDialog dialog(ToQColor(colour), mainWindow_);
  // Qt's own dialog: a native one ignores placement and has no custom row.
  dialog.setOption(QColorDialog::DontUseNativeDialog);
  dialog.setWindowFlag(Qt::Window);
  dialog.move(mainCorner() + QPoint(200, 200));
  const bool chosen = dialog.exec() == QDialog::Accepted;
  // Copied back even after a cancel, so custom colours defined in the dialog are kept although the
  // chosen colour is dropped.
  for (int i = 0; i < 16; ++i) customColors[static_cast<size_t>(i)] = FromQColor(QColorDialog::customColor(i));
  return chosen ? FromQColor(dialog.selectedColor()) : colour;
}

// Returns no value when the user cancels. Declining the overwrite question is not a cancel; it
// brings the dialog back.
std::optional<std::filesystem::path> QtDialogs::FileName(const std::filesystem::path& start, bool save) {
  QFileDialog dialog(mainWindow_, QString(), QString(), kFilter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The overwrite question comes after the suffix is added, below.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The open dialog also takes a name that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  // A name typed without a suffix gets this one: "house" comes back as "house.pln".
  dialog.setDefaultSuffix(QStringLiteral("pln"));
  const QFileInfo startInfo(QString::fromStdString(start.string()));
  // An existing file is preselected in its folder. A start path that is not a file is taken as the
  // folder to show.
  if (startInfo.isFile()) {
    dialog.setDirectory(startInfo.absolutePath());
    dialog.selectFile(startInfo.fileName());
  } else {
    dialog.setDirectory(startInfo.absoluteFilePath());
  }
  dialog.move(100, 100);
  // The same dialog object is opened again on each pass, so the user returns to it instead of
  // starting from the start path.
  for (;;) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    const ChosenFileName chosen =
        ChooseFileName(std::filesystem::path(dialog.selectedFiles().constFirst().toStdString()), save);
    // An empty question means there is nothing to confirm. Any answer but Yes, including
    // dismissing the box, goes back to the file dialog.
    if (!chosen.replaceQuestion.empty() &&
        MsgBoxX(chosen.replaceQuestion, mb::kYesNo | mb::kIconExclamation | mb::kTaskModal, "Confirm Save As") !=
            mb::kIdYes) {
      continue;
    }
    return chosen.path;
  }
}

std::optional<std::filesystem::path> QtDialogs::OpenFileName(const std::filesystem::path& start) {
  return FileName(start, false);
}

std::optional<std::filesystem::path> QtDialogs::SaveFileName(const std::filesystem::path& start) {
  return FileName(start, true);
}

bool QtDialogs::PrintChoice(PrintTarget& target) {
  // The dialog works on the target's own printer, so an accepted choice is already in target when
  // this returns true.
  QPrintDialog dialog(&target.printer, mainWindow_);
  dialog.setOptions(ChartPrintDialogOptions());
  return dialog.exec() == QDialog::Accepted;
}

// True means the request was handed to the desktop, not that a page has loaded.
bool QtDialogs::OpenUrl(const std::string& url) { return QDesktopServices::openUrl(QUrl(Q(url))); }

bool QtDialogs::PlanAssumptions(PlanExtension& ext, int retAge) {
  PlanAssumptionsDialog dialog(ext, retAge, mainWindow_);
  // On a cancel this returns before the assignment, so true tells the caller that ext has been
  // replaced.
  if (dialog.exec() != QDialog::Accepted) return false;
  ext = dialog.extension();
  return true;
}

bool QtDialogs::SuccessRateSettings(SuccessSettings& settings, const SuccessDialogContext& context) {
  SuccessDialog dialog(settings, context, mainWindow_);
  // As in PlanAssumptions, settings is assigned only after acceptance.
  if (dialog.exec() != QDialog::Accepted) return false;
  settings = dialog.settings();
  return true;
}

}  // namespace fundscape
