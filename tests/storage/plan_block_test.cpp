// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/plan_block.h"

#include <gtest/gtest.h>

#include <memory>

#include "model/plan_defaults.h"
#include "storage/plan_file.h"
#include "temp_folder.h"

namespace fundscape {
namespace {

using testing::ReadFileText;
using testing::TempFolder;
using testing::WriteFileText;

// Every value away from its default.
PlanExtension EveryValue() {
  PlanExtension e;
  e.allocation = {{30, 90}, {65, 40.5}, {90, 20}};
  e.stocksPct = 75;
  e.stocksInRetirementPct = 35;
  e.feePct = 0.65;
  // The income streams mix both paces and include a negative percentage, so a pace or a sign lost
  // on the way shows up in the comparisons.
  e.socSec = {IncomePace::Percent, 1.5};
  e.work = {IncomePace::Fixed, 0};
  e.other = {IncomePace::Percent, -2};
  e.basicIncome = {IncomePace::Fixed, 0};
  e.successAge = 97;
  e.floor = 125000.5;
  e.targetPct = 85;
  e.spending = {"guardrails", {{"band", 25}, {"years", 12}}, 1500.5};
  // Members the decoder does not know are held as the text of one JSON object. "spending_rule" is
  // such a member, although "spending" is a known one.
  e.unknownJson = R"({"spending_rule":{"kind":"guardrails","upper":1.2},"people":[1,2]})";
  return e;
}

// A block around `content`, with a right checksum.
std::string BlockOf(const std::string& content, std::uint32_t version = kPlanBlockVersion) {
  // Builds the layout by hand: magic, version, content length, content, checksum. The tests can
  // thus make blocks that EncodePlanBlock would not write, such as a newer version or broken
  // content.
  std::string b(kPlanBlockMagic, kPlanBlockMagicSize);
  // Both numbers are four bytes, lowest byte first: a content of 300 bytes gives 2C 01 00 00.
  for (const std::uint32_t v : {version, static_cast<std::uint32_t>(content.size())})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  b += content;
  // The checksum covers everything before it, magic and header included, so it has to be computed
  // after the content is appended.
  const std::uint32_t crc = Crc32(b);
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((crc >> (8 * i)) & 0xFF));
  return b;
}

// The two records that come first in a plan file, filled the same way each time so that separate
// instances can be compared.
struct Records {
  BasicPlanRecord B;
  AdvancedPlanRecord A;
  Records() {
    ResetBasic(B);
    Example1(A);
  }
};

TEST(PlanBlock, TheDefaultsWriteTheRecordsAlone) {
  TempFolder dir;
  const auto r = std::make_unique<Records>();
  // An extension of defaults encodes to nothing, which is why the file written below is exactly
  // the image of the records.
  EXPECT_EQ(EncodePlanBlock({}), "");
  ASSERT_TRUE(WritePlanFile(dir / "p.pln", r->B, r->A, PlanExtension{}));
  EXPECT_EQ(ReadFileText(dir / "p.pln"), RecordImage(r->B, r->A));
  // A plan without a block reads as one without an extension, which keeps what the caller gave.
  PlanExtension ext = EveryValue();
  // Starts at a value other than the expected one, so None can only come from the call.
  PlanExtensionRead read = PlanExtensionRead::Loaded;
  ASSERT_EQ(ReadPlanFile(dir / "p.pln", r->B, r->A, &ext, &read), PlanReadResult::Ok);
  EXPECT_EQ(read, PlanExtensionRead::None);
  EXPECT_EQ(ext, EveryValue());
}

TEST(PlanBlock, EveryValueAndTheUnknownMembersComeBack) {
  TempFolder dir;
  const auto r = std::make_unique<Records>();
  const auto back = std::make_unique<Records>();
  ASSERT_TRUE(WritePlanFile(dir / "p.pln", r->B, r->A, EveryValue()));
  const std::string image = ReadFileText(dir / "p.pln");
  // The block is appended after the first kPlanFileSize bytes, which makes this split valid.
  EXPECT_EQ(image.substr(0, kPlanFileSize), RecordImage(r->B, r->A));  // the records stay as they were
  PlanExtension ext;
  PlanExtensionRead read = PlanExtensionRead::None;
  ASSERT_EQ(ReadPlanFile(dir / "p.pln", back->B, back->A, &ext, &read), PlanReadResult::Ok);
  EXPECT_EQ(read, PlanExtensionRead::Loaded);
  EXPECT_EQ(ext, EveryValue());
  EXPECT_TRUE(SameBytes(back->A, r->A));
  // Written again, the block is the same bytes.
  EXPECT_EQ(EncodePlanBlock(ext), image.substr(kPlanFileSize));
}

TEST(PlanBlock, AnOlderVersionsMembersOfANewerOneAreWrittenBackUnchanged) {
  // Known and unknown members alternate here, so the decoder has to pick out stocks and fee and
  // keep the other two, nested values and null included.
  const std::string newer =
      R"({"stocks":70,"spending_rule":{"kind":"guardrails","upper":1.2,"nested":[1,{"a":null}]},"fee":0.5,"zz":"é"})";
  PlanExtension ext;
  ASSERT_EQ(DecodePlanBlock(BlockOf(newer), ext), PlanBlockStatus::Loaded);
  EXPECT_EQ(ext.stocksPct, 70);
  EXPECT_EQ(ext.feePct, 0.5);
  const std::string again = PlanExtensionJson(ext);
  EXPECT_NE(again.find(R"("spending_rule":{"kind":"guardrails","upper":1.2,"nested":[1,{"a":null}]})"),
            std::string::npos)
      << again;
  EXPECT_NE(again.find(R"("zz":"é")"), std::string::npos) << again;
  // Unknown members alone keep the block.
  PlanExtension onlyUnknown;
  ASSERT_EQ(DecodePlanBlock(BlockOf(R"({"later":true})"), onlyUnknown), PlanBlockStatus::Loaded);
  // If unknown members did not count as a change from the defaults, the block would encode to
  // nothing and they would be lost at the next save.
  EXPECT_FALSE(IsDefaultExtension(onlyUnknown));
  EXPECT_NE(EncodePlanBlock(onlyUnknown), "");
}

TEST(PlanBlock, ASpendingRuleIsWrittenOnlyWhenThePlanHasOne) {
  PlanExtension e;
  e.feePct = 0.5;
  const std::string without = PlanExtensionJson(e);
  // Searched without quotes, so this also rules out "min_spending".
  EXPECT_EQ(without.find("spending"), std::string::npos) << without;
  e.spending.rule = "percent";
  e.spending.params = {{"percent", 3.5}};
  // The parameters are written beside "rule" in the same object, not in one of their own.
  EXPECT_NE(PlanExtensionJson(e).find(R"("spending":{"rule":"percent","percent":3.5})"), std::string::npos)
      << PlanExtensionJson(e);
  e.spending = {};
  // The minimum is a member of its own at the top level and needs no rule. The quotes in the
  // second search below keep "min_spending" from matching "spending".
  e.spending.minSpending = 2000;
  EXPECT_NE(PlanExtensionJson(e).find(R"("min_spending":2000)"), std::string::npos);
  EXPECT_EQ(PlanExtensionJson(e).find(R"("spending")"), std::string::npos);
  // A rule alone is a plan away from the defaults.
  PlanExtension rule;
  rule.spending.rule = "vpw";
  EXPECT_FALSE(IsDefaultExtension(rule));
  PlanExtension back;
  ASSERT_EQ(DecodePlanBlock(EncodePlanBlock(rule), back), PlanBlockStatus::Loaded);
  EXPECT_EQ(back, rule);
}

TEST(PlanBlock, ContentThatIsNoValidExtensionIsDamaged) {
  // Among these are a stock share above 100, ages that fall from 70 to 60, a percent pace without
  // its number, a parameter without a rule, nesting that is too deep and a byte that is not valid
  // UTF-8.
  const char* contents[] = {
      "",
      "not json",
      "[1,2]",
      R"({"stocks":"sixty"})",
      R"({"stocks":101})",
      R"({"fee":-1})",
      R"({"success_age":95.5})",
      R"({"allocation":[{"age":70,"stocks":50},{"age":60,"stocks":40}]})",
      R"({"allocation":{"age":70}})",
      R"({"income":{"work":{"pace":"sometimes"}}})",
      R"({"income":{"work":{"pace":"percent"}}})",
      R"({"spending":"percent"})",
      R"({"spending":{"percent":4}})",
      R"({"spending":{"rule":"percent","percent":"four"}})",
      R"({"min_spending":-5})",
      R"({"deep":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
      "{\"stocks\":60,\"bad\":\"\xff\"}",
  };
  for (const char* content : contents) {
    // Starting from non-default values shows that a refused block changes nothing, even where a
    // valid member such as "stocks":60 comes before the bad one.
    PlanExtension ext = EveryValue();
    // BlockOf gives a right checksum, so Damaged here comes from the content alone.
    EXPECT_EQ(DecodePlanBlock(BlockOf(content), ext), PlanBlockStatus::Damaged) << content;
    EXPECT_EQ(ext, EveryValue()) << content;
  }
}

// A variants part this version cannot read is left out alone: the plan's
// own values load, and the part reads back from a good block.
TEST(PlanBlock, AVariantsPartThatIsNotValidIsLeftOutAndTheRestLoads) {
  const auto r = std::make_unique<Records>();
  PlanExtension good = EveryValue();
  good.variants.push_back({"Retire at 62", RecordImage(r->B, r->A), EveryValue()});
  // The variant carries the remaining values of EveryValue, so this round trip says nothing about
  // unknown members inside a variant.
  good.variants.back().ext.unknownJson.clear();
  const std::string content = PlanExtensionJson(good);
  PlanExtension back;
  ASSERT_EQ(DecodePlanBlock(BlockOf(content), back), PlanBlockStatus::Loaded);
  EXPECT_EQ(back, good);

  // Four base64 characters carry 4 x 6 = 24 bits, which is 3 bytes: well-formed base64, but far
  // too short for the records.
  const std::string plan = std::string(R"("plan":")") + std::string(4, 'A');
  const std::string assumptions = R"("assumptions":{"stocks":60})";
  // The faults range from the wrong JSON type and missing members to an empty name, bad base64 and
  // a stock share of 500.
  const std::string variants[] = {
      R"("variants":{})",
      R"("variants":[{"name":"x"}])",
      R"("variants":[{"name":"x",)" + plan + R"(",)" + assumptions + "}]",  // 3 bytes, no plan
      R"("variants":[{"name":"","plan":"",)" + assumptions + "}]",
      R"("variants":[{"name":"x","plan":"not base64!",)" + assumptions + "}]",
      R"("variants":[{"name":"x","plan":"","assumptions":{"stocks":500}}])",
      R"("variants":[1,2,3,4])",
  };
  for (const std::string& part : variants) {
    PlanExtension ext;
    EXPECT_EQ(DecodePlanBlock(BlockOf(R"({"fee":0.25,)" + part + "}"), ext), PlanBlockStatus::LoadedWithoutVariants)
        << part;
    EXPECT_EQ(ext.feePct, 0.25) << part;
    EXPECT_TRUE(ext.variants.empty()) << part;
    // Kept as unknown, the bad part would be written back into the file at the next save.
    EXPECT_TRUE(ext.unknownJson.empty()) << "the damaged part is not kept as unknown: " << part;
  }
  // A variant that keeps variants of its own is no variant this version writes.
  PlanExtension nested = good;
  // Puts a variant inside a variant. The writer puts it into the JSON as given, and it is the
  // reader that refuses the second level.
  nested.variants[0].ext.variants.push_back(good.variants[0]);
  PlanExtension ext;
  EXPECT_EQ(DecodePlanBlock(BlockOf(PlanExtensionJson(nested)), ext), PlanBlockStatus::LoadedWithoutVariants);
}

