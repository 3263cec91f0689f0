/*
 * Checks the copy of three-byte blue, green, red pixels into the four-byte layouts of window
 * surfaces. LayoutOf turns an SDL format number into the FourBytePixel that CopyToFourBytePixels
 * takes, and both copy tests run over the same list of formats. One compares the result with a
 * byte-by-byte model and guards the bytes around the rows, the other compares it with
 * SDL_ConvertPixels. The last test pins down formats that yield no such layout.
 */
#include "platform/window_pixels.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl_internal.h"

namespace kiv {
namespace {

// The four-byte formats window surfaces come in.
constexpr Uint32 kFourByteFormats[] = {
    SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_XBGR8888, SDL_PIXELFORMAT_RGBX8888, SDL_PIXELFORMAT_BGRX8888,
    SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGRA8888,
};

FourBytePixel LayoutOf(Uint32 format) {
  SDL_PixelFormat* f = SDL_AllocFormat(format);
  EXPECT_NE(f, nullptr);
  std::optional<FourBytePixel> layout = f ? platform_internal::FourBytePixelOf(*f) : std::nullopt;
  SDL_FreeFormat(f);
  EXPECT_TRUE(layout.has_value()) << SDL_GetPixelFormatName(format);
  // A missing layout has already been recorded as a failure; the default one merely lets the
  // caller carry on.
  return layout.value_or(FourBytePixel{});
}

// Every row length from none to several blocks, at every start within a block, and rows
// with padding between them on both sides: each pixel as a plain per-pixel copy makes it,
// nothing written past a row's end.
TEST(WindowPixels, EveryRowLengthMatchesAPerPixelCopy) {
  std::mt19937 rng(626);
  for (Uint32 format : kFourByteFormats) {
    const FourBytePixel layout = LayoutOf(format);
    for (int width = 0; width <= 64; ++width) {
      for (int skip : {0, 1, 5}) {
        const int rows = 3;
        // The extra 2 bytes keep later source rows off a multiple of three, and the extra 8 give
        // two spare pixels after each target row. With width 1 and skip 1 the strides are 8 and
        // 16, and x below runs from -1 to 2: one guard pixel, the copied one, two guard pixels.
        const std::ptrdiff_t srcStride = 3 * (width + skip) + 2;
        const std::ptrdiff_t dstStride = 4 * (width + skip) + 8;
        std::vector<std::uint8_t> src(static_cast<std::size_t>(srcStride * rows));
        for (auto& b : src) b = static_cast<std::uint8_t>(rng());
        std::vector<std::uint8_t> dst(static_cast<std::size_t>(dstStride * rows), 0xAA);
        CopyToFourBytePixels(src.data() + 3 * skip, srcStride, dst.data() + 4 * skip, dstStride, width, rows,
                             layout);
        for (int y = 0; y < rows; ++y) {
          for (int x = -skip; x < (dstStride / 4) - skip; ++x) {
            const std::uint8_t* s = src.data() + y * srcStride + 3 * (x + skip);
            const std::uint8_t* d = dst.data() + y * dstStride + 4 * (x + skip);
            // 0xAA is the fill of the target, so a pixel outside the row must still hold it in all
            // four bytes.
            std::uint8_t want[4] = {0xAA, 0xAA, 0xAA, 0xAA};
            if (x >= 0 && x < width) {
              want[layout.blue] = s[0];
              want[layout.green] = s[1];
              want[layout.red] = s[2];
              want[layout.FourthPosition()] = layout.fourth;
            }
            ASSERT_EQ(std::vector<std::uint8_t>(d, d + 4), std::vector<std::uint8_t>(want, want + 4))
                << SDL_GetPixelFormatName(format) << " width " << width << " skip " << skip << " x " << x
                << " row " << y;
          }
        }
      }
    }
  }
}

// The window gets what SDL's own conversion gives: a zeroed window (as the window's memory
// starts) shows the same bytes either way.
TEST(WindowPixels, SameBytesAsSdlConversion) {
  std::mt19937 rng(17);
  const int width = 37, height = 5;
  std::vector<std::uint8_t> src(static_cast<std::size_t>(width * height * 3));
  for (auto& b : src) b = static_cast<std::uint8_t>(rng());
  for (Uint32 format : kFourByteFormats) {
    std::vector<std::uint8_t> ours(static_cast<std::size_t>(width * height * 4), 0);
    std::vector<std::uint8_t> sdl(ours.size(), 0);
    CopyToFourBytePixels(src.data(), width * 3, ours.data(), width * 4, width, height, LayoutOf(format));
    // BGR24 means blue comes first in memory, the same source order that the test above reads from
    // s[0] to s[2].
    ASSERT_EQ(SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_BGR24, src.data(), width * 3, format, sdl.data(),
                                width * 4),
              0);
    EXPECT_EQ(ours, sdl) << SDL_GetPixelFormatName(format);
  }
}

// ARGB2101010 is the telling case: it also takes four bytes a pixel, but its ten-bit channels do
// not fall on whole bytes. The others use one, two or three bytes.
TEST(WindowPixels, OtherFormatsAreLeftToSdl) {
  for (Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_ARGB2101010,
                        SDL_PIXELFORMAT_RGB444, SDL_PIXELFORMAT_INDEX8}) {
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(platform_internal::FourBytePixelOf(*f).has_value()) << SDL_GetPixelFormatName(format);
    SDL_FreeFormat(f);
  }
}

}  // namespace
}  // namespace kiv
