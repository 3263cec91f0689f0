#include "platform/stretch.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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
  // Each source row is blended horizontally once, into a row of the area's width, and kept
  // while the destination rows it reaches are made: enlarging, most source rows serve two.
  // The rows a destination row needs are consecutive, so a ring of as many rows as the
  // largest vertical footprint holds them all.
  int ringSize = 1;
  for (std::size_t j = 0; j + 1 < ys.offset.size(); ++j) ringSize = std::max(ringSize, ys.offset[j + 1] - ys.offset[j]);
  const std::size_t rowValues = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint16_t> ring(rowValues * static_cast<std::size_t>(ringSize));
  std::vector<int> ringRow(static_cast<std::size_t>(ringSize), std::numeric_limits<int>::min());
  auto blendedRow = [&](int sy) -> const std::uint16_t* {
    const std::size_t slot = static_cast<std::size_t>(((sy % ringSize) + ringSize) % ringSize);
    std::uint16_t* h = ring.data() + slot * rowValues;
    if (ringRow[slot] == sy) return h;
    ringRow[slot] = sy;
    const std::uint8_t* row = src.Row(std::clamp(sy, 0, src.Height() - 1));
    for (int i = 0; i < width; ++i, h += 3) {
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
      // Rows of 8-bit values times 2^14 fit; kept at 2^7 (15 bits) for the vertical blend.
      h[0] = static_cast<std::uint16_t>(b >> 7);
      h[1] = static_cast<std::uint16_t>(g >> 7);
      h[2] = static_cast<std::uint16_t>(r >> 7);
    }
    return ring.data() + slot * rowValues;
  };
  std::vector<std::uint32_t> acc(rowValues);
  for (int j = 0; j < area.Height(); ++j) {
    const int sy0 = srcRect.top + ys.first[static_cast<std::size_t>(j)];
    const int yBegin = ys.offset[static_cast<std::size_t>(j)];
    const int yEnd = ys.offset[static_cast<std::size_t>(j) + 1];
    std::uint8_t* out = dst.Row(area.top + j) + 3 * area.left;
    if (yEnd - yBegin == 1) {
      // A whole source row: its weight is one.
      const std::uint16_t* h = blendedRow(sy0);
      for (std::size_t k = 0; k < rowValues; ++k)
        out[k] = static_cast<std::uint8_t>(std::min<std::uint32_t>((std::uint32_t{h[k]} + 64u) >> 7, 255u));
      continue;
    }
    std::fill(acc.begin(), acc.end(), 0u);
    for (int t = yBegin; t < yEnd; ++t) {
      const std::uint32_t wy = static_cast<std::uint32_t>(ys.weights[static_cast<std::size_t>(t)]);
      const std::uint16_t* h = blendedRow(sy0 + (t - yBegin));
      for (std::size_t k = 0; k < rowValues; ++k) acc[k] += (std::uint32_t{h[k]} * wy) >> 7;
    }
    for (std::size_t k = 0; k < rowValues; ++k)
      out[k] = static_cast<std::uint8_t>(std::min<std::uint32_t>((acc[k] + (1u << 13)) >> 14, 255u));
  }
}

}  // namespace kiv
