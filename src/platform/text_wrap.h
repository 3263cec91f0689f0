// Word wrapping of captions, labels and hints.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace kiv {

// The text in lines no wider than width; line breaks in the text start new lines (CR LF is
// one break). Without wrap only the line breaks split it. A single word wider than the width
// stays whole unless cutLongWords, which cuts it where it stops fitting (at least one
// character a line).
std::vector<std::string> WrapText(Canvas& canvas, const std::string& text, int width, bool wrap,
                                  bool cutLongWords = false);

}  // namespace kiv
