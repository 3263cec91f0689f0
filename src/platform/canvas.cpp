/*
 * Draws text, shapes and bitmaps given in logical coordinates onto the pixels of a Bitmap. A call
 * adds the origin, maps the result through the device scale and clips it to EffectiveClip; the
 * raster functions then set the shapes' pixels, and the font engine supplies glyphs. Text uses two
 * fonts: CurrentFont at logical size for measuring and DrawingFont at device size for the glyphs.
 * Bitmap copies end in CopyPixels, or in StretchFiltered when a scale applies. Font, pen and brush
 * are read at each call, so callers set them beforehand.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <cstring>

#include "platform/font_engine.h"
#include "platform/raster.h"
#include "platform/stretch.h"

namespace kiv {

namespace {

raster::ShapeStyle StyleOf(const Pen& pen, const Brush& brush) {
  raster::ShapeStyle s;
  s.pen = !pen.clear;
  s.penWidth = std::max(1, pen.width);
  s.penColor = pen.color;
  s.brush = !brush.clear;
  s.brushColor = brush.color;
  return s;
}

// Blends a glyph's coverage in colour c with its top-left corner at (x, y), inside clip.
// colour3 holds the colour's bytes repeated for kWideGlyph pixels.
void BlendGlyph(Bitmap& bmp, const fonts::GlyphImage& g, int x, int y, Rect clip, TColor c,
                const std::uint8_t* colour3) {
  if (g.width <= 0 || g.height <= 0) return;
  const Rect area = MakeRect(x, y, g.width, g.height).Intersect(clip);
  if (area.IsEmpty()) return;
  const int cb = BlueOf(c), cg = GreenOf(c), cr = RedOf(c);
  // inkSpans holds two columns for each glyph row, the first inked one and the one past the last,
  // counted from the glyph's left edge.
  const bool spans = !g.inkSpans.empty();
  for (int ty = area.top; ty < area.bottom; ++ty) {
    const int gy = ty - y;
    int left = area.left, right = area.right;
    if (spans) {
      // Only the inked columns of the row, still inside the clip.
      left = std::max(left, x + g.inkSpans[2 * gy]);
      right = std::min(right, x + g.inkSpans[2 * gy + 1]);
      if (left >= right) continue;
    }
    std::uint8_t* d = bmp.Row(ty) + left * 3;
    if (!g.coverage3.empty()) {
      // coverage3 has three bytes for each pixel, in step with the target's B, G and R, so a row
      // can be blended byte by byte.
      const std::uint8_t* a3 = g.coverage3.data() + (static_cast<std::size_t>(gy) * g.width + (left - x)) * 3;
      raster::BlendCoverageRow(d, colour3, a3, static_cast<std::size_t>(right - left) * 3);
      continue;
    }
    const std::uint8_t* src = g.coverage.data() + static_cast<std::size_t>(gy) * g.width + (left - x);
    for (int n = right - left; n > 0; --n, ++src, d += 3) {
      const unsigned a = *src;
      if (a == 0) continue;
      if (a == 255) {
        d[0] = static_cast<std::uint8_t>(cb);
        d[1] = static_cast<std::uint8_t>(cg);
        d[2] = static_cast<std::uint8_t>(cr);
      } else {
        const unsigned na = 255 - a;
        // Adding 127 rounds the division to the nearest value: 200 under colour 0 at coverage 64
        // gives (200 * 191 + 127) / 255 = 150, where plain division would give 149.
        d[0] = static_cast<std::uint8_t>((d[0] * na + cb * a + 127) / 255);
        d[1] = static_cast<std::uint8_t>((d[1] * na + cg * a + 127) / 255);
        d[2] = static_cast<std::uint8_t>((d[2] * na + cr * a + 127) / 255);
      }
    }
  }
}

// Adds the origin without overflowing for absurd coordinates.
int Shift(int v, int by) {
  // Two clamped edges are at most 2^30 apart, so the width and height of a shifted rectangle can
  // be computed without overflow.
  constexpr std::int64_t kLimit = 1 << 29;  // widths stay inside int
  return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(v) + by, -kLimit, kLimit));
}

Rect Shift(Rect r, Point by) {
  return {Shift(r.left, by.x), Shift(r.top, by.y), Shift(r.right, by.x), Shift(r.bottom, by.y)};
}

}  // namespace

Canvas::Canvas(Bitmap& target) : target_(&target) {}
Canvas::~Canvas() = default;

Rect Canvas::EffectiveClip() const {
  Rect r = target_->Bounds();
  // The clip is set in target coordinates, so the scale applies to it but the origin does not.
  return hasClip_ ? r.Intersect(scale_.Map(clip_)) : r;
}

Rect Canvas::ToDevice(Rect r) const { return scale_.Map(Shift(r, origin_)); }

Point Canvas::ToDevice(Point p) const {
  return scale_.Map(Point{Shift(p.x, origin_.x), Shift(p.y, origin_.y)});
}

void Canvas::DrawDevice(int x, int y, const Bitmap& src, Rect srcRect) {
  const Point at = ToDevice(Point{x, y});
  // Only the corner is scaled. The target rectangle has the size of srcRect, so CopyPixels takes
  // its plain copy branch.
  CopyPixels(MakeRect(at.x, at.y, srcRect.Width(), srcRect.Height()), src, srcRect, false, false);
}

Rect Canvas::ShapeRect(Rect r) const {
  r = Shift(r, origin_);
  if (scale_.Identity()) return r;
  // The corners are put in order first, because the steps below take right - 1 and bottom - 1 as
  // the last pixel.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  if (pen.clear) {
    // The last pixel is mapped and 1 added, instead of mapping the edge itself. With an X that
    // doubles, 0..10 becomes 0..19 and not 0..20, so the column left empty is one device pixel
    // wide.
    return {scale_.X(r.left), scale_.Y(r.top), scale_.X(r.right - 1) + 1, scale_.Y(r.bottom - 1) + 1};
  }
  // The pen band sits on the device pixels of the logical band: it starts half its width
  // before the left edge, and is centred on the last pixel at the right.
  const int logical = std::max(1, pen.width);
  // Example for the left edge at 10, a pen of 3 and a scale that doubles: X(10 - 1) + 6 / 2 = 21.
  // A band 6 wide around 21 starts at 18, which is where logical pixel 9 starts.
  const int device = DeviceStyle().penWidth;
  return {scale_.X(r.left - logical / 2) + device / 2, scale_.Y(r.top - logical / 2) + device / 2,
          scale_.X(r.right - 1 - (logical - 1) / 2) + 1 + (device - 1) / 2,
          scale_.Y(r.bottom - 1 - (logical - 1) / 2) + 1 + (device - 1) / 2};
}

fonts::FontInstance* Canvas::CurrentFont() {
  // Underline and strike-out are masked out: TextOutBaseline draws them as lines, so they need no
  // other face and no new lookup.
  const int style = font.style & (fsBold | fsItalic);
  fonts::FontEngine& engine = fonts::FontEngine::Instance();
  // cachedStyle_ starts at -1, which no masked style equals, so the first call does a lookup. A
  // null result is remembered too, until the font or the engine's generation changes. The
  // generation is compared so that a pointer obtained under an earlier one is not handed out.
  if (cachedStyle_ == style && cachedHeight_ == font.height && cachedName_ == font.name &&
      cachedGeneration_ == engine.Generation()) {
    return cachedFont_;
  }
  cachedFont_ = engine.Get(font.name, font.height, style);
  cachedGeneration_ = engine.Generation();
  cachedName_ = font.name;
  cachedHeight_ = font.height;
  cachedStyle_ = style;
  return cachedFont_;
}

fonts::FontInstance* Canvas::DrawingFont() {
  if (scale_.Identity()) return CurrentFont();
  fonts::FontEngine& engine = fonts::FontEngine::Instance();
  const int style = font.style & (fsBold | fsItalic);
  // Unlike in CurrentFont, a null result does not count as cached, so the engine is asked again on
  // the next call.
  if (cachedDeviceFont_ && cachedDeviceScale_ == scale_ && cachedDeviceKey_.height == font.height &&
      (cachedDeviceKey_.style & (fsBold | fsItalic)) == style && cachedDeviceKey_.name == font.name &&
      cachedDeviceGeneration_ == engine.Generation()) {
    return cachedDeviceFont_;
  }
  // Height 0 means the default, so it is written out before scaling. A height that shrinks to 0
  // would turn into that default again, hence the minimum of 1 below; its sign is kept because it
  // selects em or cell height.
  const int height = font.height == 0 ? -16 : font.height;
  int scaled = scale_.Length(height);
  if (scaled == 0) scaled = height < 0 ? -1 : 1;
  cachedDeviceFont_ = engine.Get(font.name, scaled, style);
  cachedDeviceGeneration_ = engine.Generation();
  cachedDeviceKey_ = font;
  cachedDeviceScale_ = scale_;
  return cachedDeviceFont_;
}

FontMetrics Canvas::Metrics() {
  if (fonts::FontInstance* f = CurrentFont()) return f->Metrics();
  // No usable face at all: plausible numbers keep layouts going.
  FontMetrics m;
  int h = font.height == 0 ? 16 : (font.height < 0 ? -font.height : font.height);
  // The descent takes the remainder, so both parts add up to the height: 13 gives 10 and 3.
  m.ascent = h * 4 / 5;
  m.descent = h - m.ascent;
  m.height = h;
  return m;
}

TextSize Canvas::TextExtent(std::string_view text) {
  TextSize size;
  fonts::FontInstance* f = CurrentFont();
  if (!f) {
    FontMetrics m = Metrics();
    // Without a font a character counts as half the cell height: four characters at height 13 are
    // 4 * 6 = 24 wide, plus tracking.
    size.cx = static_cast<int>(text.size()) * (m.height / 2 + charExtra);
    size.cy = m.height;
    return size;
  }
  int cx = 0;
  // Read as unsigned, so that Windows-1252 codes from 128 up do not turn negative.
  for (unsigned char c : text) cx += f->Advance(c);
  size.cx = cx + charExtra * static_cast<int>(text.size());
  size.cy = f->Metrics().height;
  return size;
}

void Canvas::TextOutBaseline(int x, int y, std::string_view text) {
  fonts::FontInstance* f = DrawingFont();
  if (!f) return;
  const Rect clip = EffectiveClip();
  if (clip.IsEmpty()) return;
  const Point start = ToDevice(Point{x, y});
  const int startX = start.x;
  const int baseline = start.y;
  const int extra = scale_.Identity() ? charExtra : scale_.Length(charExtra);
  int penX = startX;
  // The test below allows one cell height of slack on both sides for glyphs that reach out of
  // their cell. With baseline 100, ascent 12 and height 15, a run counts as above-clip visible as
  // soon as the clip's bottom lies below row 73.
  const FontMetrics& m = f->Metrics();
  // Only characters whose cells can touch the clip need their glyphs drawn.
  const bool rowsVisible = baseline - m.ascent - m.height < clip.bottom &&
                           baseline + m.descent + m.height > clip.top;
  std::uint8_t colour3[fonts::GlyphImage::kWideGlyph * 3];
  if (rowsVisible)
    for (int i = 0; i < fonts::GlyphImage::kWideGlyph; ++i) {
      colour3[3 * i] = static_cast<std::uint8_t>(BlueOf(font.color));
      colour3[3 * i + 1] = static_cast<std::uint8_t>(GreenOf(font.color));
      colour3[3 * i + 2] = static_cast<std::uint8_t>(RedOf(font.color));
    }
  // At a device scale the glyphs stand where the layout's logical advances put them, so a
  // run keeps its scaled width: words keep even gaps and a link's hover image covers it.
  fonts::FontInstance* logical = scale_.Identity() ? nullptr : CurrentFont();
  int logicalX = x;
  for (unsigned char c : text) {
    // The glyph is fetched even when no row is visible, because at 1:1 its advance moves penX, and
    // the underline needs the final position.
    const fonts::GlyphImage& g = f->Glyph(c);
    if (rowsVisible) BlendGlyph(*target_, g, penX + g.left, baseline - g.top, clip, font.color, colour3);
    if (logical) {
      // The running logical total is mapped each time, so rounding errors do not add up. At scale
      // 1.5 with advances of 7, the third character stands at 21 from the start, where two steps
      // rounded to 11 would reach 22.
      logicalX += logical->Advance(c) + charExtra;
      penX = ToDevice(Point{logicalX, y}).x;
    } else {
      penX += g.advance + extra;
    }
  }
  auto line = [&](int offset, int thickness) {
    // Negative tracking can bring penX to the left of startX, so the ends are sorted.
    Rect r{std::min(startX, penX), baseline + offset, std::max(startX, penX), baseline + offset + thickness};
    target_->FillRect(r.Intersect(clip), font.color);
  };
  if (font.style & fsUnderline) line(f->underlineOffset, f->underlineThickness);
  if (font.style & fsStrikeOut) line(f->strikeOffset, f->strikeThickness);
}

void Canvas::TextOut(int x, int y, std::string_view text) {
  TextOutBaseline(x, y + Metrics().ascent, text);
}

void Canvas::FillRect(Rect r) {
  if (brush.clear) return;
  // No pen takes part, so the rectangle goes through ToDevice and not ShapeRect, and no last row
  // or column is held back.
  target_->FillRect(ToDevice(r).Intersect(EffectiveClip()), brush.color);
}

raster::ShapeStyle Canvas::DeviceStyle() const {
  raster::ShapeStyle s = StyleOf(pen, brush);
  // A pen scaled down still draws one pixel. ShapeRect uses this same width, so the edges it works
  // out fit the band that is drawn.
  if (!scale_.Identity()) s.penWidth = std::max(1, scale_.Length(s.penWidth));
  return s;
}

void Canvas::Rectangle(Rect r) {
  // The painter gets a zero origin because ShapeRect has already added it; passing origin_ here
  // would shift the shape twice.
  raster::Painter p(*target_, EffectiveClip(), {0, 0});
  raster::DrawRectangle(p, ShapeRect(r), DeviceStyle());
}

void Canvas::Ellipse(Rect r) {
  raster::Painter p(*target_, EffectiveClip(), {0, 0});
  raster::DrawEllipse(p, ShapeRect(r), DeviceStyle());
}

void Canvas::RoundRect(Rect r, int ellipseWidth, int ellipseHeight) {
  raster::Painter p(*target_, EffectiveClip(), {0, 0});
  if (!scale_.Identity()) {
    // The corner ellipse is a size and not a place, so it is scaled without the origin.
    ellipseWidth = scale_.LengthX(ellipseWidth);
    ellipseHeight = scale_.Length(ellipseHeight);
  }
  raster::DrawRoundRect(p, ShapeRect(r), ellipseWidth, ellipseHeight, DeviceStyle());
}

// Works on `r` as given, with neither origin nor scale, so y, x0 and x1 are in the coordinates of
// `r`.
bool RoundRectSpan(Rect r, int ellipseWidth, int ellipseHeight, int y, int& x0, int& x1) {
  // The one-pixel pen lies on the outline, so pen and brush together cover the shape's rows.
  return raster::RoundRectRow(r, ellipseWidth, ellipseHeight, y, x0, x1);
}

void Canvas::Polygon(const std::vector<Point>& points) {
  if (scale_.Identity()) {
    // At 1:1 the painter adds the origin. In the scaled branch DeviceCentre has added it to each
    // vertex, so that painter starts from zero.
    raster::Painter p(*target_, EffectiveClip(), origin_);
    raster::DrawPolygon(p, points, polyFillMode == FillMode::Winding, StyleOf(pen, brush));
    return;
  }
  std::vector<Point> device;
  device.reserve(points.size());
  for (Point v : points) device.push_back(DeviceCentre(v));
  raster::Painter p(*target_, EffectiveClip(), {0, 0});
  raster::DrawPolygon(p, device, polyFillMode == FillMode::Winding, DeviceStyle());
}

// Vertices and line ends stand for pixel centres, so they use the scale's Centre and not the Map
// that ToDevice uses.
Point Canvas::DeviceCentre(Point p) const {
  return scale_.Centre(Point{Shift(p.x, origin_.x), Shift(p.y, origin_.y)});
}

// The position is stored before origin and scale are applied, so changing either one before LineTo
// moves the start of the line as well.
void Canvas::MoveTo(int x, int y) { penPos_ = {x, y}; }

void Canvas::LineTo(int x, int y) {
  if (!pen.clear && scale_.Identity()) {
    raster::Painter p(*target_, EffectiveClip(), origin_);
    raster::DrawLine(p, penPos_, {x, y}, pen.width, pen.color);
  } else if (!pen.clear) {
    raster::Painter p(*target_, EffectiveClip(), {0, 0});
    raster::DrawLine(p, DeviceCentre(penPos_), DeviceCentre({x, y}), DeviceStyle().penWidth, pen.color);
  }
  // The position moves on even with a clear pen, so a chain of lines stays connected.
  penPos_ = {x, y};
}

void Canvas::Draw(int x, int y, const Bitmap& src) {
  CopyRect(MakeRect(x, y, src.Width(), src.Height()), src, src.Bounds());
}

void Canvas::CopyRect(Rect dst, const Bitmap& src, Rect srcRect) {
  if (src.Empty()) return;
  // Swapped corners mean a mirrored copy.
  bool mirrorX = false, mirrorY = false;
  // Each swap toggles its flag, so corners swapped in both rectangles cancel out to an unmirrored
  // copy.
  if (dst.right < dst.left) { std::swap(dst.left, dst.right); mirrorX = !mirrorX; }
  if (dst.bottom < dst.top) { std::swap(dst.top, dst.bottom); mirrorY = !mirrorY; }
  if (srcRect.right < srcRect.left) { std::swap(srcRect.left, srcRect.right); mirrorX = !mirrorX; }
  if (srcRect.bottom < srcRect.top) { std::swap(srcRect.top, srcRect.bottom); mirrorY = !mirrorY; }
  if (dst.IsEmpty() || srcRect.IsEmpty()) return;
  dst = Shift(dst, origin_);
  // A shift by zero moves nothing but clamps the edges, which keeps the source's width and height
  // inside int.
  srcRect = Shift(srcRect, {0, 0});
  if (!scale_.Identity()) {
    dst = scale_.Map(dst);
    // The target already holds device pixels, so the source rectangle is scaled as well. Another
    // bitmap holds logical pixels and keeps its rectangle; when mirrored it goes on to CopyPixels,
    // since StretchFiltered is given no mirror flags.
    if (&src == target_) {
      srcRect = scale_.Map(srcRect);
    } else if (!mirrorX && !mirrorY) {
      StretchFiltered(src, srcRect, *target_, dst, EffectiveClip());
      return;
    }
  }
  CopyPixels(dst, src, srcRect, mirrorX, mirrorY);
}

void Canvas::CopyPixels(Rect dst, const Bitmap& src, Rect srcRect, bool mirrorX, bool mirrorY) {
  if (src.Empty() || dst.IsEmpty() || srcRect.IsEmpty()) return;
  const Rect clip = EffectiveClip();
  if (!mirrorX && !mirrorY && dst.Width() == srcRect.Width() && dst.Height() == srcRect.Height()) {
    // Plain copy: clip the destination, then copy the matching source part.
    const Rect d = dst.Intersect(clip);
    if (d.IsEmpty()) return;
    // What the clip cuts from the target is cut from the source too: with dst.left at 10 and the
    // clip starting at 15, reading starts 5 columns into srcRect. CopyFrom copes with overlap, so
    // copying within the target needs no second bitmap here.
    target_->CopyFrom(src, {srcRect.left + d.left - dst.left, srcRect.top + d.top - dst.top,
                            srcRect.left + d.right - dst.left, srcRect.top + d.bottom - dst.top},
                      d.left, d.top);
    return;
  }
  const Rect d = dst.Intersect(clip);
  if (d.IsEmpty()) return;
  // Stretching from the target into itself reads from a copy.
  Bitmap copy;
  const Bitmap* from = &src;
  if (&src == target_) {
    copy = src;
    from = &copy;
  }
  const std::int64_t sw = srcRect.Width(), sh = srcRect.Height();
  const std::int64_t dw = dst.Width(), dh = dst.Height();
  // The source column of each target column is the same in every row, so it is worked out once.
  std::vector<int> columns(static_cast<std::size_t>(d.Width()));
  for (int x = d.left; x < d.right; ++x) {
    // For 4 source columns on 8 target columns, offset 7 gives 7 * 4 / 8 = 3; mirrored, that
    // becomes 4 - 1 - 3 = 0.
    std::int64_t off = (static_cast<std::int64_t>(x - dst.left) * sw) / dw;
    if (mirrorX) off = sw - 1 - off;
    columns[static_cast<std::size_t>(x - d.left)] = static_cast<int>(srcRect.left + off);
  }
  for (int y = d.top; y < d.bottom; ++y) {
    std::int64_t off = (static_cast<std::int64_t>(y - dst.top) * sh) / dh;
    if (mirrorY) off = sh - 1 - off;
    const std::int64_t sy = srcRect.top + off;
    // Rows, and columns further down, that fall outside the source are skipped, and the target
    // keeps its pixels there.
    if (sy < 0 || sy >= from->Height()) continue;
    const std::uint8_t* srow = from->Row(static_cast<int>(sy));
    std::uint8_t* drow = target_->Row(y);
    for (int x = d.left; x < d.right; ++x) {
      const int sx = columns[static_cast<std::size_t>(x - d.left)];
      if (sx < 0 || sx >= from->Width()) continue;
      std::memcpy(drow + x * 3, srow + sx * 3, 3);
    }
  }
}

const std::vector<std::string>& InstalledFontFamilies() {
  return fonts::FontEngine::Instance().Families();
}

bool IsFontInstalled(std::string_view name) { return fonts::FontEngine::Instance().IsInstalled(name); }

}  // namespace kiv
