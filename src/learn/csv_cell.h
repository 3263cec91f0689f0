// One cell of a CSV file that a spreadsheet opens: quoted where the text needs it, and never
// taken for a formula.
#pragma once

#include <string>
#include <string_view>

namespace kiv {

// A cell starting with =, +, -, @, a tab or a carriage return gets a leading apostrophe, so
// that a spreadsheet shows it as text instead of running it; a cell holding a comma, a quote
// or a line break is quoted.
std::string CsvCell(std::string_view text);

}  // namespace kiv
