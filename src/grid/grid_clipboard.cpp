// SPDX-License-Identifier: GPL-3.0-or-later
#include "grid/grid_clipboard.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>

namespace fundscape {

namespace {

// Carries blocks of cells between the grid and two clipboard forms, tab-separated text and an HTML
// table. BlockText and BlockHtml write a rectangle of the grid; ParseBlockText and ParseHtmlTable
// read one back into a CellBlock, whose rows may differ in length. PasteCells then lays a block
// over the grid from a starting cell and lists the cells whose text would differ. The grid is only
// read here, so the caller puts the listed cells.
constexpr std::size_t kMaxSpannedRow = 1000;

struct Rect {
  int firstRow, firstCol, lastRow, lastCol;
};

// A rectangle wholly outside comes out with its last row or column before its first, such as rows
// 101 to 100, and the loops over it do nothing.
Rect Clipped(const GridData& grid, int firstRow, int firstCol, int lastRow, int lastCol) {
  return {std::max(firstRow, 1), std::max(firstCol, 1), std::min(lastRow, grid.Rows()), std::min(lastCol, grid.Cols())};
}

// The cell that starts at `at`, and where it ends (at a tab, a line feed or
// the end of the text).
std::string ReadCell(std::string_view text, std::size_t at, std::size_t& end) {
  const std::size_t n = text.size();
  std::string cell;
  // Where the unquoted text begins: after the closing quote, or at the cell's start when there is
  // none.
  std::size_t tail = at;
  if (at < n && text[at] == '"') {
    std::string inner;
    std::size_t q = at + 1;
    bool closed = false;
    while (q < n) {
      if (text[q] == '"') {
        // A doubled quote stands for one and does not close the cell.
        if (q + 1 < n && text[q + 1] == '"') {
          inner += '"';
          q += 2;
          continue;
        }
        closed = true;
        ++q;
        break;
      }
      inner += text[q++];
    }
    // An unclosed quote is text like any other.
    if (closed) {
      cell = std::move(inner);
      tail = q;
    }
  }
  end = tail;
  while (end < n && text[end] != '\t' && text[end] != '\n') ++end;
  std::string_view plain = text.substr(tail, end - tail);
  // The carriage return of a CR LF line end, outside quotes, belongs to the line.
  if (!plain.empty() && plain.back() == '\r' && (end == n || text[end] == '\n')) plain.remove_suffix(1);
  // Text after a closing quote is kept, so "a""b"c reads as a"bc.
  cell.append(plain);
  return cell;
}

void AppendHtmlText(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n': out += "<br>"; break;
      // Written as a reference, a tab comes back through DecodeReference as text instead of being
      // folded like white space.
      case '\t': out += "&#9;"; break;
      case '\r': out += "&#13;"; break;
      case ' ': {
        // HTML folds a blank at either end or after another blank; a reference keeps it.
        const bool folded = i == 0 || i + 1 == text.size() || text[i - 1] == ' ';
        out += folded ? "&#32;" : " ";
        break;
      }
      default: out += ch; break;
    }
  }
}

