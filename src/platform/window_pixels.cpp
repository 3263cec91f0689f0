/*
 * Converts rows of three-byte pixels, stored blue, green, red, into four-byte pixels whose channel
 * order and constant fourth byte come from the layout. CopyToFourBytePixels picks one path for the
 * whole image: a vector loop where the processor has SSSE3, otherwise a plain one. The vector path
 * hands the end of each row to the plain one, so both must write the same bytes. Strides count
 * bytes and are separate from width.
 */
#include "platform/window_pixels.h"

#include <array>

#include "platform/cpu_features.h"

namespace kiv {

namespace {

void CopyRowPlain(const std::uint8_t* src, std::uint8_t* dst, int width, const FourBytePixel& layout) {
  const int fourth = layout.FourthPosition();
  for (int x = 0; x < width; ++x, src += 3, dst += 4) {
    dst[layout.blue] = src[0];
    dst[layout.green] = src[1];
    dst[layout.red] = src[2];
    dst[fourth] = layout.fourth;
  }
}

#ifdef KIV_X86_SSSE3

// Sixteen pixels at a time: 48 source bytes make four registers of four pixels each (12 of
// their 16 bytes), which one byte shuffle spreads to four-byte pixels.
__attribute__((target("ssse3"))) void CopyRowsSsse3(const std::uint8_t* src, std::ptrdiff_t srcStride,
                                                    std::uint8_t* dst, std::ptrdiff_t dstStride, int width,
                                                    int height, const FourBytePixel& layout) {
  // spread[i] names the source byte for output byte i. With blue, green and red at 0, 1 and 2 it
  // starts 0, 1, 2, 0x80, 3, 4, 5, 0x80.
  alignas(16) std::array<std::uint8_t, 16> spread{};
  alignas(16) std::array<std::uint8_t, 16> fill{};
  const int fourth = layout.FourthPosition();
  for (int p = 0; p < 4; ++p) {
    spread[static_cast<std::size_t>(4 * p + layout.blue)] = static_cast<std::uint8_t>(3 * p);
    spread[static_cast<std::size_t>(4 * p + layout.green)] = static_cast<std::uint8_t>(3 * p + 1);
    spread[static_cast<std::size_t>(4 * p + layout.red)] = static_cast<std::uint8_t>(3 * p + 2);
    spread[static_cast<std::size_t>(4 * p + fourth)] = 0x80;  // a zero byte
    // The shuffle leaves this byte zero, so a plain OR can put the constant in.
    fill[static_cast<std::size_t>(4 * p + fourth)] = layout.fourth;
  }
  const __m128i mask = _mm_load_si128(reinterpret_cast<const __m128i*>(spread.data()));
  const __m128i fourthBytes = _mm_load_si128(reinterpret_cast<const __m128i*>(fill.data()));
  const int blocks = width / 16;
  for (int y = 0; y < height; ++y, src += srcStride, dst += dstStride) {
    const std::uint8_t* s = src;
    std::uint8_t* d = dst;
    for (int i = 0; i < blocks; ++i, s += 48, d += 64) {
      // The three loads read exactly the 48 bytes of the block, so nothing past the row is
      // touched.
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32));
      const __m128i p0 = a;                           // source bytes 0..11
      // Joins the last 4 bytes of a to the start of b, so the next pixel begins at byte 0, where
      // the mask expects it.
      const __m128i p1 = _mm_alignr_epi8(b, a, 12);   // 12..23
      const __m128i p2 = _mm_alignr_epi8(c, b, 8);    // 24..35
      const __m128i p3 = _mm_srli_si128(c, 4);        // 36..47
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_shuffle_epi8(p0, mask), fourthBytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm_or_si128(_mm_shuffle_epi8(p1, mask), fourthBytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), _mm_or_si128(_mm_shuffle_epi8(p2, mask), fourthBytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 48), _mm_or_si128(_mm_shuffle_epi8(p3, mask), fourthBytes));
    }
    // s and d already stand past the blocks: width 35 leaves 3 pixels here, and a width below 16
    // the whole row.
    CopyRowPlain(s, d, width - 16 * blocks, layout);
  }
}

#endif

}  // namespace

void CopyToFourBytePixels(const std::uint8_t* src, std::ptrdiff_t srcStride, std::uint8_t* dst,
                          std::ptrdiff_t dstStride, int width, int height, const FourBytePixel& layout) {
  if (width <= 0 || height <= 0) return;
#ifdef KIV_X86_SSSE3
  // The vector function is compiled for SSSE3 instructions, which a processor without them cannot
  // run, so this test must come first.
  if (CpuHasSsse3()) {
    CopyRowsSsse3(src, srcStride, dst, dstStride, width, height, layout);
    return;
  }
#endif
  for (int y = 0; y < height; ++y, src += srcStride, dst += dstStride) CopyRowPlain(src, dst, width, layout);
}

}  // namespace kiv
