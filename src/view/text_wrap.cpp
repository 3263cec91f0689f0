/*
 * Splits a text at CR, LF or CR LF and, when wrapping, fills each line with words for as long as
 * the canvas measures it within the width. Empty text gives one empty line, and a break at the end
 * adds another.
 */
#include "view/text_wrap.h"

namespace kiv {

std::vector<std::string> WrapText(Canvas& canvas, const std::string& text, int width, bool wrap) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    const std::string para = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (!wrap) {
      lines.push_back(para);
    } else {
      std::string line;
      std::size_t p = 0;
      do {
        std::size_t e = para.find(' ', p);
        if (e == std::string::npos) e = para.size();
        const std::string word = para.substr(p, e - p);
        p = e + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        // The test for an empty line lets a word wider than the width stand alone instead of
        // pushing an empty line before it.
        if (!line.empty() && canvas.TextWidth(candidate) > width) {
          lines.push_back(line);
          line = word;
        } else {
          line = std::move(candidate);
        }
      } while (p < para.size());
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    // CR LF is one break.
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace kiv
