// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/command_line.h"

#include <gtest/gtest.h>

#include <QFile>

#include "model/version.h"

namespace fundscape {
namespace {

using Action = CommandLine::Action;

// Checks how program arguments become an action, a plan name and a text to print, and how
// ReadCommandLine turns that into a start plan or an exit status. The table test compares action
// and plan exactly but looks for only a part of the text. In each call the first argument is the
// program itself, as in a real start.
struct Case {
  QStringList arguments;  // after the program
  Action action;
  QString plan;
  QString text;  // a part of what is printed
};

TEST(CommandLine, ReadsThePlanHelpVersionAndFaults) {
  const QString version = QStringLiteral("Fundscape %1\n").arg(QLatin1String(kVersionText));
  const QString usage = QStringLiteral("Usage: fundscape [options] [PLAN.pln]\n");
  const QString tryHelp = QStringLiteral("\nTry 'fundscape --help' for more information.\n");
  const std::vector<Case> cases = {
      {{}, Action::Run, {}, {}},
      {{"/home/me/plans/retire.pln"}, Action::Run, "/home/me/plans/retire.pln", {}},
      {{"--help"}, Action::Help, {}, usage},
      {{"-h"}, Action::Help, {}, usage},
      {{"-?"}, Action::Help, {}, usage},
      {{"--version"}, Action::Version, {}, version},
      {{"-v"}, Action::Version, {}, version},
      // Asked for, help wins over a mistyped option beside it.
      {{"--bogus", "--help"}, Action::Help, {}, usage},
      {{"retire.pln", "--version"}, Action::Version, {}, version},
      {{"--bogus"}, Action::Error, {}, "fundscape: Unknown option 'bogus'." + tryHelp},
      {{"-x"}, Action::Error, {}, "fundscape: Unknown option 'x'." + tryHelp},
      {{"--help=yes"}, Action::Help, {}, usage},
      {{"a.pln", "b.pln"}, Action::Error, {}, "Only one plan file can be opened at start, not 2."},
      // A plan whose name starts with a dash comes after "--"; "--help" there is a name.
      {{"--", "-odd.pln"}, Action::Run, "-odd.pln", {}},
      {{"--", "--help"}, Action::Run, "--help", {}},
  };
  for (const Case& c : cases) {
    // The joined arguments are added to any failure message, which shows the row of the table that
    // failed.
    const QString shown = c.arguments.join(' ');
    SCOPED_TRACE(shown.toStdString());
    const CommandLine line = ParseCommandLine(QStringList{"/usr/bin/fundscape"} + c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.plan, c.plan);
    // Every text contains the empty string, so rows that expect no output need this check of their
    // own.
    if (c.text.isEmpty()) {
      EXPECT_TRUE(line.text.isEmpty()) << line.text.toStdString();
    } else {
      EXPECT_TRUE(line.text.contains(c.text)) << line.text.toStdString();
    }
  }
}

TEST(CommandLine, NamesTheProgramAsItWasStarted) {
  // The directory is dropped and the rest of the path is used both before the fault and in the
  // hint, so a renamed program names itself correctly.
  const CommandLine line = ParseCommandLine({"/opt/bin/fundscape-3", "--nope"});
  EXPECT_TRUE(line.text.startsWith("fundscape-3: ")) << line.text.toStdString();
  EXPECT_TRUE(line.text.contains("Try 'fundscape-3 --help'")) << line.text.toStdString();
}

TEST(CommandLine, ReadingSetsTheStartPlanOrReportsStatusTwo) {
  // A recognisable value, to show that a faulty command line leaves the start plan alone.
  std::string startPlan = "unchanged";
  EXPECT_EQ(ReadCommandLine({"fundscape", "--bogus"}, startPlan), kUsageExitStatus);
  EXPECT_EQ(startPlan, "unchanged");
  // No value returned means that the program goes on to start. The umlaut checks that the plan's
  // name is turned into the bytes used for file names.
  EXPECT_EQ(ReadCommandLine({"fundscape", QString::fromUtf8("Ruhestand \u00e4.pln")}, startPlan), std::nullopt);
  EXPECT_EQ(startPlan, QFile::encodeName(QString::fromUtf8("Ruhestand \u00e4.pln")).toStdString());
  // Without a plan argument the name left by the call before is cleared, not kept.
  EXPECT_EQ(ReadCommandLine({"fundscape"}, startPlan), std::nullopt);
  EXPECT_EQ(startPlan, "");
}

}  // namespace
}  // namespace fundscape
