/*
 * Small helpers through which the games draw into the page's buffer and bring the result to the
 * window. DrawLabel changes only the buffer, so ShowArea has to follow.
 */
#include "games/game_drawing.h"

#include "view/xpage.h"

namespace kiv {

// Adding 36, half of 72, rounds to the nearest pixel: 10 points give 996 / 72 = 13, returned as
// -13.
int FontHeightOfSize(int points) { return -((points * 96 + 36) / 72); }

std::string GameTextFont() { return IsFontInstalled("Verdana") ? "Verdana" : "Arial"; }

Rect MovedIn(Rect r) { return {r.left + 1, r.top + 1, r.right, r.bottom}; }

void ShowArea(TXPage& page, Rect area) {
  page.Invalidate(area.Offset(0, -page.scrollOffset));
  page.Update();
}

void DrawLabel(TXPage& page, Rect rect, TColor fill, const Font& font, const std::string& text) {
  Canvas canvas(page.Buffer());
  canvas.brush.color = fill;
  canvas.FillRect(rect);
  canvas.font = font;
  canvas.brush.clear = true;
  // A label never writes beyond its rectangle, whatever the page made of it.
  canvas.SetClip(rect);
  canvas.TextOut(rect.left + 2, rect.top - 1, text);
}

void ShowGamePage(TXPage& page, const std::string& fileName) {
  page.SetXFile(page.ProgramFolder() + "hkiv/" + fileName);
}

}  // namespace kiv
