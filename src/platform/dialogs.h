// SPDX-License-Identifier: GPL-3.0-or-later
// Every modal interaction goes through this interface, so core code can ask
// and tests can answer without a window.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>


namespace fundscape {

// Message-box styles and results, as the program's logic uses them.
namespace mb {
inline constexpr int kOk = 0x0;
inline constexpr int kOkCancel = 0x1;
inline constexpr int kAbortRetryIgnore = 0x2;
inline constexpr int kYesNoCancel = 0x3;
inline constexpr int kYesNo = 0x4;
inline constexpr int kRetryCancel = 0x5;
inline constexpr int kIconHand = 0x10;
inline constexpr int kIconQuestion = 0x20;
inline constexpr int kIconExclamation = 0x30;
inline constexpr int kIconInformation = 0x40;
inline constexpr int kTaskModal = 0x2000;
inline constexpr int kSavePrompt = 0x2023;  // Yes/No/Cancel, question, task-modal
inline constexpr int kInfo = 0x2040;        // OK, information, task-modal

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;
}  // namespace mb

// Filled in by the windowing layer: what the print dialog chose.
struct PrintTarget;

// The success rate's settings and what its dialog shows beside them.
struct SuccessSettings;
struct SuccessDialogContext;
// The plan's own assumptions ("Plan Assumptions").
struct PlanExtension;

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Returns the pressed button's id (1 OK, 2 Cancel, 6 Yes, 7 No, ...).
  virtual int MsgBoxX(const std::string& text, int style, const std::string& title) = 0;

  // The system's own box, placed where the desktop puts it rather than at the
  // main window; its text keeps columns of padded fields lined up.
  virtual int SystemMsgBox(const std::string& text, int style, const std::string& title) {
    return MsgBoxX(text, style, title);
  }

  // The same box with its top-left corner at a screen point of the caller's choosing.
  virtual int MsgBoxAt(const std::string& text, int style, const std::string& title, int x, int y) {
    static_cast<void>(x);
    static_cast<void>(y);
    return MsgBoxX(text, style, title);
  }

  // The one-line input box; empty on Cancel. At most 255 characters.
  virtual std::string InputBox(const std::string& prompt, const std::string& title,
                               const std::string& defaultText, int x, int y) = 0;

  // Returns the chosen colour, or `colour` itself on Cancel; custom colours are kept.
  virtual int32_t SelectColor(int32_t colour, std::array<int32_t, 16>& customColors) = 0;

  // File dialogs with the plan filter; `start` is a folder or a file. Empty when cancelled.
  virtual std::optional<std::filesystem::path> OpenFileName(const std::filesystem::path& start) = 0;
  virtual std::optional<std::filesystem::path> SaveFileName(const std::filesystem::path& start) = 0;

  // The print dialog; false when cancelled.
  virtual bool PrintChoice(PrintTarget& target) = 0;

  // Opens a web page or mail link with the desktop's handler.
  virtual bool OpenUrl(const std::string& url) = 0;

  // "Success Rate Settings": true with `settings` replaced on OK; false, and
  // `settings` untouched, on Cancel.
  virtual bool SuccessRateSettings(SuccessSettings& settings, const SuccessDialogContext& context) {
    static_cast<void>(settings);
    static_cast<void>(context);
    return false;
  }

  // "Plan Assumptions": true with `ext` replaced on OK; false, and `ext`
  // untouched, on Cancel. `retAge` places the default pair in the preview.
  virtual bool PlanAssumptions(PlanExtension& ext, int retAge) {
    static_cast<void>(ext);
    static_cast<void>(retAge);
    return false;
  }
};

}  // namespace fundscape
