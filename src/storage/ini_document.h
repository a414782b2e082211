// SPDX-License-Identifier: GPL-3.0-or-later
// The sectioned key = value text of the settings file. Sections and keys are
// found whatever their case; every line the program does not set (other
// sections and keys, comments, blank lines) is kept as it stood.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fundscape {

class IniDocument {
 public:
  IniDocument() = default;
  explicit IniDocument(std::string_view text);

  // The value of the first matching key of the first matching section, blanks
  // around it removed; empty when either is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  bool HasSection(std::string_view section) const { return FindSection(section).has_value(); }

  // Replaces the key's line, or adds it after the section's last line, or adds
  // the section at the end of the text.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;

 private:
  struct Range {
    std::size_t header;  // index of the "[section]" line
    std::size_t end;     // one past the section's last line
  };
  std::optional<Range> FindSection(std::string_view section) const;
  std::optional<std::size_t> FindKey(const Range& range, std::string_view key) const;

  std::vector<std::string> lines_;
  bool byteOrderMark_ = false;  // the text began with the UTF-8 byte order mark
};

}  // namespace fundscape
