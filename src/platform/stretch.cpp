#include "platform/stretch.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/cpu_features.h"
#include "platform/stretch_internal.h"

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

bool TwoTapsAtMost(const AxisTaps& taps) {
  for (std::size_t i = 0; i + 1 < taps.offset.size(); ++i)
    if (taps.offset[i + 1] - taps.offset[i] > 2) return false;
  return true;
}

// What a stretch writes and the taps of its columns and rows; empty when it writes nothing.
struct StretchPlan {
  Rect area{};
  AxisTaps xs;
  AxisTaps ys;
};

StretchPlan Plan(const Bitmap& src, Rect srcRect, const Bitmap& dst, Rect dstRect, Rect clip) {
  StretchPlan plan;
  if (src.Empty() || srcRect.IsEmpty() || dstRect.IsEmpty()) return plan;
  plan.area = dstRect.Intersect(clip).Intersect(dst.Bounds());
  if (plan.area.IsEmpty()) return plan;
  plan.xs = Taps(srcRect.Width(), dstRect.Width(), plan.area.left - dstRect.left, plan.area.right - dstRect.left);
  plan.ys = Taps(srcRect.Height(), dstRect.Height(), plan.area.top - dstRect.top, plan.area.bottom - dstRect.top);
  return plan;
}

#ifdef KIV_X86_SSSE3

// Eight values (channels of consecutive destination pixels) of a row blended horizontally at
// once: one byte shuffle gathers the two source bytes of each from 16 bytes at `base`, one
// multiply-add weighs them.
struct TwoTapBlock {
  alignas(16) std::uint8_t gather[16];
  alignas(16) std::int16_t weights[16];
  int base;
};

// Source rows blended horizontally (values times 2^7), the last two kept: a destination
// row needs one or two consecutive ones.
struct TwoTapRows {
  const Bitmap& src;
  const std::vector<TwoTapBlock>& blocks;
  // Per value after the blocks: its two source bytes and their weights.
  const std::vector<int>& at0;
  const std::vector<int>& at1;
  const std::vector<std::int16_t>& w0;
  const std::vector<std::int16_t>& w1;
  int rowValues;
  std::vector<std::uint16_t> ring = std::vector<std::uint16_t>(2 * static_cast<std::size_t>(rowValues));
  int ringRow[2] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};

  __attribute__((target("ssse3"))) const std::uint16_t* Blended(int sy) {
    const int slot = sy & 1;
    std::uint16_t* h = ring.data() + static_cast<std::size_t>(slot) * static_cast<std::size_t>(rowValues);
    if (ringRow[slot] == sy) return h;
    ringRow[slot] = sy;
    const std::uint8_t* row = src.Row(std::clamp(sy, 0, src.Height() - 1));
    const __m128i zero = _mm_setzero_si128();
    std::uint16_t* out = h;
    for (const TwoTapBlock& block : blocks) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + block.base));
      const __m128i pairs = _mm_shuffle_epi8(bytes, _mm_load_si128(reinterpret_cast<const __m128i*>(block.gather)));
      const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(block.weights)));
      const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero),
                                        _mm_load_si128(reinterpret_cast<const __m128i*>(block.weights + 8)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                       _mm_packs_epi32(_mm_srli_epi32(lo, 7), _mm_srli_epi32(hi, 7)));
      out += 8;
    }
    for (std::size_t v = blocks.size() * 8; v < static_cast<std::size_t>(rowValues); ++v) {
      h[v] = static_cast<std::uint16_t>((static_cast<std::uint32_t>(row[at0[v]]) * static_cast<std::uint32_t>(w0[v]) +
                                         static_cast<std::uint32_t>(row[at1[v]]) * static_cast<std::uint32_t>(w1[v])) >>
                                        7);
    }
    return h;
  }
};

