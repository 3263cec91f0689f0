#include "platform/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kiv::raster {

namespace {

typedef std::uint8_t Bytes8 __attribute__((vector_size(8)));
typedef std::uint16_t Wide8 __attribute__((vector_size(16)));
typedef std::uint8_t Bytes16 __attribute__((vector_size(16)));
typedef std::uint16_t Wide16 __attribute__((vector_size(32)));

// Blends the bytes of one vector from the values at d, writing them to out; out may be d.
template <typename Bytes, typename Wide>
inline void BlendCoverageStep(std::uint8_t* out, const std::uint8_t* d, const std::uint8_t* colour,
                              const std::uint8_t* cover) {
  Bytes vd, vc, va;
  std::memcpy(&vd, d, sizeof(Bytes));
  std::memcpy(&vc, colour, sizeof(Bytes));
  std::memcpy(&va, cover, sizeof(Bytes));
  const Wide a = __builtin_convertvector(va, Wide);
  // At most 255 * 255 + 127: the sum fits 16 bits, and for such x,
  // x / 255 == (x + 1 + (x >> 8)) >> 8 without leaving 16 bits (x / 255 itself would not
  // stay in vector registers).
  const Wide x = __builtin_convertvector(vd, Wide) * (255 - a) + __builtin_convertvector(vc, Wide) * a + 127;
  const Bytes r = __builtin_convertvector((x + 1 + (x >> 8)) >> 8, Bytes);
  std::memcpy(out, &r, sizeof(Bytes));
}

}  // namespace

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void BlendCoverageRow(std::uint8_t* d, const std::uint8_t* colour, const std::uint8_t* cover,
                      std::size_t bytes) {
  if (bytes >= 16) {
    // The last 16 bytes first, from the old values; then the steps from the start.
    std::uint8_t last[16];
    const std::size_t end = bytes - 16;
    BlendCoverageStep<Bytes16, Wide16>(last, d + end, colour + end, cover + end);
    for (std::size_t i = 0; i < end; i += 16) BlendCoverageStep<Bytes16, Wide16>(d + i, d + i, colour + i, cover + i);
    std::memcpy(d + end, last, 16);
    return;
  }
  if (bytes >= 8) {
    std::uint8_t last[8];
    const std::size_t end = bytes - 8;
    BlendCoverageStep<Bytes8, Wide8>(last, d + end, colour + end, cover + end);
    BlendCoverageStep<Bytes8, Wide8>(d, d, colour, cover);
    std::memcpy(d + end, last, 8);
    return;
  }
  for (std::size_t i = 0; i < bytes; ++i) {
    const std::uint16_t a = cover[i];
    d[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(d[i] * (255 - a) + colour[i] * a + 127) / 255);
  }
}

namespace {

using Int128 = __int128;

// Coordinates are kept in a range where the products below cannot overflow.
constexpr int kLimit = 1 << 24;
constexpr std::int64_t kLongLine = 1 << 16;
int ClampCoord(int v) { return std::clamp(v, -kLimit, kLimit); }
Rect ClampRect(Rect r) {
  r = {ClampCoord(r.left), ClampCoord(r.top), ClampCoord(r.right), ClampCoord(r.bottom)};
  // Shapes accept their corners in either order, as GDI does.
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// Row y of the ellipse inscribed in r: the pixels whose centres lie inside it.
bool EllipseRow(Rect r, int y, int& x0, int& x1) {
  if (r.right <= r.left || r.bottom <= r.top || y < r.top || y >= r.bottom) return false;
  const Int128 rx = r.right - r.left;
  const Int128 ry = r.bottom - r.top;
  const Int128 yy = 2 * static_cast<Int128>(y) + 1 - r.top - r.bottom;
  const Int128 rem = ry * ry - yy * yy;
  if (rem < 0) return false;
  const Int128 lim = rx * rx * rem;  // X*X*ry*ry <= lim
  const std::int64_t sum = static_cast<std::int64_t>(r.left) + r.right;
  const std::int64_t parity = ((sum + 1) % 2 + 2) % 2;  // X has the parity of left + right + 1
  std::int64_t xx = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(lim)) /
                                              static_cast<long double>(ry)) + 3;
  if (((xx % 2) + 2) % 2 != parity) --xx;
  while (xx >= 0 && static_cast<Int128>(xx) * xx * ry * ry > lim) xx -= 2;
  if (xx < 0) return false;
  x0 = static_cast<int>((-xx + sum - 1) / 2);
  x1 = static_cast<int>((xx + sum - 1) / 2 + 1);
  return x0 < x1;
}

