// A framed box of text lines, as the hint window shows it.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace kiv {

inline void PaintTextBox(Canvas& canvas, Rect box, TColor fill, const Font& font,
                         const std::vector<std::string>& lines, int lineHeight, int textX,
                         int textY) {
  canvas.brush.clear = false;
  canvas.brush.color = fill;
  canvas.pen.clear = false;
  canvas.pen.width = 1;
  canvas.pen.color = kBlack;
  canvas.Rectangle(box);
  canvas.font = font;
  for (const std::string& line : lines) {
    canvas.TextOut(textX, textY, line);
    textY += lineHeight;
  }
}

}  // namespace kiv
