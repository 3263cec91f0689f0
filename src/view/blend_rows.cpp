/*
 * Blends rows of raw channel bytes in place, three per pixel, with a weight that is either one
 * number for the row or worked out per pixel from the source brightness. BlendRowWeighted cuts the
 * row into pieces, fills a weight buffer for each and runs one loop per effect over it.
 * UniformBlend prepares its source bytes once, so that Apply can serve many rows. Destination and
 * source must not overlap where the kernels take __restrict pointers.
 */
#include "view/blend_rows.h"

#include <algorithm>

namespace kiv {

#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
#define KIV_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KIV_ROW_CLONES
#endif

KIV_ROW_CLONES
void BlendRowConst(std::uint8_t* __restrict d, const std::uint8_t* __restrict s,
                   std::size_t bytes, int a) {
  // The weights add up to 256, so a = 0 leaves d unchanged, while a = 255 stops just short of s: d
  // = 0 and s = 255 give 65025 >> 8 = 254.
  const std::uint16_t wa = static_cast<std::uint16_t>(a);
  const std::uint16_t wd = static_cast<std::uint16_t>(256 - a);
  for (std::size_t i = 0; i < bytes; ++i) {
    d[i] = static_cast<std::uint8_t>(
        static_cast<std::uint16_t>(d[i] * wd + s[i] * wa) >> 8);
  }
}

namespace {

KIV_ROW_CLONES
void LightenRow(std::uint8_t* __restrict d, std::size_t bytes, int a) {
  // The step is at most 255 - d, so the sum cannot wrap: d = 100 with a = 128 gains 19840 >> 8 =
  // 77 and becomes 177.
  const std::uint16_t wa = static_cast<std::uint16_t>(a);
  for (std::size_t i = 0; i < bytes; ++i) {
    d[i] = static_cast<std::uint8_t>(d[i] + (static_cast<std::uint16_t>((255 - d[i]) * wa) >> 8));
  }
}

KIV_ROW_CLONES
void DarkenRow(std::uint8_t* __restrict d, std::size_t bytes, int a) {
  // A non-zero d stays above 0 even at a = 255, where 255 loses 254 and becomes 1.
  const std::uint16_t wa = static_cast<std::uint16_t>(a);
  for (std::size_t i = 0; i < bytes; ++i) {
    d[i] = static_cast<std::uint8_t>(d[i] - (static_cast<std::uint16_t>(d[i] * wa) >> 8));
  }
}

KIV_ROW_CLONES
void AddSaturateRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict s,
                    std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    // Widened first, so that 200 + 100 is seen as 300 and held at 255 instead of wrapping to 44.
    const unsigned v = static_cast<unsigned>(d[i]) + s[i];
    d[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
  }
}

// One weight per byte, from a3: with s the source or the tint,
// Source and Tint: d + (a * (s - d) >> 8), computed as (d * (256 - a) + s * a) >> 8;
// Lighten: d + ((255 - d) * a >> 8); Darken: d - (a * d >> 8).
KIV_ROW_CLONES
void WeightedBytes(std::uint8_t* __restrict d, const std::uint8_t* __restrict s,
                   const std::uint8_t* __restrict a3, std::size_t bytes, Effect effect) {
  switch (effect) {
    case Effect::Source:
    case Effect::Tint:
      for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint16_t a = a3[i];
        d[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(d[i] * (256 - a) + s[i] * a) >> 8);
      }
      break;
    case Effect::Lighten:
      for (std::size_t i = 0; i < bytes; ++i)
        d[i] = static_cast<std::uint8_t>(d[i] + (static_cast<std::uint16_t>((255 - d[i]) * a3[i]) >> 8));
      break;
    case Effect::Darken:
      for (std::size_t i = 0; i < bytes; ++i)
        d[i] = static_cast<std::uint8_t>(d[i] - (static_cast<std::uint16_t>(d[i] * a3[i]) >> 8));
      break;
  }
}

