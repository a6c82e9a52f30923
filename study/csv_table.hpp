#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The small CSV files the study report reads besides the sweep's own (a listing of imported
// fronts, bounds.csv): a header line naming the columns, then one row per line. Lines end in
// "\n" or "\r\n"; a UTF-8 byte-order mark at the start is passed over; fields may be quoted as
// RFC 4180 quotes them ("a, ""b""" within a line); blank lines are passed over.

namespace karvo {

struct CsvRow {
  int line = 0;  // 1-based, the header being line 1 (blank lines counted)
  std::vector<std::string> fields;
};

struct CsvTable {
  std::vector<std::string> header;
  std::vector<CsvRow> rows;

  // The position of the column called `name`, or none.
  std::optional<std::size_t> column(std::string_view name) const;
};

// Reads `text` into `table`. Returns an empty string, or "line <k>: <what is wrong>" for the
// first line that cannot be read: an unclosed or misplaced quote, a row with another number of
// fields than the header, a header naming a column twice, no header at all.
std::string parse_csv_table(std::string_view text, CsvTable& table);

}  // namespace karvo
