// SPDX-License-Identifier: GPL-3.0-or-later
// The help texts of the tip buttons, the about box and the help addresses.
#pragma once

#include <string>
#include <string_view>

namespace fundscape {

struct HelpText {
  std::string title;
  std::string text;
};

// The help of tip button 506 to 514; false for any other id.
bool TipHelp(int id, HelpText& out);

HelpText AboutText();

// The online-help page and the mail link, from the build's settings; empty
// when the build names no site or no address (the help ships with the program).
std::string OnlineHelpUrl();
std::string AuthorMailUrl();
std::string OnlineHelpUrl(std::string_view site);
std::string AuthorMailUrl(std::string_view address);

}  // namespace fundscape
