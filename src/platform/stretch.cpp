#include "platform/stretch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kiv {

namespace {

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
  const std::size_t n = static_cast<std::size_t>(std::max(0, to - from));
  taps.first.reserve(n);
  taps.offset.reserve(n + 1);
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

void StretchFiltered(const Bitmap& src, Rect srcRect, Bitmap& dst, Rect dstRect, Rect clip) {
  if (src.Empty() || srcRect.IsEmpty() || dstRect.IsEmpty()) return;
  const Rect area = dstRect.Intersect(clip).Intersect(dst.Bounds());
  if (area.IsEmpty()) return;
  const AxisTaps xs = Taps(srcRect.Width(), dstRect.Width(), area.left - dstRect.left, area.right - dstRect.left);
  const AxisTaps ys = Taps(srcRect.Height(), dstRect.Height(), area.top - dstRect.top, area.bottom - dstRect.top);
  const int width = area.Width();
  // Source columns of each tap, clamped into the bitmap once.
  std::vector<int> columns(xs.weights.size());
  for (int i = 0; i < width; ++i) {
    const int sx0 = srcRect.left + xs.first[static_cast<std::size_t>(i)];
    for (int u = xs.offset[static_cast<std::size_t>(i)]; u < xs.offset[static_cast<std::size_t>(i) + 1]; ++u)
      columns[static_cast<std::size_t>(u)] =
          3 * std::clamp(sx0 + (u - xs.offset[static_cast<std::size_t>(i)]), 0, src.Width() - 1);
  }
  // One source row blended horizontally into a row of the area's width, then the rows of
  // a destination pixel blended vertically.
  std::vector<std::uint32_t> acc(static_cast<std::size_t>(width) * 3);
  for (int j = 0; j < area.Height(); ++j) {
    std::fill(acc.begin(), acc.end(), 0u);
    const int sy0 = srcRect.top + ys.first[static_cast<std::size_t>(j)];
    const int yBegin = ys.offset[static_cast<std::size_t>(j)];
    const int yEnd = ys.offset[static_cast<std::size_t>(j) + 1];
    for (int t = yBegin; t < yEnd; ++t) {
      const std::uint32_t wy = static_cast<std::uint32_t>(ys.weights[static_cast<std::size_t>(t)]);
      const std::uint8_t* row = src.Row(std::clamp(sy0 + (t - yBegin), 0, src.Height() - 1));
      std::uint32_t* a = acc.data();
      for (int i = 0; i < width; ++i, a += 3) {
        const int xBegin = xs.offset[static_cast<std::size_t>(i)];
        const int xEnd = xs.offset[static_cast<std::size_t>(i) + 1];
        std::uint32_t b = 0, g = 0, r = 0;
        for (int u = xBegin; u < xEnd; ++u) {
          const std::uint32_t wx = static_cast<std::uint32_t>(xs.weights[static_cast<std::size_t>(u)]);
          const std::uint8_t* p = row + columns[static_cast<std::size_t>(u)];
          b += p[0] * wx;
          g += p[1] * wx;
          r += p[2] * wx;
        }
        // Rows of 8-bit values times 2^14 fit; the vertical weight scales back down first.
        a[0] += ((b >> 7) * wy) >> 7;
        a[1] += ((g >> 7) * wy) >> 7;
        a[2] += ((r >> 7) * wy) >> 7;
      }
    }
    std::uint8_t* out = dst.Row(area.top + j) + 3 * area.left;
    for (int k = 0; k < width * 3; ++k) {
      out[k] = static_cast<std::uint8_t>(std::min<std::uint32_t>((acc[static_cast<std::size_t>(k)] + (1u << 13)) >> 14, 255u));
    }
  }
}

}  // namespace kiv
