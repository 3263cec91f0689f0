// Word wrapping of captions and labels.
#pragma once

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace kiv {

// The text in lines no wider than width (a single word may be wider); line breaks in the
// text start new lines. Without wrap only the line breaks split it.
std::vector<std::string> WrapText(Canvas& canvas, const std::string& text, int width, bool wrap);

}  // namespace kiv
