// GDI-like drawing on a Bitmap: fonts through FreeType and fontconfig, aliased shapes.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiv {

enum FontStyleBits : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct Font {
  std::string name = "Arial";  // face name as a page writes it; fontconfig resolves it
  // Height as GDI reads it: negative = character (em) height in pixels without the
  // internal leading, positive = cell height (ascent + descent), 0 = a default of 16.
  int height = -13;
  int style = 0;  // FontStyleBits
  TColor color = kBlack;
  int charset = 0;  // kept for callers; every string is Windows-1252
  friend bool operator==(const Font&, const Font&) = default;
};

struct Brush {
  bool clear = false;
  TColor color = kWhite;
};

struct Pen {
  bool clear = false;
  int width = 1;
  TColor color = kBlack;
};

struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int height = 0;  // ascent + descent
};

struct TextSize {
  int cx = 0;
  int cy = 0;
};

class Canvas {
 public:
  explicit Canvas(Bitmap& target);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Bitmap& Target() { return *target_; }
  void SetTarget(Bitmap& target) { target_ = &target; }

  Font font;
  Brush brush;
  Pen pen;
  int charExtra = 0;  // tracking: extra pixels after every character

  // Drawing is translated by the origin and clipped to the clip rectangle (in target
  // coordinates) and to the target bitmap.
  void SetOrigin(int x, int y) { origin_ = {x, y}; }
  Point Origin() const { return origin_; }
  void SetClip(Rect r) { clip_ = r; hasClip_ = true; }
  void ClearClip() { hasClip_ = false; }

  // Text is Windows-1252. Width includes charExtra after every character.
  FontMetrics Metrics();
  TextSize TextExtent(std::string_view text);
  int TextWidth(std::string_view text) { return TextExtent(text).cx; }
  // Draws text with its baseline at y, transparent background, in font.color;
  // underline and strike-out follow the font style.
  void TextOutBaseline(int x, int y, std::string_view text);
  // Same, with y the top of the text cell.
  void TextOut(int x, int y, std::string_view text);

  // Shapes follow GDI: right and bottom edges excluded; outlines with the pen,
  // interiors with the brush; no anti-aliasing.
  void FillRect(Rect r);                 // brush only, no outline
  void Rectangle(Rect r);
  void Ellipse(Rect r);                  // inscribed in r
  void RoundRect(Rect r, int ellipseWidth, int ellipseHeight);
  void Polygon(const std::vector<Point>& points);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);             // end point excluded, like GDI

  // Copies between bitmaps, target coordinates.
  void Draw(int x, int y, const Bitmap& src);
  void CopyRect(Rect dst, const Bitmap& src, Rect srcRect);  // stretches when sizes differ

 private:
  Bitmap* target_;
  Point origin_{};
  Rect clip_{};
  bool hasClip_ = false;
  Point penPos_{};
};

// Font families fontconfig knows, sorted; and whether a face name counts as installed
// (the family itself, or a metric-compatible substitute such as Liberation for Arial).
const std::vector<std::string>& InstalledFontFamilies();
bool IsFontInstalled(std::string_view name);

}  // namespace kiv