// The weight of each pixel from its brightness L = (r + g + b) div 3, written once per
// channel.
template <WeightFrom W>
inline void PixelWeights(std::uint8_t* __restrict a3, const std::uint8_t* __restrict s, int pixels,
                         int alpha) {
  for (int i = 0; i < pixels; ++i) {
    const int l = (s[3 * i] + s[3 * i + 1] + s[3 * i + 2]) / 3;
    // White at alpha 255 weighs 254 for Light and 0 for Dark. The threefold copy lets
    // WeightedBytes run over bytes without regard to pixels.
    const int a = W == WeightFrom::Light ? (l * alpha) >> 8 : (alpha * (255 - l)) >> 8;
    a3[3 * i] = a3[3 * i + 1] = a3[3 * i + 2] = static_cast<std::uint8_t>(a);
  }
}

KIV_ROW_CLONES
void LightWeights(std::uint8_t* a3, const std::uint8_t* s, int pixels, int alpha) {
  PixelWeights<WeightFrom::Light>(a3, s, pixels, alpha);
}

KIV_ROW_CLONES
void DarkWeights(std::uint8_t* a3, const std::uint8_t* s, int pixels, int alpha) {
  PixelWeights<WeightFrom::Dark>(a3, s, pixels, alpha);
}

}  // namespace

void BlendRowWeighted(std::uint8_t* d, const std::uint8_t* s, int pixels, int alpha,
                      WeightFrom weight, Effect effect, const std::uint8_t tintBgr[3]) {
  // A piece of the row at a time: its weights, then its bytes in one vectorised pass.
  constexpr int kPiece = 128;
  std::uint8_t a3[kPiece * 3];
  std::uint8_t tint[kPiece * 3];
  // One fill serves all pieces, because each starts on a pixel boundary and none is longer than
  // the first.
  if (effect == Effect::Tint)
    for (int i = 0; i < std::min(pixels, kPiece); ++i) std::copy(tintBgr, tintBgr + 3, tint + 3 * i);
  alpha = std::clamp(alpha, 0, 255);
  for (int done = 0; done < pixels; done += kPiece) {
    const int n = std::min(kPiece, pixels - done);
    const std::size_t at = static_cast<std::size_t>(done) * 3;
    if (weight == WeightFrom::Light) {
      LightWeights(a3, s + at, n, alpha);
    } else {
      DarkWeights(a3, s + at, n, alpha);
    }
    WeightedBytes(d + at, effect == Effect::Tint ? tint : s + at, a3, static_cast<std::size_t>(n) * 3, effect);
  }
}

UniformBlend::UniformBlend(Effect effect, int a, const std::uint8_t tintBgr[3], int maxPixels)
    : effect_(effect), a_(a) {
  if (effect != Effect::Source && effect != Effect::Tint) return;
  // Apply reads this buffer from its start, so with Source and Tint it must not get more than
  // maxPixels pixels. For Tint, a = 128 and t = 200 store 100, which Apply adds.
  pattern_.resize(static_cast<std::size_t>(std::max(maxPixels, 0)) * 3);
  for (std::size_t i = 0; i < pattern_.size(); ++i) {
    const int t = tintBgr[i % 3];
    pattern_[i] = static_cast<std::uint8_t>(effect == Effect::Source ? t : (a * t) >> 8);
  }
}

void UniformBlend::Apply(std::uint8_t* d, int pixels) const {
  if (pixels <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(pixels) * 3;
  switch (effect_) {
    case Effect::Source: BlendRowConst(d, pattern_.data(), bytes, a_); break;
    case Effect::Lighten: LightenRow(d, bytes, a_); break;
    case Effect::Darken: DarkenRow(d, bytes, a_); break;
    case Effect::Tint: AddSaturateRow(d, pattern_.data(), bytes); break;
  }
}

void BlendRowNegative(std::uint8_t* d, const std::uint8_t* s, std::size_t bytes, int alpha) {
  for (std::size_t i = 0; i < bytes; ++i) {
    // Black weighs most and white nothing. The signed step pulls v towards 255 - v: s = 0 and
    // alpha = 128 give b = 127, so v = 200 moves by -18415 >> 8 = -72 to 128.
    const int b = (alpha * (255 - s[i])) >> 8;
    const int v = d[i];
    d[i] = static_cast<std::uint8_t>(v + (((255 - 2 * v) * b) >> 8));
  }
}

}  // namespace kiv
