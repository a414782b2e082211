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
#include "storage/success_settings.h"
#include "storage/window_placement.h"

namespace fundscape {
namespace {

constexpr std::size_t kTitleLimit = 259;

enum class Kind { Number, Flag, Tab, Colour };

struct NumberKey {
  const char* key;
  int32_t SettingsVars::*member;
  Kind kind;
};

// Section "All" after the three texts, in file order.
constexpr NumberKey kAllNumbers[] = {
    {"VABarTop", &SettingsVars::VABarTop, Kind::Number},
    {"AutoLast", &SettingsVars::AutoLast, Kind::Flag},
    {"ShowPie", &SettingsVars::ShowPie, Kind::Flag},
    {"ShowExpenseP", &SettingsVars::ShowExpenseP, Kind::Flag},
    {"ShowYear", &SettingsVars::ShowYear, Kind::Flag},
    {"ShowAnnotation", &SettingsVars::ShowAnnotation, Kind::Flag},
    {"LastTAB", &SettingsVars::LastTAB, Kind::Tab},
    {"BasicCalc", &SettingsVars::BasicCalc, Kind::Flag},
    {"GraphContent", &SettingsVars::GraphContent, Kind::Number},
    {"LastYear", &SettingsVars::LastYear, Kind::Number},
    {"UseFixedScale", &SettingsVars::UseFixedScale, Kind::Flag},
    {"FixedScale", &SettingsVars::FixedScale, Kind::Number},
    {"Reverse", &SettingsVars::Reverse, Kind::Flag},
    {"ShowTips", &SettingsVars::ShowTips, Kind::Flag},
    {"AutoSaveSession", &SettingsVars::AutoSaveSession, Kind::Flag},
    {"HideBottomHalf", &SettingsVars::HideBottomHalf, Kind::Flag},
    {"SmallHeaders", &SettingsVars::SmallHeaders, Kind::Flag},
    {"HideDetails", &SettingsVars::HideDetails, Kind::Flag},
    {"DollarK", &SettingsVars::DollarK, Kind::Flag},
};

constexpr NumberKey kPlacement[] = {
    {"Left", &SettingsVars::Left, Kind::Number},
    {"Top", &SettingsVars::Top, Kind::Number},
    {"Width", &SettingsVars::Width, Kind::Number},
    {"Height", &SettingsVars::Height, Kind::Number},
};

// Read in this order; written with "cLVlo" before "cLVhi".
constexpr NumberKey kColours[] = {
    {"cPerCent", &SettingsVars::cPerCent, Kind::Colour},
    {"cInc", &SettingsVars::cInc, Kind::Colour},
    {"cExp", &SettingsVars::cExp, Kind::Colour},
    {"cBG", &SettingsVars::cBG, Kind::Colour},
    {"cTitle", &SettingsVars::cTitle, Kind::Colour},
    {"cAxisLines", &SettingsVars::cAxisLines, Kind::Colour},
    {"cAxisLabels", &SettingsVars::cAxisLabels, Kind::Colour},
    {"cPreBars", &SettingsVars::cPreBars, Kind::Colour},
    {"cPostBars", &SettingsVars::cPostBars, Kind::Colour},
    {"cLVhi", &SettingsVars::cLVhi, Kind::Colour},
    {"cLVlo", &SettingsVars::cLVlo, Kind::Colour},
};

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

int32_t Corrected(int32_t value, Kind kind) {
  switch (kind) {
    case Kind::Flag: return value != 0 ? 1 : 0;
    case Kind::Tab: return value < 1 ? 1 : value > 2 ? 2 : value;
    case Kind::Colour: return value & 0xFFFFFF;
    case Kind::Number: break;
  }
  return value;
}

int32_t ReadNumber(const IniDocument& ini, const char* section, const char* key, int32_t fallback,
                   Kind kind) {
  const auto text = ini.Get(section, key);
  return Corrected(text ? TextToInt(*text) : fallback, kind);
}

std::string NumberText(int32_t value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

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

void SettingsFromText(std::string_view text, AppState& state) {
  const IniDocument ini(text);
  SettingsVars& s = state.settings;
  const SettingsVars defaults;

  for (const auto& row : kPlacement) {
    s.*row.member = ReadNumber(ini, "All", row.key, defaults.*row.member, row.kind);
  }
  ResetPlacementIfTooSmall(s);

  s.CFN = ini.Get("All", "CFN").value_or(defaults.CFN);
  state.CFN = s.CFN;
  s.TitleA = TitleRead(ini.Get("All", "TitleA").value_or(defaults.TitleA));
  s.TitleB = TitleRead(ini.Get("All", "TitleB").value_or(defaults.TitleB));

  for (const auto& row : kAllNumbers) {
    s.*row.member = ReadNumber(ini, "All", row.key, defaults.*row.member, row.kind);
  }
  for (const auto& row : kColours) {
    s.*row.member = ReadNumber(ini, "Colors", row.key, defaults.*row.member, row.kind);
  }
  for (int i = 0; i < 16; ++i) {
    const auto key = Numbered("CustomColorC", i);
    s.CustomColors[static_cast<std::size_t>(i)] = ReadNumber(ini, "Colors", key.c_str(), 0, Kind::Colour);
  }
  for (int i = 0; i < 10; ++i) {
    state.recentFiles[static_cast<std::size_t>(i)] =
        ini.Get("RecentMRU", Numbered("RecentMRU", i)).value_or(std::string());
  }
  s.success = ReadSuccessSettings(ini);
}

std::string SettingsToText(std::string_view oldText, const AppState& state, bool windowNormal) {
  IniDocument ini(oldText);
  const SettingsVars& s = state.settings;

  if (windowNormal) {
    for (const auto& row : kPlacement) ini.Set("All", row.key, NumberText(s.*row.member));
  }
  ini.Set("All", "CFN", LineSafe(state.CFN));
  ini.Set("All", "TitleA", LineSafe(s.TitleA));
  ini.Set("All", "TitleB", LineSafe(s.TitleB));
  for (const auto& row : kAllNumbers) ini.Set("All", row.key, NumberText(s.*row.member));

  for (const auto& row : kColours) {
    const std::string_view key = row.key;
    if (key == "cLVhi") continue;
    ini.Set("Colors", row.key, NumberText(s.*row.member));
    if (key == "cLVlo") ini.Set("Colors", "cLVhi", NumberText(s.cLVhi));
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

void Get(AppState& state, const std::filesystem::path& iniFile) {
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

void Save(const AppState& state, const std::filesystem::path& iniFile, bool windowNormal) {
  if (state.keepSettingsFile) return;
  std::string text;
  // A file that is there but cannot be read is not replaced: its other lines would be lost.
  const FileText read = ReadWhole(iniFile, text);
  if (read != FileText::Read && read != FileText::Missing) return;
  WriteFileSafely(iniFile, SettingsToText(text, state, windowNormal));
}

}  // namespace

void Settings(std::string_view mode, AppState& state, const std::filesystem::path& iniFile,
              bool windowNormal) {
  if (mode == "get") {
    Get(state, iniFile);
  } else if (mode == "save") {
    Save(state, iniFile, windowNormal);
  }
}

}  // namespace fundscape
