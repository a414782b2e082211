// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary texts through text to number and through every picture of the
// program and made-up ones. The input is a number text, a line break, and a
// picture; its first eight bytes are also taken as a double, so that every
// value (infinities, NaNs, subnormals) reaches the pictures.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "model/number_text.h"

namespace {

using namespace fundscape;

constexpr const char* kProgramPictures[] = {
    "#0", "##0.0", "##0.00", "#0.0", "#.0", "##,##0", "##,###,##0", " ###,###,##0", " ###,###,##0.0",
};

void Show(double value, std::string_view madeUp) {
  for (const char* picture : kProgramPictures) {
    FormatPicture(value, picture);
    const std::string kept = PictureTextKeepingValue(value, picture);
    if (std::isfinite(value)) {
      FUZZ_CHECK(TextToNumber(MS(kept)) == value, "\"" + kept + "\" does not read back");
    }
  }
  const Picture parsed = ParsePicture(madeUp);
  FUZZ_CHECK(FormatPicture(value, parsed) == FormatPicture(value, madeUp), "parsed picture differs");
  PictureTextKeepingValue(value, madeUp);
  PlainNumberText(value);
  RoundToInt(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  TextToInt(input);
  const std::size_t cut = input.find('\n');
  const std::string_view numberText = input.substr(0, cut);
  const std::string_view picture = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

  const double value = TextToNumber(MS(numberText));
  Show(value, picture);
  if (size >= sizeof(double)) {
    double raw;
    std::memcpy(&raw, data, sizeof raw);
    Show(raw, picture);
  }
  return 0;
}
