// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/help_texts.h"
#include "model/version.h"

#include <gtest/gtest.h>

#include <string>

namespace fundscape {
namespace {

// Pins the wording of the help texts: the tips with ids 506 to 514, the About box and the two
// address builders. TipHelp fills a HelpText passed to it and returns whether the id has a tip, so
// the tests look at both the answer and the object. The kTips table holds whole expected strings,
// which means that a change to a tip's wording has to be made here as well. The inflation test
// compares two tips with each other instead of with the table.
struct TipCase {
  int id;
  const char* title;
  const char* text;
};

// Every text as the user reads it, whole.
const TipCase kTips[] = {
    {506, "Current/Retirement Age",
     "Current Age is the age at which you plan to begin saving for retirement. Normally, this is your age right now! \r\n\r\nRetirement Age is the age at which you plan to stop your primary career. At that point you stop saving money and begin to live off the money you've saved throughout pre-retirement!"},
    {507, "Pre-Retirement Net Worth",
     "Your current net worth is the money you have in a savings account, or any other money you've invested (such as stocks). This is money you plan not to use until retirement! \r\n\r\nIf you plan to live in your house until you die, the equity in your house should not be included in this value."},
    {509, "Pre-Retirement Savings",
     "Typically, pre-retirement savings are based on how much money you earn. \r\n\r\nA minimal savings amount might be only 5% of your take home pay, whereas a more nominal saving amount would be 10%-15% of your income.\r\n\r\nA very agressive saving plan would be 20%-25% of your take home income."},
    {508, "Pre-Retirement Interest/Inflation",
     "Interest rates for most investements tend to run in the 2%-6% range. If your interest rates are less then you should definitely consider moving your investments.  If you get more, then you're doing generally better than most investors - but certainly not as well as possible, where many investors seek and achieve double-digit returns.\r\n\r\nInflation isn't something you can shop around for. You get whatever the economy has to offer. But, you can plan for inflation rates that might be above average. \r\n\r\nTypical US inflation rates of 2%-4% are considered normal. But there have been times when double digit inflation has been seen. That's especially true with medical expenses which have inflation rates higher than most other expenses! "},
    {510, "Fixed Retirement Net Worth",
     "Sometimes you just like to wonder, 'What if I had a million dollars when I retired?'. That is what you put in this setting to help you see what retirement would be like, if you were rich! "},
    {511, "Retirement Monthly Income ",
     "Even though you've stopped working at your primary career, you may still have some income coming in during retirement - such as social security or part time work! "},
    {512, "Retirement Monthly Expenses",
     "It's not unusual for expenses to drop during retirement. However, specific action usually needs to be taken for that to happen - such as paying of a mortgage or downsizing to a smaller house.\r\n\r\nA rule of thumb sometimes used is that post-retirement expenses can be reduced to as little as 85% of your pre-retirement expenses."},
    {513, "Retirement Interest",
     "During pre-retirement investors often take higher risks because they have time to correct any problems that arise. But during retirement assets are often placed in safer investements, but usually lower interest rates. \r\n\r\nWhile Pre-Retirement interest rates of 5%+ are sought, safer post-retirement investments sometimes yield less. "},
    {514, "Retirement Inflation",
     "Inflation isn't something you can shop around for. You get whatever the economy has to offer. But, you can plan for inflation rates that might be above average.\r\n\r\nTypical US inflation rates of 2%-4% are considered normal. But there have been times when double digit inflation has been seen. That's especially true with medical expenses which have inflation rates higher than most other expenses! "},
};

// Title and text must match to the character, including the CR LF breaks and trailing blanks; the
// title for id 511, for example, ends in a blank.
TEST(HelpTexts, EveryTipTextAndTitle) {
  for (const TipCase& c : kTips) {
    HelpText help;
    // Ends the test at the first id without a tip, since help would then hold nothing worth
    // comparing.
    ASSERT_TRUE(TipHelp(c.id, help)) << c.id;
    EXPECT_EQ(help.title, c.title) << c.id;
    EXPECT_EQ(help.text, c.text) << c.id;
  }
}

// 505 and 515 lie just outside the range of tips on either side, and 534 is the id of a combo box
// on the Basic panel.
TEST(HelpTexts, OtherIdsHaveNoTip) {
  for (int id : {0, 505, 515, 534, 1000}) {
    // The marker text shows whether a failed lookup still wrote to the title.
    HelpText help{"untouched", "untouched"};
    EXPECT_FALSE(TipHelp(id, help)) << id;
    EXPECT_EQ(help.title, "untouched");
  }
}

// Tip 508 ends with the same inflation advice that makes up the whole of tip 514. Whoever edits
// one of them has to edit the other, and the blank before the line break after "average." is the
// one difference allowed.
TEST(HelpTexts, InflationParagraphsDifferOnlyInOneBlank) {
  HelpText pre;
  HelpText ret;
  ASSERT_TRUE(TipHelp(508, pre));
  ASSERT_TRUE(TipHelp(514, ret));
  // Drops the interest paragraph that comes first in tip 508. If the search text were gone, find
  // would give npos and substr would throw, which also fails the test.
  const std::string tail = pre.text.substr(pre.text.find("Inflation isn't"));
  std::string withoutBlank = tail;
  // "average. " has its full stop at offset 7 and its blank at offset 8, so erasing one character
  // there removes the blank and keeps the full stop.
  withoutBlank.erase(withoutBlank.find("average. ") + 8, 1);
  EXPECT_EQ(withoutBlank, ret.text);
}

// The version comes from kVersionText, so a new version number needs no change here, while the
// rest of the text is compared literally.
TEST(HelpTexts, AboutBox) {
  const HelpText about = AboutText();
  EXPECT_EQ(about.title, "About");
  EXPECT_EQ(about.text,
            std::string("Fundscape   v") + kVersionText + "\r\n\r\nPlan inputs are entered in now-year dollars.\r\nGraph values are end of year Net Worth in then-year dollars.\r\n\r\nDisclaimer:  Use at your own risk!  While an honest attempt has\r\nbeen made to ensure the accuracy of Fundscape you should\r\nconsult a professional retirement planner when making financial decisions!\r\n");
}

// The calls without an argument are compared with the same functions given the build's settings,
// so the test holds whatever those settings are. The exact form of the results is checked with
// made-up values.
TEST(HelpTexts, AddressesFromTheBuildSettings) {
  EXPECT_EQ(OnlineHelpUrl(), OnlineHelpUrl(FUNDSCAPE_HELP_SITE));
  EXPECT_EQ(AuthorMailUrl(), AuthorMailUrl(FUNDSCAPE_AUTHOR_MAIL));
  EXPECT_EQ(OnlineHelpUrl("https://fundscape.test/"), "https://fundscape.test/sw/fundscape.htm");
  EXPECT_EQ(AuthorMailUrl("me@fundscape.test"), "mailto:me@fundscape.test?subject=Fundscape");
  // No address in the build: nothing to open, and the item goes.
  EXPECT_EQ(OnlineHelpUrl(""), "");
  // An empty address must not turn into a mail link that has a subject and no recipient. The
  // accessibility test relies on this empty result to decide whether the Help menu should offer
  // "Email Author".
  EXPECT_EQ(AuthorMailUrl(""), "");
}

}  // namespace
}  // namespace fundscape
