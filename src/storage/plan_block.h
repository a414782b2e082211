// SPDX-License-Identifier: GPL-3.0-or-later
// The plan's extension block, written after the two records when the
// extension holds anything but the defaults:
//   8 bytes  magic "FSPLNEXT"
//   4 bytes  format version, little-endian (1)
//   4 bytes  content length n, little-endian
//   n bytes  content: a JSON object (UTF-8)
//   4 bytes  CRC-32 (IEEE 802.3) of everything before it, little-endian
// A newer version adds members to the object and keeps the version; it raises
// the version only for a change an older reader must not read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/plan_extension.h"
#include "storage/success_settings.h"

namespace fundscape {

inline constexpr char kPlanBlockMagic[] = "FSPLNEXT";
inline constexpr std::size_t kPlanBlockMagicSize = 8;
inline constexpr std::uint32_t kPlanBlockVersion = 1;
inline constexpr std::size_t kPlanBlockHeaderSize = kPlanBlockMagicSize + 8;
inline constexpr std::size_t kPlanBlockOverhead = kPlanBlockHeaderSize + 4;
// The block, header and checksum included, is at most 1 MiB.
inline constexpr std::size_t kMaxPlanBlockSize = std::size_t{1} << 20;

enum class PlanBlockStatus {
  Loaded,          // the extension is the block's
  LoadedWithoutVariants,  // the extension is the block's but its variants part is damaged and left out
  NotBlock,        // no block's shape: the magic or the length does not fit the bytes
  Damaged,         // the checksum fails, or the content is not a valid extension
  UnknownVersion,  // written by a newer format this version cannot read
};

// Reads the bytes after the records (all of them). `ext` is set only when
// Loaded or LoadedWithoutVariants.
PlanBlockStatus DecodePlanBlock(std::string_view bytes, PlanExtension& ext);

// The block of an extension; empty when it holds only the defaults.
std::string EncodePlanBlock(const PlanExtension& ext);

// The content alone, for `fundscape-report --json`: the JSON object; without
// the variants when `withVariants` is false.
std::string PlanExtensionJson(const PlanExtension& ext, bool withVariants = true);

std::uint32_t Crc32(std::string_view bytes);

// What a plan without a block takes: the values the settings file held for
// every plan before plans kept their own.
PlanExtension ExtensionFromSettings(const SuccessSettings& settings);

}  // namespace fundscape
