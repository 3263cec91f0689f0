#include "platform/viewport.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kiv {

namespace {

// Floor division for the mapping: negative positions (the bars left and above) must
// round down too.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The pixel of the span [toOrigin, toOrigin + toSize) that holds the centre of pixel v of
// the span [fromOrigin, fromOrigin + fromSize).
int MapAxis(int v, int fromOrigin, int fromSize, int toOrigin, int toSize) {
  if (fromSize <= 0) return toOrigin;
  const std::int64_t twice = 2 * static_cast<std::int64_t>(v - fromOrigin) + 1;
  return toOrigin + static_cast<int>(FloorDiv(twice * toSize, 2 * static_cast<std::int64_t>(fromSize)));
}

// For each destination pixel of one axis: the source pixels its area covers and their
// weights (fixed point, summing to kOne).
constexpr int kShift = 14;
constexpr int kOne = 1 << kShift;

struct AxisTaps {
  std::vector<int> first;   // first source pixel per destination pixel
  std::vector<int> offset;  // start of its weights in `weights`
  std::vector<int> weights;
};

AxisTaps Taps(int srcSize, int dstSize, int from, int to) {
  AxisTaps taps;
  for (int d = from; d < to; ++d) {
    // Footprint [a, b) in source pixels, in units of 1/dstSize.
    const std::int64_t a = static_cast<std::int64_t>(d) * srcSize;
    const std::int64_t b = a + srcSize;
    const int s0 = static_cast<int>(a / dstSize);
    const int s1 = static_cast<int>(std::min<std::int64_t>((b + dstSize - 1) / dstSize, srcSize));
    taps.first.push_back(s0);
    taps.offset.push_back(static_cast<int>(taps.weights.size()));
    int given = 0;
    for (int s = s0; s < s1; ++s) {
      const std::int64_t lo = std::max<std::int64_t>(a, static_cast<std::int64_t>(s) * dstSize);
      const std::int64_t hi = std::min<std::int64_t>(b, static_cast<std::int64_t>(s + 1) * dstSize);
      int w = static_cast<int>((hi - lo) * kOne / srcSize);
      if (s + 1 == s1) w = kOne - given;  // rounding leftovers go to the last tap
      given += w;
      taps.weights.push_back(w);
    }
  }
  taps.offset.push_back(static_cast<int>(taps.weights.size()));
  return taps;
}

}  // namespace

Viewport::Viewport(int clientWidth, int clientHeight, int windowWidth, int windowHeight)
    : client_{0, 0, std::max(clientWidth, 0), std::max(clientHeight, 0)},
      windowWidth_(std::max(windowWidth, 0)),
      windowHeight_(std::max(windowHeight, 0)) {
  const int cw = client_.right, ch = client_.bottom;
  if (cw == 0 || ch == 0) return;
  // The larger scale that fits both ways, in whole pixels.
  int w = windowWidth_, h = static_cast<int>(static_cast<std::int64_t>(windowWidth_) * ch / cw);
  if (h > windowHeight_) {
    h = windowHeight_;
    w = static_cast<int>(static_cast<std::int64_t>(windowHeight_) * cw / ch);
  }
  dest_ = MakeRect((windowWidth_ - w) / 2, (windowHeight_ - h) / 2, w, h);
}

bool Viewport::Identity() const {
  return dest_ == client_ && windowWidth_ == client_.right && windowHeight_ == client_.bottom;
}

Point Viewport::WindowToClient(Point p) const {
  return {MapAxis(p.x, dest_.left, dest_.Width(), 0, client_.right),
          MapAxis(p.y, dest_.top, dest_.Height(), 0, client_.bottom)};
}

Point Viewport::ClientToWindow(Point p) const {
  return {MapAxis(p.x, 0, client_.right, dest_.left, dest_.Width()),
          MapAxis(p.y, 0, client_.bottom, dest_.top, dest_.Height())};
}

