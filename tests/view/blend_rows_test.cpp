/*
 * Holds the row blend to a plain loop: both start from equal random destination rows and the same
 * source row, and the results must agree byte for byte.
 */
#include "view/blend_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace kiv {
namespace {

// Pixel by pixel, as the blend is defined.
void Reference(std::uint8_t* d, const std::uint8_t* s, int pixels, int alpha, WeightFrom w,
               Effect e, const std::uint8_t* tint) {
  for (int i = 0; i < pixels; ++i, d += 3, s += 3) {
    const int l = (s[0] + s[1] + s[2]) / 3;
    // Shifting by 8 divides by 256, so the weight never reaches full: brightness 255 with alpha
    // 255 gives 65025 >> 8 = 254.
    const int a = w == WeightFrom::Light ? (l * alpha) >> 8 : (alpha * (255 - l)) >> 8;
    for (int c = 0; c < 3; ++c) {
      int v = d[c];
      // The difference can be negative, and the shift then rounds down where a division would
      // round towards zero: weight 1 and difference -1 give -1, not 0.
      if (e == Effect::Source) v += (a * (s[c] - v)) >> 8;
      if (e == Effect::Lighten) v += ((255 - v) * a) >> 8;
      if (e == Effect::Darken) v -= (a * v) >> 8;
      if (e == Effect::Tint) v += ((tint[c] - v) * a) >> 8;
      d[c] = static_cast<std::uint8_t>(v);
    }
  }
}

// Every weight and effect, rows shorter and longer than the pieces the blend works in.
TEST(BlendRowWeighted, MatchesThePixelByPixelBlend) {
  std::mt19937 random(3);
  const std::uint8_t tint[3] = {20, 140, 250};
  for (WeightFrom w : {WeightFrom::Light, WeightFrom::Dark})
    for (Effect e : {Effect::Source, Effect::Lighten, Effect::Darken, Effect::Tint})
      for (int pixels : {0, 1, 5, 127, 128, 129, 300})
        for (int alpha : {0, 1, 128, 254, 255}) {
          // One spare pixel follows the row. As whole vectors are compared, a write past the end
          // shows up too.
          std::vector<std::uint8_t> d(static_cast<std::size_t>(pixels) * 3 + 3), s(d.size());
          for (auto& v : d) v = static_cast<std::uint8_t>(random());
          for (auto& v : s) v = static_cast<std::uint8_t>(random());
          std::vector<std::uint8_t> want = d;
          Reference(want.data(), s.data(), pixels, alpha, w, e, tint);
          BlendRowWeighted(d.data(), s.data(), pixels, alpha, w, e, tint);
          ASSERT_EQ(d, want) << static_cast<int>(w) << " " << static_cast<int>(e) << " " << pixels << " " << alpha;
        }
}

}  // namespace
}  // namespace kiv
