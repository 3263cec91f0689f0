// What the games draw straight onto the page they run on: labels, areas shown at once,
// their pages and the sizes of their fonts.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

class TXPage;

// The pixel height (GDI's negative form) of a font size in points on a 96 dpi screen.
int FontHeightOfSize(int points);

// The program's text font: "Verdana" where it is installed, else "Arial".
std::string GameTextFont();

// The rectangle with its left and top edges moved in by one pixel.
Rect MovedIn(Rect r);

// Copies an area of the buffer (document coordinates) to the window now.
void ShowArea(TXPage& page, Rect area);

// Fills rect in the buffer and writes text at (left + 2, top - 1), transparent, in font;
// the caller shows it.
void DrawLabel(TXPage& page, Rect rect, TColor fill, const Font& font, const std::string& text);

// Shows a page file of the page folder.
void ShowGamePage(TXPage& page, const std::string& fileName);

}  // namespace kiv
