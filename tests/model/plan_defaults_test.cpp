// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/plan_defaults.h"

#include <gtest/gtest.h>

#include <cstring>

namespace fundscape {
namespace {

using Row = std::array<const char*, 12>;

// The returned pointers refer to strings that the next call on the same thread overwrites, so a
// Row must be used up before LineTexts runs again. The order of the fields here is the column
// order of the expected tables.
Row LineTexts(const PlanLine& L) {
  static thread_local std::string t[12];
  t[0] = ReadText(L.Desc), t[1] = ReadText(L.Age), t[2] = ReadText(L.IntPct);
  t[3] = ReadText(L.InfPct), t[4] = ReadText(L.AltInfPct), t[5] = ReadText(L.LumpInc);
  t[6] = ReadText(L.SocSec), t[7] = ReadText(L.Work), t[8] = ReadText(L.Other);
  t[9] = ReadText(L.LumpExp), t[10] = ReadText(L.Exp), t[11] = ReadText(L.AltExp);
  Row r;
  for (int i = 0; i < 12; ++i) r[i] = t[i].c_str();
  return r;
}

void ExpectLines(const AdvancedPlanRecord& A, const std::vector<Row>& want) {
  for (std::size_t i = 0; i < want.size(); ++i) {
    const Row got = LineTexts(A.Lines[i + 1]);
    for (int c = 0; c < 12; ++c) EXPECT_STREQ(got[c], want[i][c]) << "line " << i + 1 << " field " << c;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(&A);
  const std::size_t from = offsetof(AdvancedPlanRecord, Lines) + sizeof(PlanLine) * (want.size() + 1);
  for (std::size_t i = 0; i < sizeof A; ++i) {
    if (i >= offsetof(AdvancedPlanRecord, Lines) + sizeof(PlanLine) && i < from) continue;
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
  }
}

TEST(PlanDefaults, DefaultAdvancedPlanAndExample1AreTheSame) {
  AdvancedPlanRecord A, B;
  // Two different non-zero fills make a byte that a reset leaves unwritten show up, both as a
  // difference between A and B and as a non-zero byte in ExpectLines.
  std::memset(&A, 0x5A, sizeof A);
  std::memset(&B, 0x33, sizeof B);
  ResetAdvanced(A);
  Example1(B);
  EXPECT_TRUE(SameBytes(A, B));
  ExpectLines(A, {
                     {"Current Age", "30", "5.0", "2.0", "2.0", "25000", "", "500", "", "", "", ""},
                     {"Retirement", "65", "4.0", "2.0", "2.0", "", "", "1000", "", "", "3000", ""},
                 });
}

TEST(PlanDefaults, Example2) {
  AdvancedPlanRecord A;
  std::memset(&A, 0x5A, sizeof A);
  Example2(A);
  // An empty text and "0" are different contents and must not be swapped: European Tour has "0"
  // where Wedding Plans has an empty field.
  ExpectLines(A, {
                     {"Current Age", "30", "6.0", "4.0", "3.0", "50000", "", "500", "", "", "", ""},
                     {"Family Trip", "45", "", "", "", "", "", "", "", "15000", "", ""},
                     {"Retirement", "65", "6.0", "3.0", "4.0", "", "1200", "300", "50", "", "3500", ""},
                     {"Nursing Care", "65", "", "", "", "", "", "", "", "", "", "500"},
                     {"Wedding Plans", "68", "", "", "", "", "", "", "", "40000", "", ""},
                     {"European Tour", "70", "", "", "", "", "1400", "", "0", "15000", "", ""},
                     {"House Sale", "75", "", "", "", "75000", "", "0", "", "", "2500", ""},
                     {"SocSec", "80", "", "", "", "", "1600", "", "", "", "", ""},
                 });
}

}  // namespace
}  // namespace fundscape
