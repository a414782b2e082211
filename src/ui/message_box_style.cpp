// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_box_style.h"

#include <algorithm>

#include "platform/dialogs.h"

namespace fundscape {

MsgBoxLayout DecodeMsgBoxStyle(int style) {
  MsgBoxLayout box;
  switch (style & 0xF) {
    case mb::kOkCancel: box.buttons = {mb::kIdOk, mb::kIdCancel}; break;
    case mb::kAbortRetryIgnore: box.buttons = {mb::kIdAbort, mb::kIdRetry, mb::kIdIgnore}; break;
    case mb::kYesNoCancel: box.buttons = {mb::kIdYes, mb::kIdNo, mb::kIdCancel}; break;
    case mb::kYesNo: box.buttons = {mb::kIdYes, mb::kIdNo}; break;
    case mb::kRetryCancel: box.buttons = {mb::kIdRetry, mb::kIdCancel}; break;
    case 0x6: box.buttons = {mb::kIdCancel, 10, 11}; break;  // Cancel, Try Again, Continue
    default: box.buttons = {mb::kIdOk}; break;                // OK, and any unknown value
  }
  switch ((style >> 4) & 0xF) {
    case 1: box.icon = MsgIcon::Stop; break;
    case 2: box.icon = MsgIcon::Question; break;
    case 3: box.icon = MsgIcon::Exclamation; break;
    case 4: box.icon = MsgIcon::Information; break;
    default: box.icon = MsgIcon::None; break;
  }
  // Default button from bits 8 to 11; one past the last button falls back to the first.
  const int wanted = (style >> 8) & 0xF;
  box.defaultButton = wanted < static_cast<int>(box.buttons.size()) ? wanted : 0;

  // A box with a Cancel button is dismissed as Cancel, an OK-only box as OK.
  // A Yes/No box dismissed is not answered: Cancel, never No (a No may delete
  // something). Abort/Retry/Ignore insists on an answer.
  if (std::find(box.buttons.begin(), box.buttons.end(), mb::kIdCancel) != box.buttons.end()) {
    box.escapeResult = mb::kIdCancel;
  } else if (box.buttons.size() == 1) {
    box.escapeResult = mb::kIdOk;
  } else if ((style & 0xF) == mb::kYesNo) {
    box.escapeResult = mb::kIdCancel;
  }
  // Application-, system- and task-modal all block the whole program here.
  box.applicationModal = true;
  return box;
}

}  // namespace fundscape
