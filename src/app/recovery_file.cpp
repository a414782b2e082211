// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recovery_file.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "storage/bounded_read.h"
#include "app/file_commands.h"
#include "storage/plan_block.h"
#include "storage/plan_file.h"
#include "app/plan_files.h"

namespace fundscape {
namespace {

namespace fs = std::filesystem;

// The name of a plan file as the program keeps it, and room beyond it for a
// name file's line end and for names the check then refuses.
constexpr std::size_t kNameLimit = 259;
constexpr std::size_t kNameFileLimit = 4096;

constexpr const char* kEntryPrefix = "recovery-";
constexpr const char* kEntrySuffix = ".rcv";

bool IsEntryName(const std::string& name) {
  const std::size_t prefix = std::strlen(kEntryPrefix);
  const std::size_t suffix = std::strlen(kEntrySuffix);
  return name.size() > prefix + suffix && name.compare(0, prefix, kEntryPrefix) == 0 &&
         name.compare(name.size() - suffix, suffix, kEntrySuffix) == 0;
}

// Unique among runs on this home: the process id and the time it first ends.
std::string NewEntryName() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char text[80];
  std::snprintf(text, sizeof text, "%s%ld-%lld%09ld%s", kEntryPrefix, static_cast<long>(::getpid()),
                static_cast<long long>(now.tv_sec), static_cast<long>(now.tv_nsec), kEntrySuffix);
  return text;
}

bool IsOlderPair(const fs::path& entry, const AppPaths& paths) { return entry == RecoveryFile(paths); }

// True when nothing is left under the entry's name (or names, for the older pair).
bool RemoveEntry(const fs::path& entry, const AppPaths& paths) {
  std::error_code ec;
  if (IsOlderPair(entry, paths)) fs::remove(RecoveryNameFile(paths), ec);
  if (fs::is_directory(fs::symlink_status(entry, ec))) {
    fs::remove_all(entry, ec);
  } else {
    fs::remove(entry, ec);
  }
  return !fs::exists(fs::symlink_status(entry, ec));
}

bool WriteRecovery(AppState& state, const AppPaths& paths, const WriteFaults* faults) {
  if (state.recoveryEntry.empty()) state.recoveryEntry = NewEntryName();
  // The block is self-delimiting, and a kept name is an absolute path: the
  // name cannot be taken for a block nor a block for a name.
  std::string bytes = RecordImage(state.B, state.A) + EncodePlanBlock(state.ext);
  if (state.CFN != kUntitled) bytes += state.CFN;
  return WriteFileSafely(paths.filesDir / state.recoveryEntry, bytes, nullptr, faults);
}

struct Offered {
  fs::path entry;
  std::unique_ptr<BasicPlanRecord> B = std::make_unique<BasicPlanRecord>();
  std::unique_ptr<AdvancedPlanRecord> A = std::make_unique<AdvancedPlanRecord>();
  PlanExtension ext;
  std::string name;
};

}  // namespace

fs::path RecoveryFile(const AppPaths& paths) { return paths.filesDir / "recovery.pln"; }
fs::path RecoveryNameFile(const AppPaths& paths) { return paths.filesDir / "recovery.txt"; }

std::vector<fs::path> RecoveryEntries(const AppPaths& paths) {
  struct Found {
    fs::path path;
    fs::file_time_type written;
  };
  std::vector<Found> found;
  std::error_code ec;
  auto add = [&](const fs::path& path) {
    std::error_code timeError;
    fs::file_time_type written = fs::last_write_time(path, timeError);
    if (timeError) written = fs::file_time_type::min();
    found.push_back({path, written});
  };
  for (fs::directory_iterator it(paths.filesDir, ec), end; !ec && it != end; it.increment(ec)) {
    if (IsEntryName(it->path().filename().string())) add(it->path());
  }
  if (fs::exists(fs::symlink_status(RecoveryFile(paths), ec))) add(RecoveryFile(paths));
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return a.written != b.written ? a.written > b.written : a.path < b.path;
  });
  std::vector<fs::path> entries;
  for (const Found& f : found) entries.push_back(f.path);
  return entries;
}

