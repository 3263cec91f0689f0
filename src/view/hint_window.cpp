/*
 * Wraps a hint's text, sizes the window to fit and keeps it inside its parent. SetHintText stores
 * the lines that Paint draws and leaves the corner where it was, so PlaceAt belongs after it, when
 * the new size is known.
 */
#include "view/hint_window.h"
#include "view/text_box.h"
#include "platform/text_wrap.h"

#include <algorithm>

#include "platform/bitmap.h"

namespace kiv {

namespace {

constexpr int kMargin = 3;
constexpr TColor kHintColor = RGBColor(255, 255, 225);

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
  lines_ = WrapText(canvas, text, std::max(maxWidth, 1), true, true);
  lineHeight_ = std::max(canvas.Metrics().height, 1);
  int width = 0;
  for (const std::string& l : lines_) width = std::max(width, canvas.TextWidth(l));
  const int height = lineHeight_ * static_cast<int>(lines_.size());
  // The 2 extra pixels match Paint, which starts the text at kMargin + 1: a widest line of 60
  // gives a width of 68.
  SetBounds(Left(), Top(), width + 2 * kMargin + 2, height + 2 * kMargin);
  Invalidate();
}

void THintWindow::PlaceAt(int x, int y) {
  int maxX = x, maxY = y;
  if (Parent()) {
    maxX = Parent()->Width() - Width();
    maxY = Parent()->Height() - Height();
  }
  // Zero wins last, so a hint larger than its parent keeps its top-left corner visible.
  x = std::max(0, std::min(x, maxX));
  y = std::max(0, std::min(y, maxY));
  SetBounds(x, y, Width(), Height());
}

void THintWindow::Paint(Canvas& canvas) {
  PaintTextBox(canvas, ClientRect(), kHintColor, HintFont(), lines_, lineHeight_, kMargin + 1, kMargin);
}

}  // namespace kiv
