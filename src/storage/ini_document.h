// SPDX-License-Identifier: GPL-3.0-or-later
// The sectioned key = value text of the settings file. Sections and keys are
// found whatever their case; every line the program does not set (other
// sections and keys, comments, blank lines) is kept as it stood. A section
// named twice counts as one, and of a key given twice (an edit by hand, two
// files put together) the first line counts, as the platform's own reader
// takes it; setting a key leaves it on that one line.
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

  // The value of the key's first line in the sections of that name, blanks
  // around it removed; empty when there is none.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

  bool HasSection(std::string_view section) const { return !FindSections(section).empty(); }

  // Replaces the key's first line and removes its others, or adds it after the
  // first section's last line, or adds the section at the end of the text.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;

 private:
  struct Range {
    std::size_t header;  // index of the "[section]" line
    std::size_t end;     // one past the section's last line
  };
  std::vector<Range> FindSections(std::string_view section) const;  // in the text's order
  std::vector<std::size_t> FindKey(const std::vector<Range>& ranges, std::string_view key) const;

  std::vector<std::string> lines_;
  bool byteOrderMark_ = false;  // the text began with the UTF-8 byte order mark
};

}  // namespace fundscape
