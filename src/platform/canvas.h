// GDI-like drawing on a Bitmap: fonts through FreeType and fontconfig, aliased shapes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/device_scale.h"
#include "platform/types.h"

namespace kiv {

namespace fonts {
class FontInstance;
}
namespace raster {
struct ShapeStyle;
}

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
  // How Polygon fills where the outline crosses itself (GDI's default is alternate).
  enum class FillMode { Alternate, Winding };
  FillMode polyFillMode = FillMode::Alternate;

  // Drawing is translated by the origin and clipped to the clip rectangle (in logical
  // target coordinates) and to the target bitmap.
  void SetOrigin(int x, int y) { origin_ = {x, y}; }
  Point Origin() const { return origin_; }
  void SetClip(Rect r) { clip_ = r; hasClip_ = true; }
  void ClearClip() { hasClip_ = false; }
  // The part of `r` (drawing coordinates, the origin applied) that the clip lets through.
  Rect ClipIn(Rect r) const { return hasClip_ ? r.Intersect(clip_.Offset(-origin_.x, -origin_.y)) : r; }

  // A target with more pixels than the logical coordinates count (a large screen): every
  // call still takes logical coordinates; text is drawn at the scaled font size, shapes
  // and pens at the scaled size, and bitmaps (logical pixels) are stretched with filtering.
  // Measuring (Metrics, TextExtent) stays logical. At 1:1 nothing changes.
  void SetScale(const DeviceScale& scale) { scale_ = scale; }
  const DeviceScale& Scale() const { return scale_; }
  // The target pixels of a logical rectangle or point (the origin applied): for code that
  // works on the target's pixels itself.
  Rect ToDevice(Rect r) const;
  Point ToDevice(Point p) const;
  // Copies a bitmap of target pixels (taken from a target at the same scale) to the target
  // place of the logical point (x, y), pixel for pixel.
  void DrawDevice(int x, int y, const Bitmap& src) { DrawDevice(x, y, src, src.Bounds()); }
  void DrawDevice(int x, int y, const Bitmap& src, Rect srcRect);

  // Text is Windows-1252. Width includes charExtra after every character.
  // The cell (ascent + descent) holds every hinted Windows-1252 glyph of the face: with a
  // negative height it grows by a pixel where hinting lifts accents; with a positive
  // height it stays exactly that high and the size shrinks a step instead.
  FontMetrics Metrics();
  TextSize TextExtent(std::string_view text);
  int TextWidth(std::string_view text) { return TextExtent(text).cx; }
  // Draws text with its baseline at y, transparent background, in font.color;
  // underline and strike-out follow the font style.
  void TextOutBaseline(int x, int y, std::string_view text);
  // Same, with y the top of the text cell.
  void TextOut(int x, int y, std::string_view text);

  // Shapes follow GDI: right and bottom edges excluded; outlines with the pen (a band of
  // the pen width centred on the edge), interiors with the brush; no anti-aliasing.
  // With a clear pen Rectangle, Ellipse and RoundRect fill one pixel less to the right
  // and at the bottom, exactly as GDI does. A pen width below 1 draws 1 pixel wide.
  void FillRect(Rect r);                 // brush only, no outline
  void Rectangle(Rect r);
  void Ellipse(Rect r);                  // inscribed in r
  void RoundRect(Rect r, int ellipseWidth, int ellipseHeight);
  // Vertices are pixel centres; the outline passes through every vertex.
  void Polygon(const std::vector<Point>& points);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);             // end point excluded, like GDI

  // Copies from a bitmap (which may be the target itself); dst is translated and clipped
  // like every drawing call. CopyRect stretches (nearest pixel) when the sizes differ and
  // mirrors when dst or srcRect has its corners swapped. With a device scale another
  // bitmap is stretched with filtering; the target itself is copied in its own pixels.
  void Draw(int x, int y, const Bitmap& src);
  void CopyRect(Rect dst, const Bitmap& src, Rect srcRect);

 private:
  Bitmap* target_;
  Point origin_{};
  Rect clip_{};
  bool hasClip_ = false;
  Point penPos_{};
  DeviceScale scale_;
  Rect EffectiveClip() const;
  // Pixels on the target: unscaled or nearest-pixel copies, mirrored when asked.
  void CopyPixels(Rect dst, const Bitmap& src, Rect srcRect, bool mirrorX, bool mirrorY);
  // A shape's rectangle on the target; without a pen GDI leaves the last column and row
  // empty, which must stay one device pixel.
  Rect ShapeRect(Rect r) const;
  Point DeviceCentre(Point p) const;
  raster::ShapeStyle DeviceStyle() const;
  fonts::FontInstance* CurrentFont();
  // The font at the device scale, for drawing.
  fonts::FontInstance* DrawingFont();
  fonts::FontInstance* cachedDeviceFont_ = nullptr;
  Font cachedDeviceKey_;
  DeviceScale cachedDeviceScale_;
  std::uint32_t cachedDeviceGeneration_ = 0;
  // The last font used, so that repeated calls skip the font lookup.
  fonts::FontInstance* cachedFont_ = nullptr;
  std::string cachedName_;
  int cachedHeight_ = 0;
  int cachedStyle_ = -1;
  std::uint32_t cachedGeneration_ = 0;
};

// Font families fontconfig knows, sorted; and whether a face name counts as installed
// (the family itself, or a metric-compatible substitute such as Liberation for Arial).
const std::vector<std::string>& InstalledFontFamilies();
// The pixels [x0, x1) of row y that Canvas::RoundRect(r, ...) covers when drawn with a pen
// and a brush; false for a row it leaves empty. Lets callers work out coverage by rows.
bool RoundRectSpan(Rect r, int ellipseWidth, int ellipseHeight, int y, int& x0, int& x1);
bool IsFontInstalled(std::string_view name);

}  // namespace kiv
