#include "tasks/tag_attributes.h"

namespace kiv {

void ReadAttributes(TParser& parser, const std::vector<TAttributeRow>& rows) {
  std::vector<std::string_view> names;
  names.reserve(rows.size());
  for (const TAttributeRow& row : rows) names.push_back(row.name);
  parser.Quiet();
  parser.TakeError();
  // Every row consumes at least its name, so the tag text bounds the loop; the guard only
  // protects against a reader that does not move.
  for (int guard = 0; guard < 10000; ++guard) {
    const int k = parser.ExpectOneOf(names);
    if (parser.TakeError() || k == 0) break;
    rows[static_cast<std::size_t>(k - 1)].read();
    parser.Quiet();
    parser.TakeError();
  }
}

std::string ReadValueOf(TParser& parser) {
  std::string value;
  parser.ReadValue(value);
  return value;
}

std::string ReadQuotedOf(TParser& parser) {
  std::string value;
  parser.ReadQuoted(value);
  return value;
}

std::vector<std::string> SplitPieces(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

}  // namespace kiv