Rect Viewport::ClientRectToWindow(Rect r) const {
  r = r.Intersect(client_);
  if (r.IsEmpty() || client_.IsEmpty()) return {};
  auto lo = [](int v, int size, int origin, int span) {
    return origin + static_cast<int>(FloorDiv(static_cast<std::int64_t>(v) * span, size));
  };
  auto hi = [](int v, int size, int origin, int span) {
    return origin + static_cast<int>(-FloorDiv(-static_cast<std::int64_t>(v) * span, size));
  };
  return {lo(r.left, client_.right, dest_.left, dest_.Width()),
          lo(r.top, client_.bottom, dest_.top, dest_.Height()),
          hi(r.right, client_.right, dest_.left, dest_.Width()),
          hi(r.bottom, client_.bottom, dest_.top, dest_.Height())};
}

void PresentScaled(const Viewport& viewport, const Bitmap& src, Bitmap& dst, Rect region,
                   TColor bars) {
  region = region.Intersect(dst.Bounds());
  if (region.IsEmpty()) return;
  const Rect dest = viewport.Dest().Intersect(region);
  // Bars: the parts of the region outside the client area.
  const Rect full = viewport.Dest();
  dst.FillRect({region.left, region.top, region.right, std::min(region.bottom, full.top)}, bars);
  dst.FillRect({region.left, std::max(region.top, full.bottom), region.right, region.bottom}, bars);
  dst.FillRect({region.left, region.top, std::min(region.right, full.left), region.bottom}, bars);
  dst.FillRect({std::max(region.left, full.right), region.top, region.right, region.bottom}, bars);
  if (dest.IsEmpty() || src.Empty() || full.IsEmpty()) return;

  const AxisTaps xs = Taps(src.Width(), full.Width(), dest.left - full.left, dest.right - full.left);
  const AxisTaps ys = Taps(src.Height(), full.Height(), dest.top - full.top, dest.bottom - full.top);
  const int width = dest.Width();
  // One source row blended horizontally into a row of the destination's width, then the
  // rows of a destination pixel blended vertically.
  std::vector<std::uint32_t> acc(static_cast<std::size_t>(width) * 3);
  for (int j = 0; j < dest.Height(); ++j) {
    std::fill(acc.begin(), acc.end(), 0u);
    const int sy0 = ys.first[static_cast<std::size_t>(j)];
    const int yBegin = ys.offset[static_cast<std::size_t>(j)];
    const int yEnd = ys.offset[static_cast<std::size_t>(j) + 1];
    for (int t = yBegin; t < yEnd; ++t) {
      const std::uint32_t wy = static_cast<std::uint32_t>(ys.weights[static_cast<std::size_t>(t)]);
      const std::uint8_t* row = src.Row(sy0 + (t - yBegin));
      for (int i = 0; i < width; ++i) {
        const int sx0 = xs.first[static_cast<std::size_t>(i)];
        const int xBegin = xs.offset[static_cast<std::size_t>(i)];
        const int xEnd = xs.offset[static_cast<std::size_t>(i) + 1];
        std::uint32_t b = 0, g = 0, r = 0;
        for (int u = xBegin; u < xEnd; ++u) {
          const std::uint32_t wx = static_cast<std::uint32_t>(xs.weights[static_cast<std::size_t>(u)]);
          const std::uint8_t* p = row + 3 * (sx0 + (u - xBegin));
          b += p[0] * wx;
          g += p[1] * wx;
          r += p[2] * wx;
        }
        // Rows of 8-bit values times 2^14 fit; the vertical weight scales back down first.
        std::uint32_t* a = &acc[static_cast<std::size_t>(i) * 3];
        a[0] += ((b >> 7) * wy) >> 7;
        a[1] += ((g >> 7) * wy) >> 7;
        a[2] += ((r >> 7) * wy) >> 7;
      }
    }
    std::uint8_t* out = dst.Row(dest.top + j) + 3 * dest.left;
    for (int k = 0; k < width * 3; ++k) {
      out[k] = static_cast<std::uint8_t>(std::min<std::uint32_t>((acc[static_cast<std::size_t>(k)] + (1u << 13)) >> 14, 255u));
    }
  }
}

}  // namespace kiv