void AppendUtf8(std::string& out, uint32_t cp) {
  // Zero, surrogates and numbers past the Unicode range have no valid UTF-8 form here and become
  // the replacement character.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For 0xE9 the top bits give 0xC3 and the low six give 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The character reference at `at` (just after '&'): its text and length up to
// and with the ';'. False when it is none; the '&' is then text.
bool DecodeReference(std::string_view html, std::size_t at, std::string& text, std::size_t& length) {
  const std::size_t semi = html.find(';', at);
  // A far-off ";" belongs to other text, so a name longer than 10 characters is not taken for a
  // reference.
  if (semi == std::string_view::npos || semi - at > 10 || semi == at) return false;
  const std::string_view name = html.substr(at, semi - at);
  // For "&amp;" this is 4, the name and its ";"; the caller adds 1 for the "&".
  length = semi - at + 1;
  text.clear();
  if (name[0] == '#') {
    uint32_t cp = 0;
    const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return false;
    for (const char d : digits) {
      const int v = std::isdigit(static_cast<unsigned char>(d)) ? d - '0'
                    : hex && std::isxdigit(static_cast<unsigned char>(d))
                        ? std::tolower(static_cast<unsigned char>(d)) - 'a' + 10
                        : -1;
      if (v < 0) return false;
      // Capped at each digit, so a long number cannot wrap round to a valid character; AppendUtf8
      // replaces the capped value.
      cp = std::min<uint32_t>(cp * (hex ? 16 : 10) + static_cast<uint32_t>(v), 0x110000);
    }
    AppendUtf8(text, cp);
    return true;
  }
  static const struct {
    const char* name;
    const char* text;
  } kNamed[] = {{"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "}};
  for (const auto& e : kNamed) {
    if (name == e.name) {
      text = e.text;
      return true;
    }
  }
  return false;
}

bool IsHtmlSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f'; }

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// Where "</name" next starts at or after `from`, in any case; the end when nowhere.
std::size_t FindClosingTag(std::string_view html, std::size_t from, std::string_view name) {
  for (std::size_t at = html.find("</", from); at != std::string_view::npos; at = html.find("</", at + 2)) {
    if (LowerAscii(html.substr(at + 2, name.size())) == name) return at;
  }
  return html.size();
}

// The value of attribute `name` in a tag's text, or empty.
std::string Attribute(std::string_view tag, std::string_view name) {
  // The search runs on a lower-case copy, and the value is read from it too, so it is returned in
  // lower case.
  const std::string lower = LowerAscii(tag);
  std::size_t at = 0;
  while ((at = lower.find(name, at)) != std::string::npos) {
    const bool startsWord = at > 0 && IsHtmlSpace(lower[at - 1]);
    std::size_t p = at + name.size();
    at = p;
    // The name must follow white space, so "data-colspan" does not pass for "colspan"; the search
    // goes on after it.
    if (!startsWord) continue;
    while (p < lower.size() && IsHtmlSpace(lower[p])) ++p;
    if (p >= lower.size() || lower[p] != '=') continue;
    ++p;
    while (p < lower.size() && IsHtmlSpace(lower[p])) ++p;
    std::string value;
    const char quote = p < lower.size() && (lower[p] == '"' || lower[p] == '\'') ? lower[p] : '\0';
    if (quote != '\0') ++p;
    // A quoted value runs to the same quote mark, an unquoted one to white space or ">".
    while (p < lower.size() && (quote != '\0' ? lower[p] != quote : !IsHtmlSpace(lower[p]) && lower[p] != '>'))
      value += lower[p++];
    return value;
  }
  return {};
}

}  // namespace

std::string QuotedCell(std::string_view text) {
  // Only text that ReadCell would otherwise split or misread is quoted; a"b becomes "a""b".
  if (text.find_first_of("\t\n\r\"") == std::string_view::npos) return std::string(text);
  std::string out = "\"";
  for (const char ch : text) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
  return out;
}

std::string BlockText(const GridData& grid, int firstRow, int firstCol, int lastRow, int lastCol) {
  const Rect r = Clipped(grid, firstRow, firstCol, lastRow, lastCol);
  std::string text;
  for (int row = r.firstRow; row <= r.lastRow; ++row) {
    for (int col = r.firstCol; col <= r.lastCol; ++col) {
      if (col > r.firstCol) text += '\t';
      text += QuotedCell(grid.CellText(row, col));
    }
    // The last row gets its line feed as well; ParseBlockText does not read a further row from it.
    if (r.firstCol <= r.lastCol) text += '\n';
  }
  return text;
}

CellBlock ParseBlockText(std::string_view text) {
  CellBlock rows;
  std::vector<std::string> row;
  std::size_t at = 0;
  // A text ending in a tab still owes a last empty cell: "a\t" leaves a row open at the end and
  // gives "a" and "". An empty text gives no rows.
  while (at < text.size() || !row.empty()) {
    std::size_t end = 0;
    row.push_back(ReadCell(text, at, end));
    if (end < text.size() && text[end] == '\t') {
      at = end + 1;
      continue;
    }
    rows.push_back(std::move(row));
    row.clear();
    if (end >= text.size()) break;
    at = end + 1;  // after the line feed; nothing more means no further line
  }
  return rows;
}

std::string BlockHtml(const GridData& grid, int firstRow, int firstCol, int lastRow, int lastCol) {
  const Rect r = Clipped(grid, firstRow, firstCol, lastRow, lastCol);
  std::string html = "<html><head><meta charset=\"utf-8\"></head><body><table>\n";
  for (int row = r.firstRow; row <= r.lastRow; ++row) {
    html += "<tr>";
    for (int col = r.firstCol; col <= r.lastCol; ++col) {
      html += "<td>";
      AppendHtmlText(html, grid.CellText(row, col));
      html += "</td>";
    }
    html += "</tr>\n";
  }
  html += "</table></body></html>\n";
  return html;
}

