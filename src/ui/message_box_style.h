// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a numeric message-box style into buttons, icon and modality, and
// the result each button returns.
#pragma once

#include <vector>

namespace fundscape {

enum class MsgIcon { None, Stop, Question, Exclamation, Information };

struct MsgBoxLayout {
  std::vector<int> buttons;  // results of the buttons, left to right (1 OK, 2 Cancel, 6 Yes, 7 No, ...)
  MsgIcon icon = MsgIcon::None;
  int defaultButton = 0;     // index into buttons
  // Result of Esc or closing the box; 0 when the box cannot be dismissed so.
  // A Yes/No box closed unanswered gives Cancel, which none of its buttons
  // returns: only a pressed No may count as No.
  int escapeResult = 0;
  bool applicationModal = true;
};

MsgBoxLayout DecodeMsgBoxStyle(int style);

}  // namespace fundscape
