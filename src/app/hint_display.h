// The hint display of the main window: the symbol and current word of the object under the
// pointer, drawn into the rectangles a page reserves for them (boxes DEST and SPECIAL).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kiv {

class TXPage;
struct TXObject;

// "*" followed by a decimal object index; anything else (also "*" with letters) is no object.
std::optional<int> HintObjectIndex(std::string_view text);

// Clears both areas and, with an object, draws its symbol (unscaled, from symbolFolder) and
// its current word in fontName; then shows both areas on the screen.
void DrawHintDisplay(TXPage& page, const TXObject* object, const std::string& symbolFolder,
                     const std::string& fontName);

inline constexpr int kHintSymbolSize = 20;

}  // namespace kiv
