// SPDX-License-Identifier: GPL-3.0-or-later
#include "wizard/text_fields.h"

#include "model/number_text.h"

namespace fundscape {

namespace {

// Measures, cuts, pads and splits the wizard's texts. Lengths count UTF-8 characters, not bytes: a
// byte whose top two bits are 10 continues a character and is not counted.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8Length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if (!IsContinuation(c)) ++n;
  return n;
}

std::string FixedWidth(std::string_view text, std::size_t chars) {
  std::string out = Utf8Prefix(text, chars);
  // The unsigned subtraction relies on Utf8Prefix returning at most `chars` characters; "4.0" at
  // width 5 gets two spaces.
  out.append(chars - Utf8Length(out), ' ');
  return out;
}

std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + separator.size())
    parts.push_back(text.substr(start, at - start));
  // The remainder is added even when empty, so the result has at least one part.
  parts.push_back(text.substr(start));
  return parts;
}

}  // namespace fundscape