bool RectRow(Rect r, int y, int& x0, int& x1) {
  if (r.right <= r.left || y < r.top || y >= r.bottom) return false;
  x0 = r.left;
  x1 = r.right;
  return true;
}

// Draws a convex shape given by its row function: the brush inside, the pen as a band of
// the pen width centred on the outline. Without a pen GDI fills one pixel less to the
// right and at the bottom; that is kept because callers compensate for it.
template <typename RowFn>
void DrawOutlined(Painter& p, Rect r, RowFn row, const ShapeStyle& s) {
  if (p.Nothing()) return;
  r = ClampRect(r);
  const int firstRow = p.FirstRow();
  const int endRow = p.EndRow();
  if (!s.pen) {
    if (!s.brush) return;
    Rect fill{r.left, r.top, r.right - 1, r.bottom - 1};
    p.SetColor(s.brushColor);
    int x0, x1;
    for (int y = std::max(fill.top, firstRow); y < std::min(fill.bottom, endRow); ++y) {
      if (row(fill, 0, y, x0, x1)) p.Span(y, x0, x1);
    }
    return;
  }
  const int w = std::max(1, s.penWidth);
  const int h = w / 2;
  const int h2 = w - h;
  const Rect outer{r.left - h, r.top - h, r.right + h, r.bottom + h};
  const Rect inner{r.left + h2 - 1, r.top + h2 - 1, r.right - h2 + 1, r.bottom - h2 + 1};
  const int innerGrow = -(h2 - 1);
  for (int y = std::max(outer.top, firstRow); y < std::min(outer.bottom, endRow); ++y) {
    int o0, o1;
    if (!row(outer, h, y, o0, o1)) continue;
    // The interior: pixels of the inner shape whose four neighbours are inside it too.
    int c0 = 0, c1 = 0;
    int a0, a1, u0, u1, d0, d1;
    if (row(inner, innerGrow, y, a0, a1) && row(inner, innerGrow, y - 1, u0, u1) &&
        row(inner, innerGrow, y + 1, d0, d1)) {
      c0 = std::max({a0 + 1, u0, d0});
      c1 = std::min({a1 - 1, u1, d1});
    }
    if (c0 < c1) {
      if (s.brush) {
        p.SetColor(s.brushColor);
        p.Span(y, c0, c1);
      }
      p.SetColor(s.penColor);
      p.Span(y, o0, std::min(c0, o1));
      p.Span(y, std::max(c1, o0), o1);
    } else {
      p.SetColor(s.penColor);
      p.Span(y, o0, o1);
    }
  }
}

}  // namespace

bool RoundRectRow(Rect r, int ew, int eh, int y, int& x0, int& x1) {
  if (r.right <= r.left || r.bottom <= r.top || y < r.top || y >= r.bottom) return false;
  ew = std::min(ew, r.Width());
  eh = std::min(eh, r.Height());
  if (ew <= 1 || eh <= 1) return RectRow(r, y, x0, x1);
  const std::int64_t twoY = 2 * static_cast<std::int64_t>(y) + 1;
  int top;
  if (twoY < 2 * static_cast<std::int64_t>(r.top) + eh) {
    top = r.top;
  } else if (twoY > 2 * static_cast<std::int64_t>(r.bottom) - eh) {
    top = r.bottom - eh;
  } else {
    return RectRow(r, y, x0, x1);
  }
  int a0, a1, b0, b1;
  if (!EllipseRow(MakeRect(r.left, top, ew, eh), y, a0, a1)) return false;
  if (!EllipseRow(MakeRect(r.right - ew, top, ew, eh), y, b0, b1)) return false;
  x0 = a0;
  x1 = b1;
  return true;
}

