// The blending bitmap: a 24-bit Bitmap with a global opacity (XAlpha), a tint colour
// (XColor) and the pixel operations of translucent boxes, tinted and rounded pictures and
// smooth shapes. It derives from Bitmap (so it can be drawn, copied and passed wherever a
// Bitmap is expected) and owns a Canvas on itself whose pen and brush the shape operations
// read. All pixel arithmetic is on integers; ">> 8" on a negative value rounds down.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

// Blend modes; pages give them by number, numbers 10 to 255 act like tmNormal.
enum TTransitionMode : int {
  tmNormal = 0,  // source at XAlpha
  tmWhite,       // bright source pixels opaque
  tmBlack,       // dark source pixels opaque
  tmWhite2,      // lighten where the source is bright
  tmBlack2,      // darken where the source is dark
  tmWhite3,      // lighten where the source is dark
  tmBlack3,      // darken where the source is bright
  tmColor,       // towards the tint where the source is dark
  tmColor2,      // towards the tint where the source is bright
  tmNegativ,     // a dark source inverts the destination
};

class TXBitmap : public Bitmap {
 public:
  TXBitmap();
  TXBitmap(int width, int height, TColor fill = kWhite);
  // Copies pixels, XAlpha, XColor and the canvas pen, brush and font.
  TXBitmap(const TXBitmap& other);
  TXBitmap& operator=(const TXBitmap& other);
  ~TXBitmap();

  kiv::Canvas& Canvas() { return *canvas_; }

  int XAlpha() const { return alpha_; }
  void SetXAlpha(int alpha);  // clamped to 0..255
  // The tint colour (write-only in use; the getter is for callers that save and restore it).
  void SetXColor(TColor color);
  TColor XColor() const { return RGBColor(tint_[2], tint_[1], tint_[0]); }

  // Every pixel gets the colour: 0xRRGGBB when rgb is set, otherwise a TColor (0x00BBGGRR).
  void FillColor(std::uint32_t color, bool rgb);
  // Blends `source` with its top-left corner at (x, y) in `mode` at XAlpha.
  void BlendBitmap(int x, int y, int mode, const Bitmap& source);
  // Blends `source` onto (x, y)-(right, bottom) with smooth corners whose ellipse is half
  // the given corner size across.
  void BlendPicture(int x, int y, const Bitmap& source, int mode, int cornerWidth,
                    int cornerHeight, int bottom, int right);
  // Fills the rectangle (right and bottom excluded) with the canvas brush colour at XAlpha.
  void BlendRect(int left, int top, int right, int bottom);
  // Anti-aliased ellipse and round rectangle with the canvas pen and brush.
  void SmoothEllipse(int left, int top, int right, int bottom);
  void SmoothRoundRect(int left, int top, int right, int bottom, int cornerWidth,
                       int cornerHeight);
  // Anti-aliased round rectangle in the brush colour, through `mode` and XAlpha.
  void BlendRoundRect(int left, int top, int right, int bottom, int mode, int cornerWidth,
                      int cornerHeight);

 private:
  void BlendBitmapRows(int x, int y, int mode, const Bitmap& source);
  // Lays a shape's coverage mask onto this bitmap in `color`; the mask's block (bx0, by0)
  // lands on (dx, dy), and `blocks` (mask block coordinates) is the part to lay.
  void LayMask(const class CoverageMask& mask, Rect blocks, int dx, int dy, TColor color);

  // The coverage mask of an ellipse drawn with a pen of width `pen` into a mask of
  // maskW x maskH, kept for `window` (mask blocks). A page paints the same smooth shapes at
  // the same places on every render, so the last few masks are kept.
  const class CoverageMask& EllipseMask(int maskW, int maskH, int pen, Rect window);

  struct KeptMask {
    int maskW, maskH, pen;
    Rect window;
    std::unique_ptr<class CoverageMask> mask;
  };

  int alpha_ = 255;
  std::uint8_t tint_[3] = {0, 0, 255};  // blue, green, red: red by default
  std::unique_ptr<kiv::Canvas> canvas_;
  std::vector<KeptMask> keptMasks_;  // oldest first; not copied with the pixels
};

}  // namespace kiv
