// SPDX-License-Identifier: GPL-3.0-or-later
// The help that ships with the program: which page opens for the control or
// dialog in focus.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace fundscape {

inline constexpr char kHelpContents[] = "index.html";

// The page (with its anchor) for the innermost of `context` that has one:
// the names of the focus widget's classes and object names, innermost first.
// The contents when none has.
std::string HelpPageFor(std::span<const std::string> context);

// Every page the table names, for the check that each exists.
std::span<const std::string_view> HelpPagesNamed();

}  // namespace fundscape
