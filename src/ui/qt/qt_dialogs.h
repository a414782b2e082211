// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs interface shown with Qt's own dialogs, placed relative to the
// main window.
#pragma once

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

#include "platform/dialogs.h"

class QAbstractButton;
class QMessageBox;

namespace fundscape {

class QtDialogs : public Dialogs {
 public:
  // Dialogs open relative to this window; until it is set, relative to (0, 0).
  void setMainWindow(QWidget* window) { mainWindow_ = window; }

  int MsgBoxX(const std::string& text, int style, const std::string& title) override;
  int SystemMsgBox(const std::string& text, int style, const std::string& title) override;
  int MsgBoxAt(const std::string& text, int style, const std::string& title, int x, int y) override;
  std::string InputBox(const std::string& prompt, const std::string& title, const std::string& defaultText,
                       int x, int y) override;
  int32_t SelectColor(int32_t colour, std::array<int32_t, 16>& customColors) override;
  std::optional<std::filesystem::path> OpenFileName(const std::filesystem::path& start) override;
  std::optional<std::filesystem::path> SaveFileName(const std::filesystem::path& start) override;
  bool PrintChoice(PrintTarget& target) override;
  bool OpenUrl(const std::string& url) override;
  bool SuccessRateSettings(SuccessSettings& settings, const SuccessDialogContext& context) override;
  bool PlanAssumptions(PlanExtension& ext, int retAge) override;

  // The message box MsgBoxX shows, built but not opened; `results` receives
  // the result of each button. Exposed for tests of the style mapping.
  static QMessageBox* BuildMessageBox(const std::string& text, int style, const std::string& title,
                                      std::vector<std::pair<QAbstractButton*, int>>& results);

  // Where SBProc puts a message box: the main window's corner + (100, 100).
  QPoint SBProc() const;

 private:
  QPoint mainCorner() const;
  std::optional<std::filesystem::path> FileName(const std::filesystem::path& start, bool save);

  QPointer<QWidget> mainWindow_;
};

}  // namespace fundscape
