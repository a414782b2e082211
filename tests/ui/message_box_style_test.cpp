// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/message_box_style.h"

#include <gtest/gtest.h>

#include <vector>

namespace fundscape {
namespace {

TEST(MessageBoxStyle, ButtonsIconAndDismissal) {
  struct Case {
    int style;
    std::vector<int> buttons;
    MsgIcon icon;
    int escape;
  } const cases[] = {
      {0x2023, {6, 7, 2}, MsgIcon::Question, 2},       // the save prompts
      {0x2040, {1}, MsgIcon::Information, 1},          // help, about, summary
      {0x0000, {1}, MsgIcon::None, 1},
      {0x0001, {1, 2}, MsgIcon::None, 2},
      {0x0012, {3, 4, 5}, MsgIcon::Stop, 0},           // Abort/Retry/Ignore insists on an answer
      {0x0034, {6, 7}, MsgIcon::Exclamation, 2},       // Yes/No dismissed is unanswered, never No
      {0x2024, {6, 7}, MsgIcon::Question, 2},          // the recovery question
      {0x1045, {4, 2}, MsgIcon::Information, 2},       // system-modal reads like task-modal
      {0x0006, {2, 10, 11}, MsgIcon::None, 2},         // Cancel, Try Again, Continue
      {0x000F, {1}, MsgIcon::None, 1},                 // unknown button value: OK
      {0x0070, {1}, MsgIcon::None, 1},                 // unknown icon value: none
  };
  for (const Case& c : cases) {
    const MsgBoxLayout box = DecodeMsgBoxStyle(c.style);
    EXPECT_EQ(box.buttons, c.buttons) << std::hex << c.style;
    EXPECT_EQ(box.icon, c.icon) << std::hex << c.style;
    EXPECT_EQ(box.escapeResult, c.escape) << std::hex << c.style;
    EXPECT_TRUE(box.applicationModal);
  }
}

TEST(MessageBoxStyle, DefaultButton) {
  EXPECT_EQ(DecodeMsgBoxStyle(0x2023).defaultButton, 0);
  EXPECT_EQ(DecodeMsgBoxStyle(0x2123).defaultButton, 1);
  EXPECT_EQ(DecodeMsgBoxStyle(0x2223).defaultButton, 2);
  EXPECT_EQ(DecodeMsgBoxStyle(0x0104).defaultButton, 1);
  EXPECT_EQ(DecodeMsgBoxStyle(0x0200).defaultButton, 0);  // past the last button: the first
}

}  // namespace
}  // namespace fundscape
