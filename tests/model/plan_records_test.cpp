// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plan_records.h"

#include <gtest/gtest.h>

namespace fundscape {
namespace {

// Room for the terminator counts towards a field's capacity, so a 100-byte field holds 99
// characters and a 15-byte one holds 14.
TEST(PlanRecords, TextFieldsAreCutToCapacity) {
  PlanLine line{};
  StoreText(line.Desc, std::string(100, 'd'));
  EXPECT_EQ(ReadText(line.Desc), std::string(99, 'd'));
  StoreText(line.Age, std::string(15, '7'));
  EXPECT_EQ(ReadText(line.Age), std::string(14, '7'));
}

TEST(PlanRecords, StoringShorterTextKeepsBytesAfterTheTerminator) {
  PlanLine line{};
  StoreText(line.LumpInc, "25000");
  StoreText(line.LumpInc, "5");
  // "25000" fills six bytes with its terminator; storing "5" rewrites the first two and leaves
  // "000" and the old terminator behind.
  const char expected[] = {'5', '\0', '0', '0', '0', '\0'};
  EXPECT_EQ(std::string(line.LumpInc, 6), std::string(expected, 6));
  EXPECT_EQ(ReadText(line.LumpInc), "5");

  PlanLine again = line;
  StoreText(again.LumpInc, "5");
  EXPECT_EQ(std::memcmp(&line, &again, sizeof line), 0);
}

TEST(PlanRecords, ImageIsBasicThenAdvanced) {
  BasicPlanRecord B{};
  AdvancedPlanRecord A{};
  B.AgeNow = 0x01020304;
  A.Years[3].Age = 7;
  const std::string image = RecordImage(B, A);
  ASSERT_EQ(image.size(), 68585u);
  EXPECT_EQ(static_cast<unsigned char>(image[4]), 0x04);  // little-endian
  // Rows are 292 bytes apart, so row 3 lies 876 bytes past row 0 and its Age starts at 39093 + 876
  // = 39969.
  EXPECT_EQ(static_cast<unsigned char>(image[12292 + 26801 + 292 * 3]), 7);
}

}  // namespace
}  // namespace fundscape
