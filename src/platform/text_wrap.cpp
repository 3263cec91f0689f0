/*
 * Splits text into paragraphs at line breaks and fills each line greedily, measuring every
 * candidate with the canvas. Both branches append to one shared vector, so lines come out in
 * reading order. Each paragraph adds at least one line, so empty text gives one empty line and a
 * closing break adds an empty last line.
 */
#include "platform/text_wrap.h"

#include <string_view>

namespace kiv {

namespace {

// Moves the leading pieces of a word too wide for the line into lines, leaving the rest.
void CutWord(Canvas& canvas, std::string& word, int width, std::vector<std::string>& lines) {
  while (word.size() > 1 && canvas.TextWidth(word) > width) {
    // One character goes out even when it is too wide alone; otherwise the loop would never end.
    std::size_t n = 1;
    while (n < word.size() && canvas.TextWidth(std::string_view(word).substr(0, n + 1)) <= width) ++n;
    lines.push_back(word.substr(0, n));
    word.erase(0, n);
  }
}

void WrapParagraph(Canvas& canvas, const std::string& para, int width, bool cutLongWords,
                   std::vector<std::string>& lines) {
  std::string line;
  std::size_t p = 0;
  do {
    std::size_t e = para.find(' ', p);
    if (e == std::string::npos) e = para.size();
    std::string word = para.substr(p, e - p);
    p = e + 1;
    // A leading space gives an empty word and vanishes, while doubled spaces inside a line
    // survive.
    std::string candidate = line.empty() ? word : line + " " + word;
    if (canvas.TextWidth(candidate) <= width || (line.empty() && !cutLongWords)) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    if (cutLongWords) CutWord(canvas, word, width, lines);
    // The remainder starts the next line, where later words may join it.
    line = std::move(word);
  } while (p < para.size());
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> WrapText(Canvas& canvas, const std::string& text, int width, bool wrap,
                                  bool cutLongWords) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = text.find_first_of("\r\n", pos);
    const std::string para = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (wrap) {
      WrapParagraph(canvas, para, width, cutLongWords, lines);
    } else {
      lines.push_back(para);
    }
    if (end == std::string::npos) break;
    pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

}  // namespace kiv
