// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_texts.h"

#include "model/version.h"

namespace fundscape {
namespace {

// Builds the texts of the tip buttons and the about box, and the two addresses the help offers.
// The texts are put together from pieces by Join, with a CR LF pair for each line break. Each
// address has two overloads: the one without a parameter hands the build's setting to the one that
// does the work, and that one answers an empty setting with an empty string.
constexpr const char* kCrLf = "\r\n";

// Nothing is put between the pieces, so a piece has to end in its own space where the sentence
// runs on into the next. Neighbouring literals without a comma between them are merged by the
// compiler and count as one piece. No piece may be null, since appending a null pointer to a
// string is undefined.
std::string Join(std::initializer_list<const char*> pieces) {
  std::string text;
  for (const char* piece : pieces) text += piece;
  return text;
}

// Works on its own copy of the address and removes every slash at the end, not just one: "host//"
// becomes "host". The test for empty comes first because back() on an empty string is undefined; a
// text of slashes alone ends up empty.
std::string WithoutTrailingSlash(std::string address) {
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address;
}

}  // namespace

// The tips are quoted word for word, their misspellings ("investements",
// "agressive", "then" for "than") included: do not correct them.
bool TipHelp(int id, HelpText& out) {
  // A short name keeps the lists readable: "n, n" ends the line and leaves a blank one after it.
  const char* n = kCrLf;
  // Each case fills both title and text, so nothing of an earlier tip stays behind in a reused
  // out. For an unknown id out is not touched, so the caller has to look at the result before
  // showing it. The order of the cases has no effect.
  switch (id) {
    case 506:
      out = {"Current/Retirement Age",
             Join({"Current Age is the age at which you plan to begin saving for retirement. Normally, this is your "
                   "age right now! ",
                   n, n, "Retirement Age is the age at which you plan to stop your primary career. ",
                   "At that point you stop saving money and begin to live off the money you've saved throughout "
                   "pre-retirement!"})};
      return true;
    case 507:
      out = {"Pre-Retirement Net Worth",
             Join({"Your current net worth is the money you have in a savings account, or any other money ",
                   "you've invested (such as stocks). This is money you plan not to use until retirement! ", n, n,
                   "If you plan to live in your house until you die, the equity in your house should not be "
                   "included in this value."})};
      return true;
    case 509:
      out = {"Pre-Retirement Savings",
             Join({"Typically, pre-retirement savings are based on how much money you earn. ", n, n,
                   "A minimal savings ", "amount might be only 5% of your take home pay, whereas a more nominal "
                   "saving amount ",
                   "would be 10%-15% of your income.", n, n,
                   "A very agressive saving plan would be 20%-25% of your take home income."})};
      return true;
    case 508:
      out = {"Pre-Retirement Interest/Inflation",
             Join({"Interest rates for most investements tend to run in the 2%-6% range. If your interest rates "
                   "are less ",
                   "then you should definitely consider moving your investments.  If you get more, then you're "
                   "doing generally ",
                   "better than most investors - but certainly not as well as possible, where many investors seek "
                   "and achieve double-digit ",
                   "returns.", n, n, "Inflation isn't something you can shop around for. You get whatever the economy ",
                   "has to offer. But, you can plan for inflation rates that might be above average. ", n, n,
                   "Typical US inflation rates of 2%-4% are considered normal. But there have been ",
                   "times when double digit inflation has been seen. That's especially true with ",
                   "medical expenses which have inflation rates higher than most other expenses! "})};
      return true;
    case 510:
      out = {"Fixed Retirement Net Worth",
             Join({"Sometimes you just like to wonder, 'What if I had a million dollars when I retired?'. That is "
                   "what you put in ",
                   "this setting to help you see what retirement would be like, if you were rich! "})};
      return true;
    case 511:
      // The space at the end of this title is part of the quoted text; code that compares titles
      // has to allow for it.
      out = {"Retirement Monthly Income ",
             Join({"Even though you've stopped working at your primary career, you may still have some ",
                   "income coming in during retirement - such as social security or part time work! "})};
      return true;
    case 512:
      out = {"Retirement Monthly Expenses",
             Join({"It's not unusual for expenses to drop during retirement. However, specific action ",
                   "usually needs to be taken for that to happen - such as paying of a mortgage or downsizing to a "
                   "smaller house.",
                   n, n,
                   "A rule of thumb sometimes used is that post-retirement expenses can be reduced to as little as "
                   "85% of your pre-retirement expenses."})};
      return true;
    case 513:
      out = {"Retirement Interest",
             Join({"During pre-retirement investors often take higher risks because they have time to ",
                   "correct any problems that arise. But during retirement assets are often placed ",
                   "in safer investements, but usually lower interest rates. ", n, n, "While Pre-Retirement ",
                   "interest rates of 5%+ are sought, safer post-retirement investments sometimes yield less. "})};
      return true;
    case 514:
      // The text matches the inflation half of tip 508 but for one space before the blank line.
      // They are separate literals, so a change to one does not reach the other.
      out = {"Retirement Inflation",
             Join({"Inflation isn't something you can shop around for. You get whatever the economy ",
                   "has to offer. But, you can plan for inflation rates that might be above average.", n, n,
                   "Typical US inflation rates of 2%-4% are considered normal. But there have been ",
                   "times when double digit inflation has been seen. That's especially true with ",
                   "medical expenses which have inflation rates higher than most other expenses! "})};
      return true;
    default:
      return false;
  }
}

HelpText AboutText() {
  const char* n = kCrLf;
  // The disclaimer is broken into lines by hand, with one n after each, so a reworded sentence
  // needs its breaks set again.
  return {"About",
          Join({"Fundscape   v", kVersionText, n, n, "Plan inputs are entered in now-year dollars.", n,
                "Graph values are end of year Net Worth in then-year dollars.", n, n,
                "Disclaimer:  Use at your own risk!  While an honest attempt has", n,
                "been made to ensure the accuracy of Fundscape you should", n,
                "consult a professional retirement planner when making financial decisions!", n})};
}

std::string OnlineHelpUrl(std::string_view site) {
  // Without this test an unset site would give the bare path, which a caller could not tell from a
  // real address by looking for an empty string.
  if (site.empty()) return {};
  // The path brings its own leading slash, so "host" and "host/" give the same address.
  return WithoutTrailingSlash(std::string(site)) + "/sw/fundscape.htm";
}

std::string AuthorMailUrl(std::string_view address) {
  // As with the help page, empty tells the caller that there is no link to offer.
  if (address.empty()) return {};
  // The address goes in as it stands, without percent-encoding, so the build setting must already
  // be in the form a mailto link needs.
  return "mailto:" + std::string(address) + "?subject=Fundscape";
}

std::string OnlineHelpUrl() { return OnlineHelpUrl(FUNDSCAPE_HELP_SITE); }

std::string AuthorMailUrl() { return AuthorMailUrl(FUNDSCAPE_AUTHOR_MAIL); }

}  // namespace fundscape