// Eight 15-bit values times a weight of up to 2^14, shifted right by 7 as 32-bit values:
// the product put together from its 16-bit halves.
__attribute__((target("ssse3"))) inline void Weigh(__m128i v, __m128i m, __m128i& low, __m128i& high) {
  const __m128i pl = _mm_mullo_epi16(v, m);
  const __m128i ph = _mm_mulhi_epu16(v, m);
  low = _mm_srli_epi32(_mm_unpacklo_epi16(pl, ph), 7);
  high = _mm_srli_epi32(_mm_unpackhi_epi16(pl, ph), 7);
}

__attribute__((target("ssse3"))) void StretchTwoTapsSsse3(const Bitmap& src, Rect srcRect, Bitmap& dst,
                                                          const StretchPlan& plan) {
  const Rect area = plan.area;
  const AxisTaps& xs = plan.xs;
  const AxisTaps& ys = plan.ys;
  const int width = area.Width();
  const int rowValues = width * 3;
  // Per value: the byte offsets of its two source bytes in a row and their weights; a
  // single tap reads its byte twice, the second time with weight zero.
  std::vector<int> at0(static_cast<std::size_t>(rowValues)), at1(static_cast<std::size_t>(rowValues));
  std::vector<std::int16_t> w0(static_cast<std::size_t>(rowValues)), w1(static_cast<std::size_t>(rowValues));
  for (int i = 0; i < width; ++i) {
    const std::size_t u = static_cast<std::size_t>(xs.offset[static_cast<std::size_t>(i)]);
    const bool two = xs.offset[static_cast<std::size_t>(i) + 1] - static_cast<int>(u) == 2;
    const int sx = srcRect.left + xs.first[static_cast<std::size_t>(i)];
    const int c0 = 3 * std::clamp(sx, 0, src.Width() - 1);
    const int c1 = two ? 3 * std::clamp(sx + 1, 0, src.Width() - 1) : c0;
    for (int k = 0; k < 3; ++k) {
      const std::size_t v = static_cast<std::size_t>(3 * i + k);
      at0[v] = c0 + k;
      at1[v] = c1 + k;
      w0[v] = static_cast<std::int16_t>(xs.weights[u]);
      w1[v] = static_cast<std::int16_t>(two ? xs.weights[u + 1] : 0);
    }
  }
  // Blocks from the row's start as long as their bytes lie within 16 readable ones; the
  // values after them (the row's end) are blended one by one.
  std::vector<TwoTapBlock> blocks;
  blocks.reserve(static_cast<std::size_t>(rowValues / 8));
  for (int v = 0; v + 8 <= rowValues; v += 8) {
    // Neighbouring pixels may start at the same source pixel: the block's first byte is
    // not always its lowest.
    int base = at0[static_cast<std::size_t>(v)], last = base;
    for (int j = 0; j < 8; ++j) {
      base = std::min(base, at0[static_cast<std::size_t>(v + j)]);
      last = std::max(last, at1[static_cast<std::size_t>(v + j)]);
    }
    if (base + 16 > src.Stride() || last - base > 15) break;
    TwoTapBlock block{};
    block.base = base;
    for (int j = 0; j < 8; ++j) {
      const std::size_t value = static_cast<std::size_t>(v + j);
      block.gather[2 * j] = static_cast<std::uint8_t>(at0[value] - base);
      block.gather[2 * j + 1] = static_cast<std::uint8_t>(at1[value] - base);
      block.weights[2 * j] = w0[value];
      block.weights[2 * j + 1] = w1[value];
    }
    blocks.push_back(block);
  }

  // The two source rows a destination row may need, blended horizontally (values times 2^7).
  TwoTapRows rows{src, blocks, at0, at1, w0, w1, rowValues};
  const __m128i zero = _mm_setzero_si128();
  const int whole = rowValues / 8 * 8;
  for (int j = 0; j < area.Height(); ++j) {
    const int sy0 = srcRect.top + ys.first[static_cast<std::size_t>(j)];
    const int t = ys.offset[static_cast<std::size_t>(j)];
    std::uint8_t* out = dst.Row(area.top + j) + 3 * area.left;
    if (ys.offset[static_cast<std::size_t>(j) + 1] - t == 1) {
      // A whole source row: its weight is one.
      const std::uint16_t* h = rows.Blended(sy0);
      const __m128i half = _mm_set1_epi16(64);
      for (int k = 0; k < whole; k += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + k));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k),
                         _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(v, half), 7), zero));
      }
      for (int k = whole; k < rowValues; ++k)
        out[k] = static_cast<std::uint8_t>(std::min<std::uint32_t>((std::uint32_t{h[k]} + 64u) >> 7, 255u));
      continue;
    }
    const std::uint16_t* h0 = rows.Blended(sy0);
    const std::uint16_t* h1 = rows.Blended(sy0 + 1);
    const std::uint32_t wy0 = static_cast<std::uint32_t>(ys.weights[static_cast<std::size_t>(t)]);
    const std::uint32_t wy1 = static_cast<std::uint32_t>(ys.weights[static_cast<std::size_t>(t) + 1]);
    // Each product (15 by 15 bits) is put together from its 16-bit halves and shifted as a
    // 32-bit value, as the general path does.
    const __m128i m0 = _mm_set1_epi16(static_cast<std::int16_t>(wy0));
    const __m128i m1 = _mm_set1_epi16(static_cast<std::int16_t>(wy1));
    const __m128i round = _mm_set1_epi32(1 << 13);
    for (int k = 0; k < whole; k += 8) {
      __m128i a0, a1, b0, b1;
      Weigh(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + k)), m0, a0, a1);
      Weigh(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + k)), m1, b0, b1);
      const __m128i low = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(a0, b0), round), 14);
      const __m128i high = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(a1, b1), round), 14);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(_mm_packs_epi32(low, high), zero));
    }
    for (int k = whole; k < rowValues; ++k) {
      const std::uint32_t acc = ((std::uint32_t{h0[k]} * wy0) >> 7) + ((std::uint32_t{h1[k]} * wy1) >> 7);
      out[k] = static_cast<std::uint8_t>(std::min<std::uint32_t>((acc + (1u << 13)) >> 14, 255u));
    }
  }
}

