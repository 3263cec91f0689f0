// The desktop clipboard as Windows-1252 text.
#pragma once

#include <string>

namespace kiv {

// The clipboard's text; characters without a Windows-1252 form are dropped. Without a
// desktop (headless) the clipboard lives inside the process.
std::string ClipboardText();
void SetClipboardText(const std::string& cp1252Text);

}  // namespace kiv
