// SPDX-License-Identifier: GPL-3.0-or-later
#include "storage/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "model/number_text.h"
#include "storage/ini_document.h"
#include "storage/safe_writer.h"
#include "storage/settings_table.h"
#include "storage/success_settings.h"
#include "storage/window_placement.h"

namespace fundscape {
namespace {

constexpr std::size_t kTitleLimit = 259;

// Cut to 259 characters; blanks the cut leaves at the end go too, since
// reading drops them from a value and the title would change at every start.
std::string TitleRead(const std::string& text) {
  std::string title = Utf8Prefix(text, kTitleLimit);
  if (title.size() < text.size()) {
    while (!title.empty() && (title.back() == ' ' || title.back() == '\t' || title.back() == '\r')) title.pop_back();
  }
  return title;
}

std::string Numbered(const char* prefix, int index) {
  char text[40];
  std::snprintf(text, sizeof text, "%s%02d", prefix, index);
  return text;
}

int32_t Corrected(int32_t value, SettingKind kind) {
  switch (kind) {
    case SettingKind::Flag: return value != 0 ? 1 : 0;
    case SettingKind::Tab: return value < 1 ? 1 : value > 2 ? 2 : value;
    case SettingKind::Colour: return value & 0xFFFFFF;
    default: break;
  }
  return value;
}

int32_t ReadNumber(const IniDocument& ini, const char* section, const char* key, int32_t fallback,
                   SettingKind kind) {
  const auto text = ini.Get(section, key);
  return Corrected(text ? TextToInt(*text) : fallback, kind);
}

std::string NumberText(int32_t value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

const char* SectionName(SettingSection section) { return section == SettingSection::Colors ? "Colors" : "All"; }

// A line break would split the line and could plant keys of its own; such a
// value cannot be kept in this format, so it is written empty. A carriage
// return inside a value splits nothing (lines end at line feeds) and is kept,
// as reading keeps it.
std::string LineSafe(const std::string& value) {
  return value.find('\n') == std::string::npos ? value : std::string();
}

// Reads the file whole, but never more than the limit: a larger file is not
// read at all, since its foreign lines would be kept in memory for the whole run.
enum class FileText { Missing, Read, TooLarge, Unreadable };

FileText ReadWhole(const std::filesystem::path& file, std::string& text) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return FileText::Missing;
  // O_NONBLOCK: a pipe put in the file's place does not wait for a writer.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FileText::Unreadable;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return FileText::Unreadable;
  }
  if (info.st_size > static_cast<off_t>(kSettingsFileLimit)) {
    ::close(fd);
    return FileText::TooLarge;
  }
  std::string buffer;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return FileText::Unreadable;
    }
    if (n == 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    if (buffer.size() > kSettingsFileLimit) {  // it grew since fstat
      ::close(fd);
      return FileText::TooLarge;
    }
  }
  ::close(fd);
  text = std::move(buffer);
  return FileText::Read;
}

}  // namespace

void SettingsFromText(std::string_view text, StoredState& state) {
  const IniDocument ini(text);
  SettingsVars& s = state.settings;
  const SettingsVars defaults;

  for (const SettingRow& row : SettingRows()) {
    const std::string key(row.key);
    const char* section = SectionName(row.section);
    if (auto* member = std::get_if<int32_t SettingsVars::*>(&row.member)) {
      s.**member = ReadNumber(ini, section, key.c_str(), defaults.**member, row.kind);
    } else if (auto* real = std::get_if<double SettingsVars::*>(&row.member)) {
      const auto value = ini.Get(section, key);
      s.**real = value ? TextToNumber(*value) : defaults.**real;
    } else {
      auto* line = std::get_if<std::string SettingsVars::*>(&row.member);
      const std::string value = ini.Get(section, key).value_or(defaults.**line);
      s.**line = row.kind == SettingKind::Title ? TitleRead(value) : value;
    }
  }
  ResetPlacementIfTooSmall(s);
  state.CFN = s.CFN;
  for (int i = 0; i < 16; ++i) {
    const auto key = Numbered("CustomColorC", i);
    s.CustomColors[static_cast<std::size_t>(i)] = ReadNumber(ini, "Colors", key.c_str(), 0, SettingKind::Colour);
  }
  for (int i = 0; i < 10; ++i) {
    state.recentFiles[static_cast<std::size_t>(i)] =
        ini.Get("RecentMRU", Numbered("RecentMRU", i)).value_or(std::string());
  }
  s.success = ReadSuccessSettings(ini);
}

std::string SettingsToText(std::string_view oldText, const StoredState& state, bool windowNormal) {
  IniDocument ini(oldText);
  SettingsVars s = state.settings;
  s.CFN = state.CFN;  // the file open now, not the one at start

  for (const SettingRow& row : SettingRows()) {
    if (row.kind == SettingKind::Placement && !windowNormal) continue;
    const std::string key(row.key);
    const char* section = SectionName(row.section);
    if (auto* member = std::get_if<int32_t SettingsVars::*>(&row.member)) {
      ini.Set(section, key, NumberText(s.**member));
    } else if (auto* real = std::get_if<double SettingsVars::*>(&row.member)) {
      ini.Set(section, key, PlainNumberText(s.**real));
    } else {
      ini.Set(section, key, LineSafe(s.**std::get_if<std::string SettingsVars::*>(&row.member)));
    }
  }
  for (int i = 0; i < 16; ++i) {
    ini.Set("Colors", Numbered("CustomColorC", i), NumberText(s.CustomColors[static_cast<std::size_t>(i)]));
  }
  for (int i = 0; i < 10; ++i) {
    ini.Set("RecentMRU", Numbered("RecentMRU", i), LineSafe(state.recentFiles[static_cast<std::size_t>(i)]));
  }
  WriteSuccessSettings(ini, s.success);
  return ini.Text();
}

namespace {

void Get(StoredState& state, const std::filesystem::path& iniFile) {
  std::string text;
  switch (ReadWhole(iniFile, text)) {
    case FileText::Read:
    case FileText::Missing:
      break;
    case FileText::TooLarge:
      // Not ours to rewrite: whatever it holds stays as it is.
      state.keepSettingsFile = true;
      state.startupNotice = kSettingsTooLargeNotice;
      text.clear();
      break;
    case FileText::Unreadable:
      text.clear();
      break;
  }
  SettingsFromText(text, state);
}

void Save(const StoredState& state, const std::filesystem::path& iniFile, bool windowNormal) {
  if (state.keepSettingsFile) return;
  std::string text;
  // A file that is there but cannot be read is not replaced: its other lines would be lost.
  const FileText read = ReadWhole(iniFile, text);
  if (read != FileText::Read && read != FileText::Missing) return;
  WriteFileSafely(iniFile, SettingsToText(text, state, windowNormal));
}

}  // namespace

void Settings(std::string_view mode, StoredState& state, const std::filesystem::path& iniFile,
              bool windowNormal) {
  if (mode == "get") {
    Get(state, iniFile);
  } else if (mode == "save") {
    Save(state, iniFile, windowNormal);
  }
}

}  // namespace fundscape
