// Aliased integer shape drawing in GDI's conventions. Private to the canvas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "platform/types.h"

namespace kiv::raster {

// Writes `count` pixels of one colour (blue, green, red bytes) from `row` on.
void FillPixels(std::uint8_t* row, std::size_t count, std::uint8_t b, std::uint8_t g, std::uint8_t r);

// Text ink: d = (d * (255 - a) + c * a + 127) / 255 for each of `bytes` bytes, with a from
// `cover` and c from `colour`. Coverage 0 leaves a byte as it was, 255 gives the colour.
// Works in 16-byte steps; the last step may overlap the one before it, which is harmless
// because both compute the overlapped bytes from the same old values.
void BlendCoverageRow(std::uint8_t* d, const std::uint8_t* colour, const std::uint8_t* cover,
                      std::size_t bytes);

// Writes solid spans given in logical coordinates: adds the origin, clips to the clip
// rectangle (already inside the bitmap).
class Painter {
 public:
  Painter(Bitmap& bmp, Rect clip, Point origin);
  void SetColor(TColor c);
  void Span(int y, int x0, int x1);  // x1 excluded
  void Fill(Rect r);
  // Logical rows that can produce pixels.
  int FirstRow() const { return clip_.top - origin_.y; }
  int EndRow() const { return clip_.bottom - origin_.y; }
  int FirstColumn() const { return clip_.left - origin_.x; }
  int EndColumn() const { return clip_.right - origin_.x; }
  bool Nothing() const { return clip_.IsEmpty(); }

 private:
  Bitmap& bmp_;
  Rect clip_;
  Point origin_;
  std::uint8_t b_ = 0, g_ = 0, r_ = 0;
};

struct ShapeStyle {
  bool pen = true;
  int penWidth = 1;
  TColor penColor = kBlack;
  bool brush = true;
  TColor brushColor = kWhite;
};

void DrawRectangle(Painter& p, Rect r, const ShapeStyle& s);
void DrawEllipse(Painter& p, Rect r, const ShapeStyle& s);
void DrawRoundRect(Painter& p, Rect r, int ellipseWidth, int ellipseHeight, const ShapeStyle& s);
// Row y of the round rectangle r with corner ellipses ew x eh: pixels [x0, x1).
bool RoundRectRow(Rect r, int ew, int eh, int y, int& x0, int& x1);
void DrawPolygon(Painter& p, const std::vector<Point>& points, bool winding, const ShapeStyle& s);
// The end point is not drawn.
void DrawLine(Painter& p, Point a, Point b, int width, TColor color);

}  // namespace kiv::raster
