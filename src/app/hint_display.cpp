#include "app/hint_display.h"

#include "app/command_args.h"
#include "games/object_file.h"
#include "games/objectbase.h"
#include "view/xpage.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/image_io.h"

namespace kiv {

namespace {

constexpr int kSmallHintHeight = 31;  // below this the word is written small
constexpr int kBigFontHeight = 32;

void DrawWord(Canvas& canvas, const Rect& dest, const std::string& word, const std::string& font) {
  canvas.font.name = font;
  canvas.font.color = kBlack;
  canvas.brush.clear = true;
  // The word stays inside its area even where a page has no DEST box.
  canvas.SetClip(dest);
  if (dest.Height() < kSmallHintHeight) {
    canvas.font.height = 12;
    canvas.font.style = 0;
    canvas.charExtra = 0;
    canvas.TextOut(dest.left + 2, dest.top, word);
    return;
  }
  canvas.font.style = fsBold;
  canvas.charExtra = 2;
  int height = kBigFontHeight;
  canvas.font.height = height;
  int width = canvas.TextWidth(word);
  // Never below one pixel: a very narrow area must not loop for ever.
  while (width > dest.Width() - 4 && height > 1) {
    canvas.font.height = --height;
    width = canvas.TextWidth(word);
  }
  canvas.TextOut(dest.left + (dest.Width() - width) / 2, dest.top + 5, word);
}

}  // namespace

std::optional<int> HintObjectIndex(std::string_view text) {
  if (text.empty() || text[0] != '*') return std::nullopt;
  return ParseDecimal(text.substr(1));
}

void DrawHintDisplay(TXPage& page, const TXObject* object, const std::string& symbolFolder,
                     const std::string& fontName) {
  const Rect& d = page.destRect;
  Rect dest{d.left + 1, d.top + 1, d.right - 1, d.bottom - 1};
  const Rect& s = page.specialRect;
  int squareLeft = (s.left + s.right - kHintSymbolSize) / 2;
  int squareTop = (s.top + s.bottom - kHintSymbolSize) / 2;
  Rect square{squareLeft, squareTop, squareLeft + kHintSymbolSize, squareTop + kHintSymbolSize};

  Bitmap& buffer = page.Buffer();
  {
    Canvas canvas(buffer);
    canvas.brush.clear = false;
    canvas.brush.color = kWhite;
    canvas.FillRect(dest);
    canvas.FillRect(square);
    if (object) {
      // A symbol that cannot be loaded leaves its square white; the word still shows.
      std::string path = FileBelow(symbolFolder, object->Symbol);
      Bitmap symbol;
      if (!path.empty() && LoadImageFile(path, symbol)) canvas.Draw(square.left, square.top, symbol);
      DrawWord(canvas, dest, object->CurrentWord(), fontName);
    }
  }
  // Document coordinates to the control's client area.
  page.Invalidate(dest.Offset(0, -page.scrollOffset));
  page.Invalidate(square.Offset(0, -page.scrollOffset));
}

}  // namespace kiv