// What follows the records decides: no block's shape refuses the whole file;
// a block that fails its checksum or is of a newer version still gives the records.
TEST(PlanBlock, DamagedTruncatedOversizedAndNewerBlocks) {
  TempFolder dir;
  const auto r = std::make_unique<Records>();
  const std::string records = RecordImage(r->B, r->A);
  const std::string good = EncodePlanBlock(EveryValue());
  std::string flipped = good;
  // Changes one bit of the fourth content byte. The length still fits, so only the checksum can
  // tell.
  flipped[kPlanBlockHeaderSize + 3] ^= 0x20;
  std::string badCrc = good;
  badCrc.back() ^= 1;
  std::string badMagic = good;
  badMagic[0] = 'X';
  std::string longer = good;
  // The content grows by one byte while the length in the header stays as it was.
  longer.insert(kPlanBlockHeaderSize, " ");  // the length no longer fits
  // The padding alone is as long as the limit, so the header, the checksum and the JSON around it
  // push the block over.
  const std::string huge = BlockOf("{\"pad\":\"" + std::string(kMaxPlanBlockSize, 'x') + "\"}");
  // The JSON around the padding takes 10 characters, 8 before it and 2 after. The content is thus
  // the limit less the overhead, and the whole block lands exactly on the limit.
  const std::string largest = BlockOf("{\"pad\":\"" + std::string(kMaxPlanBlockSize - kPlanBlockOverhead - 10, 'x') + "\"}");
  ASSERT_EQ(largest.size(), kMaxPlanBlockSize);
  struct Case {
    const char* what;
    std::string tail;
    PlanReadResult result;
    // Compared only when the result is Ok; the refused rows leave it empty.
    PlanExtensionRead read;
  } cases[] = {
      {"good", good, PlanReadResult::Ok, PlanExtensionRead::Loaded},
      {"content byte flipped", flipped, PlanReadResult::Ok, PlanExtensionRead::Damaged},
      {"checksum wrong", badCrc, PlanReadResult::Ok, PlanExtensionRead::Damaged},
      {"newer version", BlockOf(R"({"stocks":70})", 2), PlanReadResult::Ok, PlanExtensionRead::UnknownVersion},
      {"largest block", largest, PlanReadResult::Ok, PlanExtensionRead::Loaded},
      {"truncated by a byte", good.substr(0, good.size() - 1), PlanReadResult::NotPlanFile, {}},
      {"only the magic", good.substr(0, kPlanBlockMagicSize), PlanReadResult::NotPlanFile, {}},
      {"one stray byte", "\n", PlanReadResult::NotPlanFile, {}},
      {"other magic", badMagic, PlanReadResult::NotPlanFile, {}},
      {"length does not fit", longer, PlanReadResult::NotPlanFile, {}},
      {"two blocks", good + good, PlanReadResult::NotPlanFile, {}},
      {"above 1 MiB", huge, PlanReadResult::NotPlanFile, {}},
  };
  for (const Case& c : cases) {
    WriteFileText(dir / "p.pln", records + c.tail);
    auto B = std::make_unique<BasicPlanRecord>();
    auto A = std::make_unique<AdvancedPlanRecord>();
    // A recognisable filling, so that a refused read can be seen to have left the caller's record
    // alone.
    std::memset(B.get(), 0x5A, sizeof *B);
    PlanExtension ext;
    PlanExtensionRead read = PlanExtensionRead::None;
    EXPECT_EQ(ReadPlanFile(dir / "p.pln", *B, *A, &ext, &read), c.result) << c.what;
    if (c.result == PlanReadResult::Ok) {
      EXPECT_EQ(read, c.read) << c.what;
      EXPECT_TRUE(SameBytes(*A, r->A)) << c.what;
      if (c.read != PlanExtensionRead::Loaded) {
        // Nothing from a block that failed is handed over in part, and the message gives the
        // caller something to tell the user.
        EXPECT_EQ(ext, PlanExtension{}) << c.what;
        EXPECT_NE(ExtensionReadMessage(c.read, "p.pln"), "") << c.what;
      }
    } else {
      EXPECT_EQ(reinterpret_cast<const unsigned char*>(B.get())[0], 0x5A) << c.what << ": records untouched";
    }
    // Reading leaves the file as it is, so a block of a newer version stays intact on disk for a
    // program that understands it.
    EXPECT_EQ(ReadFileText(dir / "p.pln"), records + c.tail) << c.what << ": never written";
  }
}

TEST(PlanBlock, APlanWithoutItsOwnValuesTakesTheSettingsOfOld) {
  SuccessSettings s;
  s.stocks = 70;
  s.stocksInRetirement = 45;
  s.successAge = 92;
  s.floor = 1000;
  s.target = 80;
  // The older settings supply the assumptions for a plan that has none, each going to its matching
  // field.
  const PlanExtension e = ExtensionFromSettings(s);
  EXPECT_EQ(e.stocksPct, 70);
  EXPECT_EQ(e.stocksInRetirementPct, 45);
  EXPECT_EQ(e.successAge, 92);
  EXPECT_EQ(e.floor, 1000);
  EXPECT_EQ(e.targetPct, 80);
  EXPECT_TRUE(IsDefaultExtension(ExtensionFromSettings({})));  // a user who never set them keeps the old file
}

// The standard check value of CRC-32. A change of polynomial, starting value or final inversion
// would fail here, and would also make blocks already saved read as damaged.
TEST(PlanBlock, Crc32OfTheCheckString) { EXPECT_EQ(Crc32("123456789"), 0xCBF43926u); }

}  // namespace
}  // namespace fundscape