Painter::Painter(Bitmap& bmp, Rect clip, Point origin)
    : bmp_(bmp),
      clip_(clip.Intersect(bmp.Bounds())),
      // An absurd origin only moves everything out of sight; clamped, no sum can overflow.
      origin_{std::clamp(origin.x, -(1 << 29), 1 << 29), std::clamp(origin.y, -(1 << 29), 1 << 29)} {}

void Painter::SetColor(TColor c) {
  b_ = static_cast<std::uint8_t>(BlueOf(c));
  g_ = static_cast<std::uint8_t>(GreenOf(c));
  r_ = static_cast<std::uint8_t>(RedOf(c));
}

void FillPixels(std::uint8_t* row, std::size_t count, std::uint8_t b, std::uint8_t g, std::uint8_t r) {
  if (count == 0) return;
  row[0] = b;
  row[1] = g;
  row[2] = r;
  // The pixels written so far are copied onto the next ones, doubling each time: a few
  // block copies instead of three byte stores per pixel.
  const std::size_t total = count * 3;
  for (std::size_t done = 3; done < total;) {
    const std::size_t n = std::min(done, total - done);
    std::memcpy(row + done, row, n);
    done += n;
  }
}

void Painter::Span(int y, int x0, int x1) {
  const std::int64_t ty = static_cast<std::int64_t>(y) + origin_.y;
  if (ty < clip_.top || ty >= clip_.bottom) return;
  const std::int64_t a = std::max<std::int64_t>(static_cast<std::int64_t>(x0) + origin_.x, clip_.left);
  const std::int64_t b = std::min<std::int64_t>(static_cast<std::int64_t>(x1) + origin_.x, clip_.right);
  if (a >= b) return;
  FillPixels(bmp_.Row(static_cast<int>(ty)) + a * 3, static_cast<std::size_t>(b - a), b_, g_, r_);
}

void Painter::Fill(Rect r) {
  const int top = std::max(r.top, FirstRow());
  const int bottom = std::min(r.bottom, EndRow());
  for (int y = top; y < bottom; ++y) Span(y, r.left, r.right);
}

void DrawRectangle(Painter& p, Rect r, const ShapeStyle& s) {
  DrawOutlined(p, r, [](Rect rr, int, int y, int& x0, int& x1) { return RectRow(rr, y, x0, x1); }, s);
}

void DrawEllipse(Painter& p, Rect r, const ShapeStyle& s) {
  DrawOutlined(p, r, [](Rect rr, int, int y, int& x0, int& x1) { return EllipseRow(rr, y, x0, x1); }, s);
}

void DrawRoundRect(Painter& p, Rect r, int ellipseWidth, int ellipseHeight, const ShapeStyle& s) {
  ellipseWidth = std::clamp(std::abs(ellipseWidth), 0, kLimit);
  ellipseHeight = std::clamp(std::abs(ellipseHeight), 0, kLimit);
  DrawOutlined(
      p, r,
      [ellipseWidth, ellipseHeight](Rect rr, int grow, int y, int& x0, int& x1) {
        return RoundRectRow(rr, ellipseWidth + 2 * grow, ellipseHeight + 2 * grow, y, x0, x1);
      },
      s);
}

