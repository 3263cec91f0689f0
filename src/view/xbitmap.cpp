/*
 * Draws blended pictures, tinted rectangles and smooth-edged shapes into a bitmap that carries its
 * own canvas. Smoothness comes from counting, for a pixel, how many of its 4 x 4 subpixels lie
 * inside the shape: round rectangles to be blended compute the count from exact spans, while
 * ellipses and outlined corners take it from masks drawn at four times the size and kept for
 * reuse. That count is combined with the alpha and, in weighted modes, with brightness. The colour
 * and pen of the shapes come from the canvas, so callers set those first.
 */
#include "view/xbitmap.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "view/blend_rows.h"
#include "view/coverage_mask.h"

namespace kiv {

namespace {

int Brightness(const std::uint8_t* bgr) { return (bgr[0] + bgr[1] + bgr[2]) / 3; }
int Brightness(TColor c) { return (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3; }

// Coordinates and sizes beyond this are not drawn: page attributes may hold anything, and
// the supersampled masks multiply them by up to eight.
constexpr int kMaxCoord = 1 << 22;

// Takes 64-bit values so that callers can pass widths and heights formed without int overflow.
// Within the limit, eight times a value is at most 2^25 and fits an int.
bool Drawable(std::initializer_list<long long> values) {
  for (long long v : values) {
    if (v < -kMaxCoord || v > kMaxCoord) return false;
  }
  return true;
}

// Corner size as the smooth shapes use it: half the given size, rounded up.
int HalfUp(int size) { return size > 0 ? (std::min(size, kMaxCoord) + 1) / 2 : 0; }

// Which per-pixel weight a mode takes from the brightness, and how that weight acts.
struct ModeRule {
  bool fromLight;  // weight grows with the brightness (else with the darkness)
  bool weighted;   // false: constant weight (tmNormal, tmNegativ and unknown numbers)
  Effect effect;
};

// Modes differ in two independent ways: whether light or dark pixels weigh more, and what the
// weight does to the target. tmWhite3, for example, lightens the target most where the source is
// dark. tmNegativ falls into the default, so code that inverts must test for it before using the
// rule.
ModeRule RuleOf(int mode) {
  switch (mode) {
    case tmWhite: return {true, true, Effect::Source};
    case tmBlack: return {false, true, Effect::Source};
    case tmWhite2: return {true, true, Effect::Lighten};
    case tmBlack2: return {false, true, Effect::Darken};
    case tmWhite3: return {false, true, Effect::Lighten};
    case tmBlack3: return {true, true, Effect::Darken};
    case tmColor: return {false, true, Effect::Tint};
    case tmColor2: return {true, true, Effect::Tint};
    default: return {true, false, Effect::Source};
  }
}

std::uint8_t Clamp255(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Pen with the normalisation the smooth shapes apply: width 0 means no pen, no pen means
// width 0.
Pen NormalisedPen(const Pen& pen) {
  Pen p = pen;
  if (p.width <= 0) p.clear = true;
  if (p.clear) p.width = 0;
  return p;
}

// Draws the outline or filled ellipse of the smooth shapes into a mask of maskW x maskH.
void DrawMaskEllipse(Canvas& c, int penWidth, int maskW, int maskH) {
  if (penWidth == 0) {
    c.brush = {false, kWhite};
    c.pen.clear = true;
  } else {
    c.brush.clear = true;
    c.pen = {false, 4 * penWidth, kWhite};
  }
  // The stroke is centred on the ellipse, so moving it in by half its width keeps its outer edge
  // within the mask: pen 3 gives a stroke of 12 and an inset of 6 subpixels.
  const int inset = 2 * penWidth;
  c.Ellipse({inset, inset, maskW - inset + 1, maskH - inset + 1});
}

// Coverage of one row of pixels by a round rectangle supersampled four times each way: the
// number (0..16) of a pixel's subpixels inside, counted from the exact spans of the shape's
// four subpixel rows, as a drawn 1-bit mask would hold them. Pixels [fullLeft, fullRight)
// are wholly inside.
class RoundRectRowCoverage {
 public:
  RoundRectRowCoverage(int w, int h, int ellipseW, int ellipseH, int row) {
    const Rect shape{0, 0, 4 * w, 4 * h};
    fullLeft = 0;
    fullRight = w;
    for (int k = 0; k < 4; ++k) {
      // A subpixel row that misses the shape becomes an empty span at 0. This also pulls fullRight
      // down to 0, so no pixel of the row counts as wholly inside.
      if (!RoundRectSpan(shape, ellipseW, ellipseH, 4 * row + k, x0_[k], x1_[k])) x0_[k] = x1_[k] = 0;
      // Both limits round inwards, and the narrowest of the four rows decides: a span from 5 to 30
      // holds pixels 2 to 6 completely.
      fullLeft = std::max(fullLeft, (x0_[k] + 3) / 4);
      fullRight = std::min(fullRight, x1_[k] / 4);
    }
  }
  int Count(int bx) const {
    int c = 0;
    // Adds the overlap of each span with the pixel's four columns. Pixel 1 covers subpixels 4 to
    // 8, so a span starting at 5 contributes 3, and four such rows give 12 of 16.
    for (int k = 0; k < 4; ++k) c += std::max(0, std::min(x1_[k], 4 * bx + 4) - std::max(x0_[k], 4 * bx));
    return c;
  }
  int fullLeft;
  int fullRight;

 private:
  int x0_[4], x1_[4];
};

// Restores a canvas's pen and brush when an operation is done with it.
class PenBrushGuard {
 public:
  explicit PenBrushGuard(Canvas& c) : canvas_(c), pen_(c.pen), brush_(c.brush) {}
  ~PenBrushGuard() {
    canvas_.pen = pen_;
    canvas_.brush = brush_;
  }
  PenBrushGuard(const PenBrushGuard&) = delete;
  PenBrushGuard& operator=(const PenBrushGuard&) = delete;

 private:
  Canvas& canvas_;
  Pen pen_;
  Brush brush_;
};

}  // namespace

TXBitmap::TXBitmap() : canvas_(std::make_unique<kiv::Canvas>(*this)) {}

TXBitmap::TXBitmap(int width, int height, TColor fill)
    : Bitmap(width, height, fill), canvas_(std::make_unique<kiv::Canvas>(*this)) {}

// A canvas is bound to the bitmap it draws on, so the copy builds its own and takes over only the
// drawing settings.
TXBitmap::TXBitmap(const TXBitmap& other)
    : Bitmap(other), alpha_(other.alpha_), canvas_(std::make_unique<kiv::Canvas>(*this)) {
  std::copy(other.tint_, other.tint_ + 3, tint_);
  canvas_->font = other.canvas_->font;
  canvas_->pen = other.canvas_->pen;
  canvas_->brush = other.canvas_->brush;
  canvas_->charExtra = other.canvas_->charExtra;
}

// The canvas object stays, still bound to this bitmap, and only its settings are replaced. Kept
// masks may stay as well, since they depend on shape sizes and not on pixels.
TXBitmap& TXBitmap::operator=(const TXBitmap& other) {
  if (this == &other) return *this;
  Bitmap::operator=(other);
  alpha_ = other.alpha_;
  std::copy(other.tint_, other.tint_ + 3, tint_);
  canvas_->font = other.canvas_->font;
  canvas_->pen = other.canvas_->pen;
  canvas_->brush = other.canvas_->brush;
  canvas_->charExtra = other.canvas_->charExtra;
  return *this;
}

TXBitmap::~TXBitmap() = default;

void TXBitmap::SetXAlpha(int alpha) { alpha_ = std::clamp(alpha, 0, 255); }

// Stored as blue, green, red, the order of the bytes in a pixel, so that blending can index tint
// and pixel alike.
void TXBitmap::SetXColor(TColor color) {
  tint_[0] = static_cast<std::uint8_t>(BlueOf(color));
  tint_[1] = static_cast<std::uint8_t>(GreenOf(color));
  tint_[2] = static_cast<std::uint8_t>(RedOf(color));
}

// With rgb set the number reads as 0xRRGGBB: 0xFF8000 is red 255, green 128, blue 0. Otherwise it
// is already a TColor.
void TXBitmap::FillColor(std::uint32_t color, bool rgb) {
  const TColor c = rgb ? RGBColor((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF)
                       : color;
  Fill(c);
}

void TXBitmap::BlendBitmap(int x, int y, int mode, const Bitmap& source) {
  if (&source == this) {
    // Blending a bitmap onto itself reads pixels it has already changed: use a snapshot.
    const Bitmap snapshot = source;
    BlendBitmap(x, y, mode, snapshot);
    return;
  }
  // At full alpha a normal blend is a plain copy, and at zero it changes nothing; other modes
  // still need the row loop.
  if (alpha_ == 255 && mode == tmNormal) {
    CopyFrom(source, source.Bounds(), x, y);
    return;
  }
  if (alpha_ == 0 && mode == tmNormal) return;
  BlendBitmapRows(x, y, mode, source);
}

void TXBitmap::BlendBitmapRows(int x, int y, int mode, const Bitmap& source) {
  // The part of the source that lands inside this bitmap.
  const long long lx = x, ly = y;
  // Clipping is done in source columns and in 64 bits, so extreme positions cannot overflow. With
  // x = -5, a source 20 wide and a bitmap 10 wide, columns 5 to 14 are drawn.
  const long long firstCol = std::max(0LL, -lx);
  const long long endCol = std::min<long long>(source.Width(), Width() - lx);
  const long long firstRow = std::max(0LL, -ly);
  const long long endRow = std::min<long long>(source.Height(), Height() - ly);
  if (endCol <= firstCol || endRow <= firstRow) return;
  const int k0 = static_cast<int>(firstCol), k1 = static_cast<int>(endCol);
  const int r0 = static_cast<int>(firstRow), r1 = static_cast<int>(endRow);
  const int pixels = k1 - k0;
  const ModeRule rule = RuleOf(mode);
  for (int r = r0; r < r1; ++r) {
    const std::uint8_t* s = source.Row(r) + 3 * k0;
    std::uint8_t* d = Row(y + r) + 3 * (x + k0);
    // Must come before the test of the rule, which reports tmNegativ as an ordinary constant
    // weight.
    if (mode == tmNegativ) {
      BlendRowNegative(d, s, static_cast<std::size_t>(pixels) * 3, alpha_);
    } else if (!rule.weighted) {
      BlendRowConst(d, s, static_cast<std::size_t>(pixels) * 3, alpha_);
    } else {
      BlendRowWeighted(d, s, pixels, alpha_,
                       rule.fromLight ? WeightFrom::Light : WeightFrom::Dark, rule.effect,
                       tint_);
    }
  }
}

// Blends a picture clipped to a round rectangle. The weight of a pixel is its coverage, times its
// brightness or darkness in weighted modes, times the alpha. Without corners the work goes to
// BlendBitmap, and right and bottom then play no part.
void TXBitmap::BlendPicture(int x, int y, const Bitmap& source, int mode, int cornerWidth,
                            int cornerHeight, int bottom, int right) {
  if (cornerWidth <= 0 || cornerHeight <= 0) {
    BlendBitmap(x, y, mode, source);
    return;
  }
  if (&source == this) {
    const Bitmap snapshot = source;
    BlendPicture(x, y, snapshot, mode, cornerWidth, cornerHeight, bottom, right);
    return;
  }
  // Checked before the int subtractions below, which could overflow for arbitrary coordinates.
  if (!Drawable({x, y, right, bottom, 1LL * right - x, 1LL * bottom - y})) return;
  const int w = right - x;
  const int h = bottom - y;
  if (w <= 0 || h <= 0) return;
  // Pixels drawn: inside the rectangle, this bitmap and the source.
  const Rect blocks{std::max(0, -x), std::max(0, -y),
                    std::min({w, Width() - x, source.Width()}),
                    std::min({h, Height() - y, source.Height()})};
  if (blocks.IsEmpty()) return;
  // Sizes are in subpixels, four to a pixel: corner width 11 is halved to 6 and becomes 24. The
  // cap keeps the ellipse within the shape.
  const int ellipseW = std::min(HalfUp(cornerWidth) * 4, 4 * w);
  const int ellipseH = std::min(HalfUp(cornerHeight) * 4, 4 * h);

  const ModeRule rule = RuleOf(mode);
  for (int r = blocks.top; r < blocks.bottom; ++r) {
    const std::uint8_t* srow = source.Row(r);
    std::uint8_t* drow = Row(y + r);
    const RoundRectRowCoverage cover(w, h, ellipseW, ellipseH, r);
    // Between the corners a plain picture blends with one weight: a whole span at once.
    const int fullLeft = std::max(blocks.left, cover.fullLeft);
    const int fullRight = std::min(blocks.right, cover.fullRight);
    // Weighted modes are excluded because there the weight changes with every source pixel.
    const bool span = !rule.weighted && alpha_ >= 0 && alpha_ <= 255 && fullLeft < fullRight;
    if (span) {
      BlendRowConst(drow + 3 * (x + fullLeft), srow + 3 * fullLeft,
                    static_cast<std::size_t>(fullRight - fullLeft) * 3, alpha_);
    }
    for (int k = blocks.left; k < blocks.right; ++k) {
      if (span && k == fullLeft) {
        // Jumps to the last pixel of the span already blended; the loop's increment then moves on
        // to the first one after it.
        k = fullRight - 1;
        continue;
      }
      const int c = k >= cover.fullLeft && k < cover.fullRight ? 16 : cover.Count(k);
      const std::uint8_t* s = srow + 3 * k;
      std::uint8_t* d = drow + 3 * (x + k);
      int v;
      if (!rule.weighted) {
        v = c * 16;
      } else if (rule.fromLight) {
        v = (c * Brightness(s)) >> 4;
      } else {
        v = ((255 - Brightness(s)) * c) >> 4;
      }
      // Brings the weight to the scale of the shifts by 8 below. Coverage 8 and brightness 200
      // give 100, and alpha 128 makes it 50; lightening a target of 100 then adds (155 * 50) >> 8
      // = 30.
      if (v >= 1) v = (v * alpha_) >> 8;
      if (v == 0) continue;
      for (int ch = 0; ch < 3; ++ch) {
        int dv = d[ch];
        switch (rule.weighted ? rule.effect : Effect::Source) {
          case Effect::Lighten: dv += ((255 - dv) * v) >> 8; break;
          case Effect::Darken: dv -= (v * dv) >> 8; break;
          case Effect::Tint: dv += ((tint_[ch] - dv) * v) >> 8; break;
          case Effect::Source: dv += (v * (s[ch] - dv)) >> 8; break;
        }
        d[ch] = Clamp255(dv);
      }
    }
  }
}

// Fills with the brush colour: through the canvas at full alpha, otherwise by blending rows.
void TXBitmap::BlendRect(int left, int top, int right, int bottom) {
  if (alpha_ == 255) {
    canvas_->FillRect({left, top, right, bottom});
    return;
  }
  if (alpha_ <= 0) return;
  // This replaces the stored tint, so a caller who needs another tint for a later blend must set
  // it again.
  SetXColor(canvas_->brush.color);
  left = std::max(left, 0);
  right = std::min(right, Width());
  top = std::max(top, 0);
  bottom = std::min(bottom, Height());
  if (right <= left || bottom <= top) return;
  const std::size_t bytes = static_cast<std::size_t>(right - left) * 3;
  std::vector<std::uint8_t> tintRow(bytes);
  // One row of the repeated colour serves as the source for every row, so the constant-weight row
  // blend can be used as it is for pictures.
  for (std::size_t i = 0; i < bytes; i += 3) std::copy(tint_, tint_ + 3, &tintRow[i]);
  for (int row = top; row < bottom; ++row) {
    BlendRowConst(Row(row) + 3 * left, tintRow.data(), bytes, alpha_);
  }
}

// Paints a colour through a mask. Blocks are mask pixels, and dx, dy is the position of the mask's
// origin in the bitmap; clipping to the mask's window matters because only that part of the mask
// exists.
void TXBitmap::LayMask(const CoverageMask& mask, Rect blocks, int dx, int dy, TColor color) {
  // Only the blocks that land inside this bitmap.
  blocks = blocks.Intersect(Bounds().Offset(-dx, -dy)).Intersect(mask.Window());
  if (blocks.IsEmpty()) return;
  const int target[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
  for (int by = blocks.top; by < blocks.bottom; ++by) {
    std::uint8_t* row = Row(dy + by);
    const CoverageMask::BlockRow cover = mask.Row(by);
    for (int bx = blocks.left; bx < blocks.right; ++bx) {
      std::uint8_t* d = row + 3 * (dx + bx);
      if (cover.Full(bx)) {
        for (int ch = 0; ch < 3; ++ch) d[ch] = static_cast<std::uint8_t>(target[ch]);
      } else if (cover.Touched(bx)) {
        const int c = cover.Count(bx);
        // Moves the channel by c sixteenths of the difference: coverage 4, target 200 and present
        // value 100 give 125.
        for (int ch = 0; ch < 3; ++ch) d[ch] = Clamp255(d[ch] + ((c * (target[ch] - d[ch])) >> 4));
      }
    }
  }
}

// Draws the filled inside with a hard edge first and lays the smooth outline over that edge.
// Without a pen the mask is the filled ellipse itself, in the brush colour.
void TXBitmap::SmoothEllipse(int left, int top, int right, int bottom) {
  if (Empty()) return;
  kiv::Canvas& canvas = *canvas_;
  const Pen pen = NormalisedPen(canvas.pen);
  const Brush brush = canvas.brush;
  if (pen.clear && brush.clear) return;
  if (!Drawable({left, top, right, bottom, 1LL * right - left, 1LL * bottom - top, pen.width})) {
    return;
  }
  const int p = pen.width;
  const int h = p / 2;
  // The outline reaches half the pen width outside the rectangle on both sides, and the mask has
  // four subpixels per pixel: width 20 with pen 3 gives (20 + 2) * 4 = 88.
  const int maskW = (right - left + 2 * h) * 4;
  const int maskH = (bottom - top + 2 * h) * 4;
  if (maskW <= 0 || maskH <= 0) return;
  PenBrushGuard guard(canvas);

  if (p > 0 && !brush.clear) {
    canvas.pen.clear = true;
    canvas.Ellipse({left, top, right + 1, bottom + 1});
  }
  const int dx = left - h;
  const int dy = top - h;
  const Rect visible = Bounds().Offset(-dx, -dy);
  const CoverageMask& mask = EllipseMask(maskW, maskH, p, visible);
  LayMask(mask, mask.Window(), dx, dy, p == 0 ? brush.color : pen.color);
}

// Returns a kept mask if size, pen and window all match, otherwise draws a new one. The reference
// holds only until the next call, which may drop the mask it refers to.
const CoverageMask& TXBitmap::EllipseMask(int maskW, int maskH, int pen, Rect window) {
  // A mask beyond this many bytes is kept alone, so that few large masks stay in memory.
  constexpr long long kMaxKeptBytes = 256 * 1024;
  constexpr std::size_t kKept = 8;
  // The window is in whole pixels, so the mask size is divided by four and rounded up. Clipping
  // before the search lets requests that differ only outside the mask share an entry.
  window = window.Intersect({0, 0, (maskW + 3) / 4, (maskH + 3) / 4});
  for (const KeptMask& k : keptMasks_)
    if (k.maskW == maskW && k.maskH == maskH && k.pen == pen && k.window == window) return *k.mask;
  auto mask = std::make_unique<CoverageMask>(maskW, maskH, window,
                                             [&](kiv::Canvas& c) { DrawMaskEllipse(c, pen, maskW, maskH); });
  const long long bytes = 2LL * window.Width() * window.Height();
  if (bytes > kMaxKeptBytes) keptMasks_.clear();
  // The oldest entry goes first; finding a mask again does not renew its place.
  if (keptMasks_.size() >= kKept) keptMasks_.erase(keptMasks_.begin());
  keptMasks_.push_back({maskW, maskH, pen, window, std::move(mask)});
  return *keptMasks_.back().mask;
}

// Builds the shape from separate pieces: an optional hard-edged fill, four smooth corner quarters
// taken from one ellipse, and straight rectangles between them.
void TXBitmap::SmoothRoundRect(int left, int top, int right, int bottom, int cornerWidth,
                               int cornerHeight) {
  if (!Drawable({left, top, right, bottom, 1LL * right - left, 1LL * bottom - top,
                 canvas_->pen.width})) {
    return;
  }
  // Corners are capped at the size of the rectangle, then halved and rounded up, so e and f are
  // the corner radii in pixels: corner width 11 gives e = 6.
  const int rx = std::min(cornerWidth, right - left);
  const int ry = std::min(cornerHeight, bottom - top);
  const int e = HalfUp(rx);
  const int f = HalfUp(ry);
  kiv::Canvas& canvas = *canvas_;
  const Pen pen = NormalisedPen(canvas.pen);
  const Brush brush = canvas.brush;
  if ((pen.clear && brush.clear) || Empty()) return;
  const int p = pen.width;
  const int h = p / 2;
  // Splits the pen into h pixels outside the edge and h2 inside, where the odd pixel goes inside:
  // pen 3 gives 1 and 2.
  const int h2 = p - h;
  PenBrushGuard guard(canvas);

  if (p > 0 && !brush.clear) {
    canvas.pen.clear = true;
    canvas.RoundRect({left, top, right + 1, bottom + 1}, 2 * e, 2 * f);
  }

  // Corners: one supersampled corner ellipse, its quarters laid on the four corners.
  const int qw = h + e;
  const int qh = h + f;
  // A quarter is the radius plus the outer part of the pen, and the ellipse is two quarters across
  // at four subpixels per pixel. With e = 6 and pen 3, qw is 7 and maskW is 56.
  const int maskW = qw * 8;
  const int maskH = qh * 8;
  const TColor color = p == 0 ? brush.color : pen.color;
  if (qw > 0 && qh > 0) {
    struct Quarter {
      Rect blocks;
      int dx, dy;
    };
    // dx and dy place the whole ellipse so that the chosen quarter lands on its corner. The right
    // quarters start at block qw, so the offset right - e - qw puts their first column at right -
    // e.
    const Quarter quarters[4] = {
        {{0, 0, qw, qh}, left - h, top - h},
        {{qw, 0, 2 * qw, qh}, right - e - qw, top - h},
        {{0, qh, qw, 2 * qh}, left - h, bottom - f - qh},
        {{qw, qh, 2 * qw, 2 * qh}, right - e - qw, bottom - f - qh},
    };
    // One mask for the four corners: the blocks of all quarters that land on the bitmap.
    Rect needed{};
    for (const Quarter& q : quarters) needed = needed.Union(q.blocks.Intersect(Bounds().Offset(-q.dx, -q.dy)));
    if (!needed.IsEmpty()) {
      const CoverageMask& mask = EllipseMask(maskW, maskH, p, needed);
      for (const Quarter& q : quarters) {
        const Rect visible = q.blocks.Intersect(Bounds().Offset(-q.dx, -q.dy));
        if (!visible.IsEmpty()) LayMask(mask, visible, q.dx, q.dy, color);
      }
    }
  }

  // Straight parts between the corners.
  canvas.pen.clear = true;
  if (p > 0) {
    canvas.brush = {false, pen.color};
    // The bars start where the corner quarters end and use the same split of the pen: with top =
    // 10 and pen 3 the upper bar fills rows 9 to 11.
    canvas.FillRect({left + e, top - h, right - e, top + h2});
    canvas.FillRect({left + e, bottom - h2, right - e, bottom + h});
    canvas.FillRect({left - h, top + f, left + h2, bottom - f});
    canvas.FillRect({right - h2, top + f, right + h, bottom - f});
  } else {
    // Without a pen the inside is still unpainted: a middle band over the full height and two side
    // strips fill what the corner quarters leave.
    if (2 * e < right - left) canvas.FillRect({left + e, top, right - e, bottom});
    if (2 * f < bottom - top) {
      canvas.FillRect({left, top + f, left + e, bottom - f});
      canvas.FillRect({right - e, top + f, right, bottom - f});
    }
  }
}

// Blends the brush colour into a round rectangle. Because the colour is the same throughout, the
// weight depends only on coverage, so one weight serves the wholly covered pixels and only the row
// ends are counted singly. The stored tint is replaced by the brush colour.
void TXBitmap::BlendRoundRect(int left, int top, int right, int bottom, int mode,
                              int cornerWidth, int cornerHeight) {
  if (Empty()) return;
  SetXColor(canvas_->brush.color);
  const int lt = Brightness(canvas_->brush.color);
  if (!Drawable({left, top, right, bottom, 1LL * right - left, 1LL * bottom - top})) return;
  const int w = right - left;
  const int h = bottom - top;
  if (w <= 0 || h <= 0) return;
  const Rect blocks = Rect{0, 0, w, h}.Intersect(Bounds().Offset(-left, -top));
  if (blocks.IsEmpty()) return;
  // Only the pixels at the rounded ends of a row need their coverage counted; the rest of
  // the row is inside and takes one weight.
  const int ellipseW = std::min(HalfUp(cornerWidth) * 8, 4 * w);
  // The factor is 8 here and 4 in BlendPicture: a corner size of 10 gives an ellipse 40 subpixels,
  // or ten pixels, across.
  const int ellipseH = std::min(HalfUp(cornerHeight) * 8, 4 * h);

  const ModeRule rule = RuleOf(mode);
  const Effect effect = rule.weighted ? rule.effect : Effect::Source;
  // tmColor weighs the tint fully; its effect is the additive tint like tmColor2.
  const bool constantWeight = !rule.weighted || mode == tmColor;
  // Turns a coverage of 0 to 16 into a weight for the shifts by 8. With lt = 200 in a mode that
  // weighs light, coverage 8 gives 100, and alpha 128 halves it to 50.
  auto weight = [&](int c) {
    int v;
    if (constantWeight) {
      v = c * 16;
    } else if (rule.fromLight) {
      v = (c * lt) >> 4;
    } else {
      v = ((255 - lt) * c) >> 4;
    }
    return v > 0 ? (v * alpha_) >> 8 : v;
  };
  auto blendPixel = [&](std::uint8_t* d, int v) {
    for (int ch = 0; ch < 3; ++ch) {
      int dv = d[ch];
      switch (effect) {
        case Effect::Lighten: dv += ((255 - dv) * v) >> 8; break;
        case Effect::Darken: dv -= (v * dv) >> 8; break;
        // Adds a share of the tint instead of moving towards it, and stops at 255: weight 128 and
        // tint 200 would add 100, but a channel at 200 takes only 55.
        case Effect::Tint: dv += std::min((v * tint_[ch]) >> 8, 255 - dv); break;
        case Effect::Source: dv += ((tint_[ch] - dv) * v) >> 8; break;
      }
      d[ch] = Clamp255(dv);
    }
  };
  const int fullWeight = weight(16);
  // Prepared once for the weight of full coverage and applied to the inner run of each row; no run
  // is longer than the width given here.
  const UniformBlend inside(effect, fullWeight, tint_, blocks.Width());

  for (int by = blocks.top; by < blocks.bottom; ++by) {
    const RoundRectRowCoverage cover(w, h, ellipseW, ellipseH, by);
    const int fullLeft = std::clamp(cover.fullLeft, blocks.left, blocks.right);
    // The lower bound fullLeft makes the middle empty in rows without a wholly covered pixel. The
    // two edge calls then meet there and together visit each pixel of the row once.
    const int fullRight = std::clamp(cover.fullRight, fullLeft, blocks.right);
    std::uint8_t* row = Row(top + by) + 3 * left;
    auto edge = [&](int from, int to) {
      for (int bx = from; bx < to; ++bx) {
        const int v = weight(cover.Count(bx));
        if (v != 0) blendPixel(row + 3 * bx, v);
      }
    };
    edge(blocks.left, fullLeft);
    // A zero weight, as from alpha 0, leaves the pixels as they are, just as the edges skip it.
    if (fullWeight != 0) inside.Apply(row + 3 * fullLeft, fullRight - fullLeft);
    edge(fullRight, blocks.right);
  }
}

}  // namespace kiv