RecoveryRead ReadRecoveryEntry(const fs::path& entry, BasicPlanRecord& B, AdvancedPlanRecord& A, PlanExtension& ext,
                               std::string& name) {
  name.clear();
  if (entry.extension() == ".pln") {
    // The older pair: the plan as a plan file, its name beside it.
    switch (ReadPlanFile(entry, B, A, &ext)) {
      case PlanReadResult::Ok: break;
      case PlanReadResult::Missing: return RecoveryRead::Missing;
      default: return RecoveryRead::Broken;
    }
    fs::path nameFile = entry;
    nameFile.replace_extension(".txt");
    ReadBoundedFile(nameFile, kNameFileLimit, name);
    return RecoveryRead::Ok;
  }
  std::string bytes;
  switch (ReadBoundedFile(entry, kPlanFileSize + kMaxPlanBlockSize + kNameFileLimit, bytes)) {
    case BoundedRead::Read: break;
    case BoundedRead::Missing: return RecoveryRead::Missing;
    default: return RecoveryRead::Broken;
  }
  if (bytes.size() < kPlanFileSize) return RecoveryRead::Broken;
  std::memcpy(&B, bytes.data(), sizeof B);
  std::memcpy(&A, bytes.data() + sizeof B, sizeof A);
  std::size_t at = kPlanFileSize;
  const std::string_view rest = std::string_view(bytes).substr(at);
  if (rest.size() >= kPlanBlockHeaderSize && rest.compare(0, kPlanBlockMagicSize, kPlanBlockMagic) == 0) {
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
      length = (length << 8) | static_cast<unsigned char>(rest[kPlanBlockMagicSize + 4 + static_cast<std::size_t>(i)]);
    const std::size_t blockSize = kPlanBlockOverhead + length;
    if (blockSize > rest.size()) return RecoveryRead::Broken;
    // A damaged block leaves the values the plan had without one.
    PlanExtension read;
    if (DecodePlanBlock(rest.substr(0, blockSize), read) == PlanBlockStatus::Loaded) ext = std::move(read);
    at += blockSize;
  }
  if (bytes.size() - at > kNameFileLimit) return RecoveryRead::Broken;
  name = bytes.substr(at);
  return RecoveryRead::Ok;
}

std::string RecoveredName(const std::string& kept) {
  std::string name = kept;
  if (name.size() >= 2 && name.compare(name.size() - 2, 2, "\r\n") == 0) {
    name.resize(name.size() - 2);
  } else if (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
    name.pop_back();
  }
  // A longer name is not cut: any start of a path names another file.
  if (name.empty() || name == kUntitled || name.size() > kNameLimit) return kUntitled;
  for (const unsigned char c : name) {
    if (c < 0x20 || c == 0x7F) return kUntitled;
  }
  if (!fs::path(name).is_absolute()) return kUntitled;
  // Save writes over the name without a question: only a plan file or nothing may be there.
  auto B = std::make_unique<BasicPlanRecord>();
  auto A = std::make_unique<AdvancedPlanRecord>();
  const PlanReadResult there = ReadPlanFile(name, *B, *A);
  if (there != PlanReadResult::Ok && there != PlanReadResult::Missing) return kUntitled;
  return name;
}

bool EndWithoutUser(AppState& state, PlanWindow& window, const AppPaths& paths, int selectedTab,
                    const WriteFaults* faults) {
  state.settings.LastTAB = selectedTab;
  window.CommitPendingEdits();
  const bool changed = PlanChanged(state);
  if (state.settings.AutoSaveSession != 0 && !state.keepSession) {
    state.B.ChangedFlag = changed ? 1 : 0;
    if (SaveSession(state, paths, faults)) return true;
  }
  if (!changed) return true;
  // Read back as changed, so that the next close asks about it.
  const int32_t flag = state.B.ChangedFlag;
  state.B.ChangedFlag = 1;
  const bool kept = WriteRecovery(state, paths, faults);
  state.B.ChangedFlag = flag;
  return kept;
}

bool CommitDataBeforeLogout(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths,
                            int selectedTab, bool mayAsk) {
  if (!mayAsk) {
    EndWithoutUser(state, window, paths, selectedTab);
    return true;
  }
  return SystemCommand(state, window, dialogs, paths, selectedTab, true);
}

bool OfferRecovery(AppState& state, PlanWindow& window, Dialogs& dialogs, const AppPaths& paths) {
  if (state.keepSession) return false;
  std::vector<Offered> offers;
  for (const fs::path& entry : RecoveryEntries(paths)) {
    Offered offer;
    offer.entry = entry;
    offer.ext = ExtensionFromSettings(state.settings.success);
    const RecoveryRead read = ReadRecoveryEntry(entry, *offer.B, *offer.A, offer.ext, offer.name);
    if (read == RecoveryRead::Ok) {
      offers.push_back(std::move(offer));
    } else if (read == RecoveryRead::Broken) {
      // Left in place it would be refused again at every start.
      const char* text = RemoveEntry(entry, paths) ? kBrokenRecoveryText : kStuckRecoveryText;
      dialogs.MsgBoxX(text + entry.string(), kBrokenRecoveryStyle, kRecoveryTitle);
    }
  }
  for (Offered& offer : offers) {
    const std::string name = RecoveredName(offer.name);
    std::string question = kRecoveryQuestion;
    if (offers.size() > 1) question += "\n\n" + name;
    const int answer = dialogs.MsgBoxX(question, kRecoveryStyle, kRecoveryTitle);
    if (answer == mb::kIdNo) {
      // Asked once: a plan the user turned down is not offered at every start.
      RemoveEntry(offer.entry, paths);
      continue;
    }
    if (answer != mb::kIdYes) continue;  // unanswered: kept for the next start
    state.B = *offer.B;
    state.A = *offer.A;
    state.B.ChangedFlag = 1;
    state.tempB = state.B;
    state.tempA = state.A;
    state.ext = std::move(offer.ext);
    state.tempExt = state.ext;
    state.CFN = name;
    window.SetTitle(WindowTitle(state.CFN));
    window.SetStatus(kRecoveredStatus);
    RemoveEntry(offer.entry, paths);
    return true;
  }
  return false;
}

}  // namespace fundscape