#endif

// The vectorised path, when every destination pixel covers at most two source pixels each
// way and the processor has the instructions; false, with nothing written, otherwise.
bool TwoTaps(const Bitmap& src, Rect srcRect, Bitmap& dst, const StretchPlan& plan) {
#ifdef KIV_X86_SSSE3
  if (!CpuHasSsse3() || !TwoTapsAtMost(plan.xs) || !TwoTapsAtMost(plan.ys)) return false;
  StretchTwoTapsSsse3(src, srcRect, dst, plan);
  return true;
#else
  return false;
#endif
}

void AnyTaps(const Bitmap& src, Rect srcRect, Bitmap& dst, const StretchPlan& plan) {
  const Rect area = plan.area;
  if (area.IsEmpty()) return;
  const AxisTaps& xs = plan.xs;
  const AxisTaps& ys = plan.ys;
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

}  // namespace

namespace stretch_internal {

bool StretchTwoTaps(const Bitmap& src, Rect srcRect, Bitmap& dst, Rect dstRect, Rect clip) {
  const StretchPlan plan = Plan(src, srcRect, dst, dstRect, clip);
  return plan.area.IsEmpty() || TwoTaps(src, srcRect, dst, plan);
}

void StretchAnyTaps(const Bitmap& src, Rect srcRect, Bitmap& dst, Rect dstRect, Rect clip) {
  const StretchPlan plan = Plan(src, srcRect, dst, dstRect, clip);
  if (!plan.area.IsEmpty()) AnyTaps(src, srcRect, dst, plan);
}

}  // namespace stretch_internal

void StretchFiltered(const Bitmap& src, Rect srcRect, Bitmap& dst, Rect dstRect, Rect clip) {
  // The taps are worked out once; enlarging, the vectorised path takes them.
  const StretchPlan plan = Plan(src, srcRect, dst, dstRect, clip);
  if (plan.area.IsEmpty() || TwoTaps(src, srcRect, dst, plan)) return;
  AnyTaps(src, srcRect, dst, plan);
}

}  // namespace kiv
