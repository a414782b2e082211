// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/plan_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>

#include "temp_folder.h"

namespace fundscape {
namespace {

using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

// Records with every byte set, padding-free images included.
void FillRandom(BasicPlanRecord& B, AdvancedPlanRecord& A, unsigned seed) {
  // The fixed seed gives the same bytes on each run, so a mismatch can be reproduced. Tests pass
  // different seeds (1, 2, 3) and thus do not share record contents.
  std::mt19937 random(seed);
  auto* b = reinterpret_cast<unsigned char*>(&B);
  for (std::size_t i = 0; i < sizeof B; ++i) b[i] = static_cast<unsigned char>(random());
  auto* a = reinterpret_cast<unsigned char*>(&A);
  for (std::size_t i = 0; i < sizeof A; ++i) a[i] = static_cast<unsigned char>(random());
}

TEST(PlanFile, RoundTripIsByteForByte) {
  TempFolder dir;
  // Static storage keeps the records off the stack and starts them from a fixed state, so B2 and
  // A2 can match the random B and A only if the read filled them.
  static BasicPlanRecord B, B2;
  static AdvancedPlanRecord A, A2;
  FillRandom(B, A, 1);
  WriteFileText(dir / "p.pln", std::string(200000, 'z'));  // an older, longer file
  ASSERT_TRUE(WritePlanFile(dir / "p.pln", B, A));
  EXPECT_EQ(ReadFileText(dir / "p.pln"), RecordImage(B, A));
  ASSERT_EQ(ReadPlanFile(dir / "p.pln", B2, A2), PlanReadResult::Ok);
  EXPECT_TRUE(SameBytes(B, B2));
  EXPECT_TRUE(SameBytes(A, A2));
}

TEST(PlanFile, AnythingButARegularFileOfPlanSizeIsRefusedAndLeavesTheRecords) {
  TempFolder dir;
  std::filesystem::create_directory(dir / "folder.pln");
  ASSERT_EQ(::mkfifo((dir / "pipe.pln").c_str(), 0600), 0);  // opening it would wait for a writer
  WriteFileText(dir / "big.pln", std::string(200000, 'b'));
  WriteFileText(dir / "short.pln", std::string(kPlanFileSize - 1, 's'));
  WriteFileText(dir / "sparse.pln", "");
  // truncate does not create a file, hence the empty one written just before. It extends that file
  // with a hole, so the huge size takes almost no disk space. The off_t operand matters: shifting
  // a plain int by 40 would be undefined.
  ASSERT_EQ(::truncate((dir / "sparse.pln").c_str(), off_t{1} << 40), 0);  // 1 TiB: never read whole

  struct Case {
    std::filesystem::path path;
    PlanReadResult expected;
  };
  const Case cases[] = {
      {dir / "folder.pln", PlanReadResult::NotPlanFile},
      {dir / "pipe.pln", PlanReadResult::NotPlanFile},
      {dir / "big.pln", PlanReadResult::NotPlanFile},
      {dir / "short.pln", PlanReadResult::NotPlanFile},
      {dir / "sparse.pln", PlanReadResult::NotPlanFile},
      {"/dev/zero", PlanReadResult::NotPlanFile},
      {dir / "missing.pln", PlanReadResult::Missing},
      {dir / "no-folder" / "x.pln", PlanReadResult::Missing},
  };
  static BasicPlanRecord B, keptB;
  static AdvancedPlanRecord A, keptA;
  FillRandom(B, A, 2);
  keptB = B;
  keptA = A;
  // The same B and A go through the whole table, so a refused read that touched even one byte
  // shows up against the kept copies.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    EXPECT_EQ(ReadPlanFile(c.path, B, A), c.expected);
    EXPECT_TRUE(SameBytes(B, keptB));
    EXPECT_TRUE(SameBytes(A, keptA));
  }
  // Asking for a missing plan must not create it as a side effect.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.pln"));
}

TEST(PlanFile, ReadsThroughASymbolicLink) {
  TempFolder dir;
  static BasicPlanRecord B, B2;
  static AdvancedPlanRecord A, A2;
  FillRandom(B, A, 3);
  ASSERT_TRUE(WritePlanFile(dir / "real.pln", B, A));
  // A relative link target is resolved from the folder that holds the link, so this finds real.pln
  // wherever the temporary folder lies.
  std::filesystem::create_symlink("real.pln", dir / "link.pln");
  EXPECT_EQ(ReadPlanFile(dir / "link.pln", B2, A2), PlanReadResult::Ok);
  EXPECT_TRUE(SameBytes(A, A2));
}

}  // namespace
}  // namespace fundscape
