// SPDX-License-Identifier: GPL-3.0-or-later
// The help texts of the tip buttons, the about box and the help addresses.
#pragma once

#include <string>

namespace fundscape {

struct HelpText {
  std::string title;
  std::string text;
};

// The help of tip button 506 to 514; false for any other id.
bool TipHelp(int id, HelpText& out);

HelpText AboutText();

// The online-help page and the mail link, from the build's settings.
std::string OnlineHelpUrl();
std::string AuthorMailUrl();

}  // namespace fundscape
