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
  const std::uint16_t wa = static_cast<std::uint16_t>(a);
  for (std::size_t i = 0; i < bytes; ++i) {
    d[i] = static_cast<std::uint8_t>(d[i] + (static_cast<std::uint16_t>((255 - d[i]) * wa) >> 8));
  }
}

KIV_ROW_CLONES
void DarkenRow(std::uint8_t* __restrict d, std::size_t bytes, int a) {
  const std::uint16_t wa = static_cast<std::uint16_t>(a);
  for (std::size_t i = 0; i < bytes; ++i) {
    d[i] = static_cast<std::uint8_t>(d[i] - (static_cast<std::uint16_t>(d[i] * wa) >> 8));
  }
}

KIV_ROW_CLONES
void AddSaturateRow(std::uint8_t* __restrict d, const std::uint8_t* __restrict s,
                    std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) {
    const unsigned v = static_cast<unsigned>(d[i]) + s[i];
    d[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
  }
}

inline int Brightness(const std::uint8_t* p) { return (p[0] + p[1] + p[2]) / 3; }

template <WeightFrom W, Effect E>
void WeightedLoop(std::uint8_t* d, const std::uint8_t* s, int pixels, int alpha,
                  const std::uint8_t* tint) {
  for (int i = 0; i < pixels; ++i, d += 3, s += 3) {
    const int l = Brightness(s);
    const int a = W == WeightFrom::Light ? (l * alpha) >> 8 : (alpha * (255 - l)) >> 8;
    for (int c = 0; c < 3; ++c) {
      int v = d[c];
      if constexpr (E == Effect::Source) v += (a * (s[c] - v)) >> 8;
      if constexpr (E == Effect::Lighten) v += ((255 - v) * a) >> 8;
      if constexpr (E == Effect::Darken) v -= (a * v) >> 8;
      if constexpr (E == Effect::Tint) v += ((tint[c] - v) * a) >> 8;
      d[c] = static_cast<std::uint8_t>(v);
    }
  }
}

template <WeightFrom W>
void WeightedByEffect(std::uint8_t* d, const std::uint8_t* s, int pixels, int alpha,
                      Effect effect, const std::uint8_t* tint) {
  switch (effect) {
    case Effect::Source: WeightedLoop<W, Effect::Source>(d, s, pixels, alpha, tint); break;
    case Effect::Lighten: WeightedLoop<W, Effect::Lighten>(d, s, pixels, alpha, tint); break;
    case Effect::Darken: WeightedLoop<W, Effect::Darken>(d, s, pixels, alpha, tint); break;
    case Effect::Tint: WeightedLoop<W, Effect::Tint>(d, s, pixels, alpha, tint); break;
  }
}

}  // namespace

void BlendRowWeighted(std::uint8_t* d, const std::uint8_t* s, int pixels, int alpha,
                      WeightFrom weight, Effect effect, const std::uint8_t tintBgr[3]) {
  if (weight == WeightFrom::Light) {
    WeightedByEffect<WeightFrom::Light>(d, s, pixels, alpha, effect, tintBgr);
  } else {
    WeightedByEffect<WeightFrom::Dark>(d, s, pixels, alpha, effect, tintBgr);
  }
}

UniformBlend::UniformBlend(Effect effect, int a, const std::uint8_t tintBgr[3], int maxPixels)
    : effect_(effect), a_(a) {
  if (effect != Effect::Source && effect != Effect::Tint) return;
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
    const int b = (alpha * (255 - s[i])) >> 8;
    const int v = d[i];
    d[i] = static_cast<std::uint8_t>(v + (((255 - 2 * v) * b) >> 8));
  }
}

}  // namespace kiv
