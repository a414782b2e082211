// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: "fundscape [PLAN.pln]", --help and --version.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

namespace fundscape {

struct CommandLine {
  // Help and Version win over everything else on the line: asking for help
  // always gets it, even beside a mistyped option.
  enum class Action { Run, Help, Version, Error };
  Action action = Action::Run;
  QString plan;  // the plan to open at start; empty when none is named
  QString text;  // what Help, Version and Error print
};

// The status of a command line the program cannot follow.
inline constexpr int kUsageExitStatus = 2;

// `arguments` as QCoreApplication::arguments gives them: the program first.
CommandLine ParseCommandLine(const QStringList& arguments);

// Before the application object, so that they need no display and touch no
// home folder: answers --help and --version on standard output and returns
// the exit status; nullopt to go on.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv);

// After it, which has taken the toolkit's own options (-style, -platform ...)
// out: sets `startPlan` from the line and returns nullopt to go on, or
// reports the line's fault on standard error and returns kUsageExitStatus
// (help and the version as above, returning 0).
std::optional<int> ReadCommandLine(const QStringList& arguments, std::string& startPlan);

}  // namespace fundscape
