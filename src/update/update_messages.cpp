// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/update_messages.h"

#include <cmath>

#include "platform/dialogs.h"

namespace fundscape {

// Centres the update's message boxes on a window; dividing by 2.0 keeps the half for nearbyint,
// and a box wider than the window starts left of it: 300 over 201 at x 0 gives -49.5, so -50.
ScreenPoint CenterOver(int width, int height, const ScreenRect& window) {
  const auto centred = [](int start, int outer, int inner) {
    return start + static_cast<int>(std::nearbyint((outer - inner) / 2.0));
  };
  return {centred(window.x, window.width, width), centred(window.y, window.height, height)};
}

int MsgBoxUpdate(Dialogs& dialogs, const ScreenRect& window, const std::string& text, int style) {
  const ScreenPoint corner = CenterOver(300, 200, window);
  return dialogs.MsgBoxAt(text, style, kUpdateCaption, corner.x, corner.y);
}

}  // namespace fundscape