void DrawPolygon(Painter& p, const std::vector<Point>& points, bool winding, const ShapeStyle& s) {
  if (points.size() < 2 || p.Nothing()) return;
  if (s.brush && points.size() >= 3) {
    struct Edge {
      std::int64_t x0, y0, x1, y1;
      int dir;
    };
    std::vector<Edge> edges;
    int minY = kLimit, maxY = -kLimit;
    for (std::size_t i = 0; i < points.size(); ++i) {
      Point a{ClampCoord(points[i].x), ClampCoord(points[i].y)};
      Point b{ClampCoord(points[(i + 1) % points.size()].x),
              ClampCoord(points[(i + 1) % points.size()].y)};
      if (a.y == b.y) continue;
      int dir = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      edges.push_back({a.x, a.y, b.x, b.y, dir});
      minY = std::min(minY, a.y);
      maxY = std::max(maxY, b.y);
    }
    p.SetColor(s.brushColor);
    std::vector<std::pair<std::int64_t, int>> xs;
    // Vertices are pixel centres, as for the outline drawn over the fill: pixel (x, y) is
    // filled when the point (x, y) lies inside, edges on the right and bottom excluded.
    for (int y = std::max(minY, p.FirstRow()); y < std::min(maxY, p.EndRow()); ++y) {
      xs.clear();
      for (const Edge& e : edges) {
        if (y < e.y0 || y >= e.y1) continue;
        const std::int64_t den = e.y1 - e.y0;
        const std::int64_t num = e.x0 * den + (static_cast<std::int64_t>(y) - e.y0) * (e.x1 - e.x0);
        xs.emplace_back(CeilDiv(num, den), e.dir);
      }
      std::sort(xs.begin(), xs.end());
      if (!winding) {
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
          p.Span(y, static_cast<int>(xs[i].first), static_cast<int>(xs[i + 1].first));
        }
      } else {
        int count = 0;
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
          count += xs[i].second;
          if (count != 0) p.Span(y, static_cast<int>(xs[i].first), static_cast<int>(xs[i + 1].first));
        }
      }
    }
  }
  if (s.pen) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      DrawLine(p, points[i], points[(i + 1) % points.size()], s.penWidth, s.penColor);
    }
  }
}

void DrawLine(Painter& p, Point a, Point b, int width, TColor color) {
  if (p.Nothing()) return;
  a = {ClampCoord(a.x), ClampCoord(a.y)};
  b = {ClampCoord(b.x), ClampCoord(b.y)};
  const int w = std::max(1, width);
  const int h = w / 2;
  const int h2 = w - h;
  const std::int64_t major = std::max(std::abs(static_cast<std::int64_t>(b.x) - a.x),
                                      std::abs(static_cast<std::int64_t>(b.y) - a.y));
  if (major > kLongLine) {
    // Absurdly long lines are first cut to the visible area so that drawing stays quick.
    const double x0 = p.FirstColumn() - w, y0 = p.FirstRow() - w;
    const double x1 = p.EndColumn() + w, y1 = p.EndRow() + w;
    double t0 = 0, t1 = 1;
    const double ddx = static_cast<double>(b.x) - a.x, ddy = static_cast<double>(b.y) - a.y;
    auto cut = [&](double q, double r) {  // keeps the part where q * t <= r
      if (q == 0) return r >= 0;
      const double t = r / q;
      if (q < 0) {
        t0 = std::max(t0, t);
      } else {
        t1 = std::min(t1, t);
      }
      return t0 <= t1;
    };
    if (!cut(-ddx, a.x - x0) || !cut(ddx, x1 - a.x) || !cut(-ddy, a.y - y0) || !cut(ddy, y1 - a.y)) {
      return;  // entirely outside
    }
    const Point na{static_cast<int>(std::lround(a.x + t0 * ddx)), static_cast<int>(std::lround(a.y + t0 * ddy))};
    const Point nb{static_cast<int>(std::lround(a.x + t1 * ddx)), static_cast<int>(std::lround(a.y + t1 * ddy))};
    if (std::max(std::abs(nb.x - na.x), std::abs(nb.y - na.y)) < major) {
      DrawLine(p, na, nb, width, color);
      return;
    }
  }
  p.SetColor(color);
  std::int64_t dx = std::abs(static_cast<std::int64_t>(b.x) - a.x);
  std::int64_t dy = -std::abs(static_cast<std::int64_t>(b.y) - a.y);
  const int sx = a.x < b.x ? 1 : -1;
  const int sy = a.y < b.y ? 1 : -1;
  std::int64_t err = dx + dy;
  int x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    if (w == 1) {
      p.Span(y, x, x + 1);
    } else {
      p.Fill({x - h, y - h, x + h2, y + h2});
    }
    const std::int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace kiv::raster
