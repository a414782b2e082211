// SPDX-License-Identifier: GPL-3.0-or-later
// The tip buttons' help texts and the about box.
#include "platform/dialogs.h"
#include "ui/help_texts.h"
#include "ui/qt/main_window.h"

namespace fundscape {

void MainWindow::DisplayTip(int id) {
  HelpText help;
  if (TipHelp(id, help)) dialogs_.MsgBoxX(help.text, mb::kInfo, help.title);
}

void MainWindow::About() {
  const HelpText about = AboutText();
  dialogs_.MsgBoxX(about.text, mb::kInfo, about.title);
}

}  // namespace fundscape
