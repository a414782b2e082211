// SPDX-License-Identifier: GPL-3.0-or-later
#include "report_output.h"

namespace fundscape::report {

namespace {

// Quotes a field just when it holds a comma, a quote or a line break, and doubles each quote
// inside it: 1,000 goes out as "1,000" and a"b as "a""b".
void CsvField(std::string& out, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    out += text;
    return;
  }
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Stops at the shorter of count and the row's own length, so a short row gives a short line
// instead of a read past its end.
void CsvLine(std::string& out, const std::vector<std::string>& fields, std::size_t count) {
  for (std::size_t i = 0; i < count && i < fields.size(); ++i) {
    if (i) out += ',';
    CsvField(out, fields[i]);
  }
  out += '\n';
}

}  // namespace

std::string ResultsCsv(const std::vector<ResultsRow>& rows, Table table, bool smallHeaders) {
  const bool basic = table == Table::Basic;
  const auto& columns = basic ? BasicResultsColumns() : AdvancedResultsColumns(smallHeaders);
  // Dropping the last column works because the filler comes last; the same count cuts headings and
  // rows, which keeps them aligned.
  const std::size_t count = basic ? columns.size() - 1 : columns.size();  // no filler
  std::vector<std::string> headings;
  for (const auto& c : columns) headings.push_back(c.heading);
  std::string out;
  CsvLine(out, headings, count);
  for (const auto& r : rows) CsvLine(out, r.cells, count);
  return out;
}

std::string ComparisonCsv(const std::vector<ComparisonColumn>& columns) {
  const ComparisonTable table = TableOf(columns);
  std::string out;
  CsvLine(out, table.headings, table.headings.size());
  for (const auto& r : table.rows) CsvLine(out, r, r.size());
  return out;
}

}  // namespace fundscape::report
