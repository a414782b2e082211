// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qt/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "model/version.h"
#include "ui/command_table.h"

namespace fundscape {

namespace {

// Turns the program's arguments into help, a version text, a usage error or a plan to open.
// ParseCommandLine only decides and prints nothing; its two callers print and choose the exit
// status. In both callers a returned number means the program should end with it, and nullopt
// means it goes on.
QString ProgramName(const QStringList& arguments) {
  const QString name = arguments.isEmpty() ? QString() : QFileInfo(arguments.first()).fileName();
  return name.isEmpty() ? QStringLiteral("fundscape") : name;
}

QString HelpText(const QString& program) {
  return QStringLiteral(
             "Usage: %1 [options] [PLAN.pln]\n"
             "Fundscape projects a retirement plan year by year to age 100.\n"
             "\n"
             "Options:\n"
             "  -h, --help     Shows this help and ends.\n"
             "  -v, --version  Shows the version and ends.\n"
             "\n"
             "Arguments:\n"
             "  PLAN.pln       A plan file to open at start.\n"
             "\n"
             "In the window, %2 shows or hides the success rate of the plan on display\n"
             "(Settings, Show Success Rate; its options under Success Rate Settings ...).\n")
      .arg(program, QLatin1String(kShowSuccessKey));
}

void Print(std::FILE* to, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), to);
  // Flushed at once, since the callers return an exit status right after printing.
  std::fflush(to);
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  const QString program = ProgramName(arguments);
  QCommandLineParser parser;
  // With this mode "-hv" is read as -h and -v together, not as one option named "hv".
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
  const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
  const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
  parser.addOption(help);
  parser.addOption(version);
  const bool parsed = parser.parse(arguments);

  CommandLine line;
  // Help is tested before version, and both before any fault, so "a.pln b.pln --help" shows the
  // help instead of an error.
  if (parser.isSet(help)) {
    line.action = CommandLine::Action::Help;
    line.text = HelpText(program);
    return line;
  }
  if (parser.isSet(version)) {
    line.action = CommandLine::Action::Version;
    line.text = QStringLiteral("Fundscape %1\n").arg(QLatin1String(kVersionText));
    return line;
  }
  QString fault;
  const QStringList plans = parser.positionalArguments();
  if (!parsed) {
    fault = parser.errorText();
  } else if (plans.size() > 1) {
    // Reached only when parsing succeeded; "a.pln b.pln" gives "not 2".
    fault = QStringLiteral("Only one plan file can be opened at start, not %1.").arg(plans.size());
  }
  if (!fault.isEmpty()) {
    line.action = CommandLine::Action::Error;
    // Both values go in through one arg call, so a "%2" inside the program name is not replaced by
    // the fault.
    line.text = QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, fault);
    return line;
  }
  if (!plans.isEmpty()) line.plan = plans.first();
  return line;
}

// Works from the raw argv alone, so no application object is needed to build the list.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine line = ParseCommandLine(arguments);
  // A usage error also gives nullopt here and is not printed; ReadCommandLine reports it when it
  // parses the arguments.
  if (line.action != CommandLine::Action::Help && line.action != CommandLine::Action::Version) return std::nullopt;
  Print(stdout, line.text);
  return 0;
}

// startPlan is written only when nullopt is returned, and becomes empty when no plan was named; on
// help, version or an error it keeps its old value.
std::optional<int> ReadCommandLine(const QStringList& arguments, std::string& startPlan) {
  const CommandLine line = ParseCommandLine(arguments);
  if (line.action == CommandLine::Action::Help || line.action == CommandLine::Action::Version) {
    Print(stdout, line.text);
    return 0;
  }
  if (line.action == CommandLine::Action::Error) {
    Print(stderr, line.text);
    return kUsageExitStatus;
  }
  // The name's bytes as the system gave them, as the file calls expect.
  startPlan = QFile::encodeName(line.plan).toStdString();
  return std::nullopt;
}

}  // namespace fundscape
