// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/risk_settings.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "model/number_text.h"
#include "platform/dialogs.h"
#include "wizard/text_fields.h"

namespace fundscape {

namespace {

// Supplies three rows of ten rate and ratio texts, either built in or parsed from a defaults text.
// Rows built here hold every field at exactly kRiskFieldChars characters; the fields stay text,
// and Value converts one to a number on each call. Parsing starts from the built-in table and
// overwrites a row only when the text has a line for it, and loading replaces the caller's whole
// settings object.
constexpr const char* kBuiltIn[3][kRiskFields] = {
    {"4.0", "3.0", "6.0", "0.05", "3.0", "3.0", "6.0", "800", "0.95", "0.20"},
    {"5.0", "3.0", "6.0", "0.10", "4.0", "3.0", "6.0", "1000", "0.85", "0.15"},
    {"6.0", "3.0", "6.0", "0.15", "5.0", "3.0", "6.0", "1200", "0.75", "0.10"},
};

bool ValidLevel(int level) { return level >= 1 && level <= 3; }

}  // namespace

RiskRow BuiltInRiskRow(int level) {
  RiskRow row;
  // A level outside 1 to 3 falls back to the middle row, whereas Field answers such a level with
  // an empty text.
  if (!ValidLevel(level)) level = 2;
  for (int f = 0; f < kRiskFields; ++f) row[f] = FixedWidth(kBuiltIn[level - 1][f], kRiskFieldChars);
  return row;
}

RiskSettings::RiskSettings() {
  for (int level = 1; level <= 3; ++level) rows[level - 1] = BuiltInRiskRow(level);
}

const std::string& RiskSettings::Field(int level, int field) const {
  // Static because Field returns a reference, which has to outlive the call.
  static const std::string kNone;
  if (!ValidLevel(level) || field < 1 || field > kRiskFields) return kNone;
  return rows[level - 1][field - 1];
}

float RiskSettings::Value(int level, int field) const {
  return static_cast<float>(TextToNumber(MS(Field(level, field))));
}

RiskSettings ParseRiskDefaults(std::string_view text) {
  RiskSettings settings;
  std::size_t start = 0;
  // A blank line still uses up its level: it splits into one empty field, so that row becomes all
  // spaces instead of keeping its built-in values.
  for (int level = 1; level <= 3 && start < text.size(); ++level) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Takes off the carriage return of a CRLF line end, which would otherwise become part of the
    // last field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Two spaces in a row enclose an empty field, so "4.0  3.0" puts 3.0 into field 3, not field
    // 2.
    const std::vector<std::string_view> fields = SplitAt(line, " ");
    RiskRow& row = settings.rows[level - 1];
    for (int f = 0; f < kRiskFields; ++f)
      row[f] = FixedWidth(static_cast<std::size_t>(f) < fields.size() ? fields[f] : std::string_view(),
                          kRiskFieldChars);
  }
  return settings;
}

void LoadDefaults(RiskSettings& settings, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    settings = RiskSettings();
    return;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  settings = ParseRiskDefaults(text);
}

std::string RiskSettingsText(const RiskSettings& settings) {
  std::string text;
  for (int level = 1; level <= 3; ++level) {
    if (level > 1) text += "\r\n";
    // No separator is added; the padding spaces the fields, so "4.0" and "3.0" come out as "4.0
    // 3.0  ".
    for (const std::string& field : settings.rows[level - 1]) text += field;
  }
  return text;
}

void ShowRiskSettings(const RiskSettings& settings, Dialogs& dialogs) {
  dialogs.SystemMsgBox(RiskSettingsText(settings), mb::kInfo, "Risk Settings");
}

}  // namespace fundscape
