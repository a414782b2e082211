// SPDX-License-Identifier: GPL-3.0-or-later
// Plan files and the session file: the Basic Plan record followed by the
// Advanced Plan record, 68585 bytes, no header; then, when the plan's
// extension holds more than its defaults, the extension block (plan_block.h).
#pragma once

#include <filesystem>
#include <string>

#include "model/plan_extension.h"
#include "model/plan_records.h"
#include "storage/plan_block.h"
#include "storage/safe_writer.h"

namespace fundscape {

enum class PlanReadResult {
  Ok,
  Missing,      // no such name
  NotPlanFile,  // a folder, a pipe, a device, or a file of another size
  Unreadable,   // the file could not be opened or read whole
};

// What a plan file held after its records.
enum class PlanExtensionRead {
  None,            // no block: the plan's extension is the caller's default
  Loaded,          // the block's extension
  VariantsDamaged, // the block's extension without its variants, whose part is damaged
  Damaged,         // a block whose checksum or content fails
  UnknownVersion,  // a block of a newer format
};

// Loads B and A only when the name is a regular file that is read whole and
// is exactly 68585 bytes, or 68585 bytes and a block of the block's shape of
// at most 1 MiB; otherwise B and A are untouched. `ext` is set only when the
// block is Loaded; a damaged or newer block still loads the records. Never
// creates the file.
PlanReadResult ReadPlanFile(const std::filesystem::path& path, BasicPlanRecord& B,
                            AdvancedPlanRecord& A, PlanExtension* ext = nullptr,
                            PlanExtensionRead* extRead = nullptr);

// The same rules over the bytes of a whole file.
PlanReadResult ReadPlanImage(std::string_view image, BasicPlanRecord& B, AdvancedPlanRecord& A,
                             PlanExtension* ext = nullptr, PlanExtensionRead* extRead = nullptr);

// Replaces the file with the two record images, and the extension's block
// unless it holds only defaults, by the safe writer.
bool WritePlanFile(const std::filesystem::path& path, const BasicPlanRecord& B,
                   const AdvancedPlanRecord& A, std::string* error = nullptr,
                   const WriteFaults* faults = nullptr);
bool WritePlanFile(const std::filesystem::path& path, const BasicPlanRecord& B,
                   const AdvancedPlanRecord& A, const PlanExtension& ext, std::string* error = nullptr,
                   const WriteFaults* faults = nullptr);

// The message for a block that did not load ("" for None and Loaded).
std::string ExtensionReadMessage(PlanExtensionRead read, const std::string& name);

}  // namespace fundscape
