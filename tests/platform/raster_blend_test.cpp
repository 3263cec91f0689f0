/*
 * Compares raster::BlendCoverageRow with a plain per-byte formula, first over all combinations of
 * values, then over many row lengths. Both tests use Expected as the reference, so any faster way
 * of blending must give exactly the same bytes.
 */
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace kiv {
namespace {

// Adding 127 rounds to the nearest value: d 0, c 255, a 128 gives 32767 / 255 = 128. Coverage 0
// returns d and 255 returns c.
std::uint8_t Expected(int d, int c, int a) { return static_cast<std::uint8_t>((d * (255 - a) + c * a + 127) / 255); }

// Every destination, colour and coverage value: one long row per coverage.
TEST(BlendCoverageRow, EveryValueMatchesTheRoundedBlend) {
  // 65536 positions hold each pair once: at 0x1234 the colour is 0x12 and the destination 0x34.
  std::vector<std::uint8_t> colour(65536), cover(65536), d(65536);
  for (int i = 0; i < 65536; ++i) colour[i] = static_cast<std::uint8_t>(i >> 8);
  for (int a = 0; a < 256; ++a) {
    // Refilled every time, because blending overwrites it.
    for (int i = 0; i < 65536; ++i) d[i] = static_cast<std::uint8_t>(i);
    std::fill(cover.begin(), cover.end(), static_cast<std::uint8_t>(a));
    raster::BlendCoverageRow(d.data(), colour.data(), cover.data(), d.size());
    for (int i = 0; i < 65536; ++i)
      if (d[i] != Expected(i & 255, i >> 8, a)) FAIL() << "d " << (i & 255) << " c " << (i >> 8) << " a " << a;
  }
}

// Rows of every length up to a wide glyph's: each byte blended once, none past the end.
TEST(BlendCoverageRow, EveryLengthBlendsItsBytesOnly) {
  std::mt19937 random(7);
  for (std::size_t bytes = 0; bytes <= 200; ++bytes) {
    // The 16 extra bytes must stay unchanged, which exposes writes past the end.
    std::vector<std::uint8_t> d(bytes + 16), colour(bytes), cover(bytes);
    for (auto& v : d) v = static_cast<std::uint8_t>(random());
    for (auto& v : colour) v = static_cast<std::uint8_t>(random());
    for (auto& v : cover) v = static_cast<std::uint8_t>(random() % 3 == 0 ? 0 : random());
    std::vector<std::uint8_t> want = d;
    for (std::size_t i = 0; i < bytes; ++i) want[i] = Expected(d[i], colour[i], cover[i]);
    raster::BlendCoverageRow(d.data(), colour.data(), cover.data(), bytes);
    ASSERT_EQ(d, want) << bytes << " bytes";
  }
}

}  // namespace
}  // namespace kiv
