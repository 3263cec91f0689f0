// The program's 24-bit pixels (B, G, R bytes) as window pixels of four bytes with eight bits
// a channel: the formats nearly every screen's window surface has.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kiv {

// Where blue, green and red go in a four-byte pixel (byte positions 0..3 in memory), and
// the value of the fourth byte: 0xFF where it is alpha, 0 where it is only padding.
struct FourBytePixel {
  int blue = 0;
  int green = 1;
  int red = 2;
  std::uint8_t fourth = 0;

  int FourthPosition() const { return 6 - blue - green - red; }
};

// Converts `height` rows of `width` pixels.
void CopyToFourBytePixels(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                          std::ptrdiff_t dstStride, int width, int height, const FourBytePixel& layout);

}  // namespace kiv
