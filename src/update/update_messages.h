// SPDX-License-Identifier: GPL-3.0-or-later
// The update's message boxes: their texts and styles, and where they open.
#pragma once

#include <string>

namespace fundscape {

class Dialogs;

inline constexpr const char* kUpdateCaption = "Online Update";

inline constexpr const char* kNoUpdateInfo = "Update information not available!";
inline constexpr const char* kLatestUpdate = "You have the latest update!";
inline constexpr const char* kAskDownload = "Update available. Download and install?";
inline constexpr const char* kDownloadNotFound = "Download file Not found!";
inline constexpr const char* kDownloadFailed = "Download of updated version failed!";
inline constexpr const char* kAskRestart = "Download complete. Install and restart?";

inline constexpr int kStyleWarnOk = 8240;        // task-modal, exclamation mark, OK
inline constexpr int kStyleInfoOk = 8256;        // task-modal, information, OK
inline constexpr int kStyleAskOkCancel = 8225;   // task-modal, question mark, OK and Cancel
inline constexpr int kStyleWarnOkCancel = 8241;  // task-modal, exclamation mark, OK and Cancel

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};
struct ScreenPoint {
  int x = 0, y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// The corner that centres a box of this size over the window, halves rounded to even.
ScreenPoint CenterOver(int width, int height, const ScreenRect& window);

// The update's message box, its corner where a 300 by 200 box would be
// centred over the window; returns the button pressed.
int MsgBoxUpdate(Dialogs& dialogs, const ScreenRect& window, const std::string& text, int style);

}  // namespace fundscape
