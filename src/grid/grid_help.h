// SPDX-License-Identifier: GPL-3.0-or-later
// The Advanced Plan's input instructions (the "Info" button).
#pragma once

#include <string>

#include "platform/dialogs.h"

namespace fundscape {

const std::string& GridHelpTitle();
const std::string& GridHelpText();
// The program's message box: information icon, OK, task-modal.
void ShowGridHelp(Dialogs& dialogs);

}  // namespace fundscape