// Reads the markup in one pass without building a tree. Only text inside an open cell is kept, and
// a missing end tag is made good by the next row, cell or table tag.
CellBlock ParseHtmlTable(std::string_view html) {
  CellBlock rows;
  bool inRow = false, inCell = false, pendingBlank = false;
  std::string cell;
  int span = 1;
  // Does nothing without an open cell, so it can be called at each tag that might end one. A span
  // of 3 adds two empty cells after the text, which keeps later columns in place.
  const auto endCell = [&] {
    if (!inCell) return;
    rows.back().push_back(std::move(cell));
    // A span fills at most so many cells, so a few bytes cannot ask for millions.
    for (int i = 1; i < span && rows.back().size() < kMaxSpannedRow; ++i) rows.back().emplace_back();
    cell.clear();
    inCell = false;
    pendingBlank = false;
  };
  const auto add = [&](std::string_view text) {
    if (!inCell) return;
    // A run of white space becomes one blank, written only when more text follows. " a  b " gives
    // "a b", with nothing at the start, after a line break or at the end.
    if (pendingBlank && !cell.empty() && cell.back() != '\n') cell += ' ';
    pendingBlank = false;
    cell.append(text);
  };
  std::size_t i = 0;
  while (i < html.size()) {
    const char ch = html[i];
    if (ch == '<') {
      if (html.substr(i, 4) == "<!--") {
        const std::size_t close = html.find("-->", i + 4);
        // A comment is skipped whole, as a ">" or a tag inside it means nothing; an unclosed one
        // takes the rest of the text.
        i = close == std::string_view::npos ? html.size() : close + 3;
        continue;
      }
      const std::size_t close = html.find('>', i);
      // An unfinished tag ends the scan, but a cell open at that point is still stored below.
      if (close == std::string_view::npos) break;
      const std::string_view tag = html.substr(i + 1, close - i - 1);
      i = close + 1;
      const bool ending = !tag.empty() && tag[0] == '/';
      std::size_t nameEnd = ending ? 1 : 0;
      while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd]))) ++nameEnd;
      const std::string name = LowerAscii(tag.substr(ending ? 1 : 0, nameEnd - (ending ? 1 : 0)));
      if (name == "tr") {
        endCell();
        inRow = !ending;
        if (inRow) rows.emplace_back();
      } else if (name == "td" || name == "th") {
        endCell();
        if (!ending) {
          // A cell tag without a row tag starts its own row, so endCell always has a last row to
          // add to.
          if (!inRow) {
            rows.emplace_back();
            inRow = true;
          }
          inCell = true;
          const std::string colspan = Attribute(tag, "colspan");
          // Zero, a negative number or text that is no number counts as 1.
          span = colspan.empty() ? 1 : std::clamp(std::atoi(colspan.c_str()), 1, 1000);
        }
      } else if (name == "table") {
        endCell();
        inRow = false;
      } else if (name == "br" && inCell) {
        cell += '\n';
        pendingBlank = false;
      } else if ((name == "style" || name == "script") && !ending) {
        // Style and script contents are not cell text. The scan resumes at the closing tag, which
        // is then read like any other tag.
        i = FindClosingTag(html, i, name);
      }
      continue;
    }
    if (IsHtmlSpace(ch)) {
      pendingBlank = true;
      ++i;
      continue;
    }
    if (ch == '&') {
      std::string text;
      std::size_t length = 0;
      // When this fails, the "&" falls through and is added as an ordinary character.
      if (DecodeReference(html, i + 1, text, length)) {
        add(text);
        i += 1 + length;
        continue;
      }
    }
    // Adding byte by byte leaves multi-byte UTF-8 characters whole, since a blank goes in only
    // where white space stood.
    add(std::string_view(&html[i], 1));
    ++i;
  }
  endCell();
  return rows;
}

std::vector<PastedCell> PasteCells(const GridData& grid, int row, int col, const CellBlock& block) {
  std::vector<PastedCell> changed;
  // A start outside the grid, such as no current cell, pastes nothing.
  if (!grid.InRange(row, col)) return changed;
  for (std::size_t i = 0; i < block.size(); ++i) {
    const int r = row + static_cast<int>(i);
    // What runs past the last row or column is dropped; the grid does not grow.
    if (r > grid.Rows()) break;
    for (std::size_t j = 0; j < block[i].size(); ++j) {
      const int c = col + static_cast<int>(j);
      if (c > grid.Cols()) break;
      // Cells that already hold the text are left out, so pasting a block over itself gives an
      // empty list. The texts are not checked as values here.
      if (grid.CellText(r, c) != block[i][j]) changed.push_back({r, c, block[i][j]});
    }
  }
  return changed;
}

std::vector<PastedCell> PasteCells(const GridData& grid, int row, int col, std::string_view block) {
  return PasteCells(grid, row, col, ParseBlockText(block));
}

}  // namespace fundscape
