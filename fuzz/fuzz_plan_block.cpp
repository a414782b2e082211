// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as the extension block after a plan's records: what loads
// is a valid extension that writes back to a block reading the same, and the
// projections and the engine's stock shares take it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "model/advanced_calc.h"
#include "model/basic_calc.h"
#include "model/plan_defaults.h"
#include "storage/plan_block.h"
#include "storage/plan_file.h"

namespace {

// The bytes as the content of a block with a right frame and checksum, so
// that the content's reader is reached without guessing a checksum.
std::string Framed(std::string_view content) {
  std::string b(fundscape::kPlanBlockMagic, fundscape::kPlanBlockMagicSize);
  const auto put = [&b](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  put(fundscape::kPlanBlockVersion);
  put(static_cast<std::uint32_t>(content.size()));
  b.append(content);
  put(fundscape::Crc32(b));
  return b;
}

int CheckBlock(std::string_view bytes);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckBlock(bytes);
  if (size + fundscape::kPlanBlockOverhead <= fundscape::kMaxPlanBlockSize) CheckBlock(Framed(bytes));
  return 0;
}

namespace {

int CheckBlock(std::string_view bytes) {
  using namespace fundscape;
  PlanExtension ext;
  const PlanBlockStatus status = DecodePlanBlock(bytes, ext);
  const bool loaded = status == PlanBlockStatus::Loaded || status == PlanBlockStatus::LoadedWithoutVariants;
  if (!loaded) {
    FUZZ_CHECK(ext == PlanExtension{}, "a block that did not load changed the extension");
    return 0;
  }
  FUZZ_CHECK(ValidateExtension(ext).empty(), ValidateExtension(ext));
  FUZZ_CHECK(ValidateVariants(ext.variants, kPlanFileSize).empty(), ValidateVariants(ext.variants, kPlanFileSize));
  const std::string again = EncodePlanBlock(ext);
  FUZZ_CHECK(again.size() <= kMaxPlanBlockSize, "a block written back is above the bound");
  PlanExtension back;
  if (again.empty()) {
    FUZZ_CHECK(IsDefaultExtension(ext), "a non-default extension wrote no block");
  } else {
    FUZZ_CHECK(DecodePlanBlock(again, back) == PlanBlockStatus::Loaded, "a written block does not read back");
    FUZZ_CHECK(back == ext, "a written block reads back as another extension");
  }

  // The whole file's reader agrees with the block's.
  auto B = std::make_unique<BasicPlanRecord>();
  auto A = std::make_unique<AdvancedPlanRecord>();
  ResetBasic(*B);
  Example2(*A);
  std::string image = RecordImage(*B, *A);
  image.append(bytes);
  PlanExtension fromFile;
  PlanExtensionRead read = PlanExtensionRead::None;
  FUZZ_CHECK(ReadPlanImage(image, *B, *A, &fromFile, &read) == PlanReadResult::Ok, "a loaded block refused in a file");
  const PlanExtensionRead expected =
      status == PlanBlockStatus::Loaded ? PlanExtensionRead::Loaded : PlanExtensionRead::VariantsDamaged;
  FUZZ_CHECK(read == expected && fromFile == ext, "the file reader read another extension");

  CalculateBasic(*B, TermsOf(ext));
  CalculateAdvanced(*A, TermsOf(ext));
  const std::vector<double> shares = StocksByAge(ext, A->RetAge);
  for (const double s : shares) FUZZ_CHECK(s >= 0 && s <= 100, "a stock share out of range");
  return 0;
}

}  // namespace
