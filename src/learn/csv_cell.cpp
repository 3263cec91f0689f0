/*
 * Puts the apostrophe in before looking for characters to quote, so =A1,B1 becomes '=A1,B1 and
 * then gets its quotes around both.
 */
#include "learn/csv_cell.h"

namespace kiv {

std::string CsvCell(std::string_view text) {
  std::string cell;
  if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) cell = "'";
  cell += text;
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

}  // namespace kiv
