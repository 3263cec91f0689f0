/*
 * Cuts a string at a separator character and returns the parts as strings of their own, so "a//b"
 * gives "a" and "b".
 */
#include "tasks/text_pieces.h"

namespace kiv {

std::vector<std::string> SplitPieces(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    // After the last piece this goes past the end of the text and ends the loop.
    start = end + 1;
  }
  return pieces;
}

}  // namespace kiv
