// SPDX-License-Identifier: GPL-3.0-or-later
// Plan files and the session file: the Basic Plan record followed by the
// Advanced Plan record, 68585 bytes, no header.
#pragma once

#include <filesystem>
#include <string>

#include "model/plan_records.h"
#include "storage/safe_writer.h"

namespace fundscape {

enum class PlanReadResult {
  Ok,
  Missing,      // no such name
  NotPlanFile,  // a folder, a pipe, a device, or a file of another size
  Unreadable,   // the file could not be opened or read whole
};

// Loads B and A only when the name is a regular file of exactly 68585 bytes that
// is read whole; otherwise B and A are untouched. Never creates the file.
PlanReadResult ReadPlanFile(const std::filesystem::path& path, BasicPlanRecord& B,
                            AdvancedPlanRecord& A);

// Replaces the file with the two record images by the safe writer.
bool WritePlanFile(const std::filesystem::path& path, const BasicPlanRecord& B,
                   const AdvancedPlanRecord& A, std::string* error = nullptr,
                   const WriteFaults* faults = nullptr);

}  // namespace fundscape
