#include "view/hint_window.h"
#include "view/text_box.h"

#include <algorithm>

#include "platform/bitmap.h"

namespace kiv {

namespace {

constexpr int kMargin = 3;
constexpr TColor kHintColor = RGBColor(255, 255, 225);

// Words of the text; a word wider than the limit is cut into pieces that fit.
std::vector<std::string> WrapText(Canvas& canvas, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  std::string line;
  auto flush = [&] {
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '\r' || text[pos] == '\n') {
      flush();
      ++pos;
      continue;
    }
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    std::size_t end = text.find_first_of(" \r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end;
    std::string candidate = line.empty() ? word : line + " " + word;
    if (canvas.TextWidth(candidate) <= maxWidth) {
      line = std::move(candidate);
      continue;
    }
    flush();
    // Too wide on its own: cut it where it stops fitting (at least one character a line).
    while (canvas.TextWidth(word) > maxWidth && word.size() > 1) {
      std::size_t n = 1;
      while (n < word.size() && canvas.TextWidth(std::string_view(word).substr(0, n + 1)) <= maxWidth) ++n;
      lines.push_back(word.substr(0, n));
      word.erase(0, n);
    }
    line = std::move(word);
  }
  flush();
  if (lines.empty()) lines.emplace_back();
  return lines;
}

}  // namespace

THintWindow::THintWindow(Control* parent) : Control(parent) {
  name = "hint";
  // Pointer events go to whatever lies below.
  SetEnabled(false);
  SetVisible(false);
}

Font THintWindow::HintFont() {
  Font f;
  f.name = "Arial";
  f.height = -11;
  f.color = kBlack;
  return f;
}

void THintWindow::SetHintText(const std::string& text, int maxWidth) {
  text_ = text;
  Bitmap scratch(1, 1);
  Canvas canvas(scratch);
  canvas.font = HintFont();
  lines_ = WrapText(canvas, text, std::max(maxWidth, 1));
  lineHeight_ = std::max(canvas.Metrics().height, 1);
  int width = 0;
  for (const std::string& l : lines_) width = std::max(width, canvas.TextWidth(l));
  const int height = lineHeight_ * static_cast<int>(lines_.size());
  SetBounds(Left(), Top(), width + 2 * kMargin + 2, height + 2 * kMargin);
  Invalidate();
}

void THintWindow::PlaceAt(int x, int y) {
  int maxX = x, maxY = y;
  if (Parent()) {
    maxX = Parent()->Width() - Width();
    maxY = Parent()->Height() - Height();
  }
  x = std::max(0, std::min(x, maxX));
  y = std::max(0, std::min(y, maxY));
  SetBounds(x, y, Width(), Height());
}

void THintWindow::Paint(Canvas& canvas) {
  PaintTextBox(canvas, ClientRect(), kHintColor, HintFont(), lines_, lineHeight_, kMargin + 1, kMargin);
}

}  // namespace kiv
