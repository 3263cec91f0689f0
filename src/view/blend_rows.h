// Row kernels of the blending bitmap: plain loops over raw channel bytes, written so the
// compiler vectorises them, with an AVX2 clone picked at run time where the CPU has it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kiv {

// d = d + (a * (s - d) >> 8) for every byte, a in 0..255. Computed as
// (d * (256 - a) + s * a) >> 8, which is the same value and fits 16 bits.
void BlendRowConst(std::uint8_t* d, const std::uint8_t* s, std::size_t bytes, int a);

// Per-pixel weight from the source brightness L = (r + g + b) div 3:
// a = L * alpha >> 8 (bright source opaque) or alpha * (255 - L) >> 8 (dark source opaque);
// alpha is taken in 0..255.
enum class WeightFrom { Light, Dark };
// How the weight acts on a destination channel d.
enum class Effect {
  Source,   // d += a * (s - d) >> 8
  Lighten,  // d += (255 - d) * a >> 8
  Darken,   // d -= a * d >> 8
  Tint,     // d += (t - d) * a >> 8
};
void BlendRowWeighted(std::uint8_t* d, const std::uint8_t* s, int pixels, int alpha,
                      WeightFrom weight, Effect effect, const std::uint8_t tintBgr[3]);

// One weight a (0..255) for every pixel of a row, with the effects above and the tint as
// the source: the inside of round boxes, where every pixel is fully covered.
class UniformBlend {
 public:
  UniformBlend(Effect effect, int a, const std::uint8_t tintBgr[3], int maxPixels);
  void Apply(std::uint8_t* d, int pixels) const;

 private:
  Effect effect_;
  int a_;
  // Source: the tint; Tint: what the weight adds to each channel; repeated per pixel.
  std::vector<std::uint8_t> pattern_;
};

// d += (255 - 2d) * (alpha * (255 - s) >> 8) >> 8 for every byte.
void BlendRowNegative(std::uint8_t* d, const std::uint8_t* s, std::size_t bytes, int alpha);

}  // namespace kiv
