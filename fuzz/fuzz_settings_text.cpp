// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary settings-file text through reading, writing and reading again:
// the second reading gives what the first gave.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "storage/settings_file.h"

// Loads the text into one state, writes that state out, loads the result into another and compares
// the two states, not the texts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace fundscape;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first byte's lowest bit picks the window flag, so "a" (97) gives false and "b" (98) true.
  const bool windowNormal = size == 0 || (data[0] & 1) == 0;

  auto first = std::make_unique<AppState>();
  SettingsFromText(text, *first);
  const std::string written = SettingsToText(text, *first, windowNormal);

  // A fresh state, so that a value missing from the written text cannot survive from the first
  // reading.
  auto second = std::make_unique<AppState>();
  SettingsFromText(written, *second);
  FUZZ_CHECK(second->settings == first->settings, "settings changed by writing and reading");
  FUZZ_CHECK(second->CFN == first->CFN, "CFN changed by writing and reading");
  FUZZ_CHECK(second->recentFiles == first->recentFiles, "recent files changed by writing and reading");
  return 0;
}
