#include "platform/stretch.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/stretch_internal.h"

namespace kiv {
namespace {

TEST(StretchFiltered, EnlargingKeepsEdgesSharp) {
  // A black vertical line on white, enlarged 1.8 times: pure black core, one blended seam at
  // most on each side.
  Bitmap src(800, 600, kWhite);
  src.FillRect(MakeRect(100, 0, 1, 600), kBlack);
  Bitmap dst(1440, 1080, RGBColor(1, 2, 3));
  StretchFiltered(src, src.Bounds(), dst, dst.Bounds(), dst.Bounds());
  int black = 0, blended = 0;
  for (int x = 160, end = 200; x < end; ++x) {
    const TColor c = dst.Pixel(x, 500);
    if (c == kBlack) ++black;
    else if (c != kWhite) ++blended;
  }
  EXPECT_GE(black, 1);
  EXPECT_LE(blended, 2);
  EXPECT_EQ(black + blended, 2);  // 1.8 pixels of ink: never more than two touched
  EXPECT_EQ(dst.Pixel(1000, 300), kWhite);  // uniform areas stay exact
}

TEST(StretchFiltered, ShrinkingAveragesThinLines) {
  Bitmap src(800, 600, kWhite);
  src.FillRect(MakeRect(0, 301, 800, 1), kBlack);
  Bitmap dst(400, 300);
  StretchFiltered(src, src.Bounds(), dst, dst.Bounds(), dst.Bounds());
  EXPECT_NEAR(RedOf(dst.Pixel(200, 150)), 128, 1);
}

// Pieces drawn through clip rectangles give the same pixels as one whole stretch, and
// nothing outside the clip, the destination or the bitmap is touched.
TEST(StretchFiltered, ClippedPiecesMatchTheWhole) {
  Bitmap src(100, 60, kWhite);
  for (int i = 0; i < 60; i += 3) src.FillRect(MakeRect(i, i / 2, 7, 3), RGBColor(i * 4, 40, 200));
  const Rect dstRect = MakeRect(-5, 10, 180, 108);
  Bitmap whole(170, 120, kBlack), parts(170, 120, kBlack);
  StretchFiltered(src, MakeRect(10, 0, 90, 60), whole, dstRect, whole.Bounds());
  for (Rect clip : {MakeRect(0, 0, 61, 50), MakeRect(61, 0, 200, 50), MakeRect(0, 50, 200, 200)})
    StretchFiltered(src, MakeRect(10, 0, 90, 60), parts, dstRect, clip);
  EXPECT_TRUE(whole == parts);
  EXPECT_EQ(whole.Pixel(50, 9), kBlack);
  Bitmap clipped(170, 120, kBlack);
  StretchFiltered(src, src.Bounds(), clipped, dstRect, Rect{20, 20, 30, 30});
  EXPECT_EQ(clipped.Pixel(19, 25), kBlack);
  EXPECT_EQ(clipped.Pixel(30, 25), kBlack);
  EXPECT_NE(clipped.Pixel(25, 25), kBlack);
}

TEST(StretchFiltered, SourceOutsideTheBitmapTakesTheEdge) {
  Bitmap src(4, 4, kWhite);
  src.FillRect(MakeRect(3, 0, 1, 4), kBlack);
  Bitmap dst(8, 4, RGBColor(9, 9, 9));
  StretchFiltered(src, MakeRect(2, 0, 6, 4), dst, dst.Bounds(), dst.Bounds());
  EXPECT_EQ(dst.Pixel(7, 0), kBlack);
  EXPECT_EQ(dst.Pixel(0, 0), kWhite);
}

// The vectorised enlarging path gives the general path's pixels to the bit, and writes
// nothing the general path leaves alone.
struct TwoTapCase {
  int srcWidth, srcHeight;
  Rect srcRect, dstRect, clip;
  int dstWidth, dstHeight;
};

Bitmap Noise(int w, int h, std::mt19937& rng) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < b.Stride(); ++i) b.Row(y)[i] = static_cast<std::uint8_t>(rng());
  // Some flat and extreme areas: rounding at 0 and 255 and exact whole weights.
  b.FillRect(MakeRect(0, 0, w / 3, h / 2), kWhite);
  b.FillRect(MakeRect(w / 2, h / 2, w / 4 + 1, h / 3 + 1), kBlack);
  return b;
}

// True when the fast path took the case.
bool SamePixelsBothWays(const TwoTapCase& c, std::mt19937& rng) {
  const Bitmap src = Noise(c.srcWidth, c.srcHeight, rng);
  const Bitmap before = Noise(c.dstWidth, c.dstHeight, rng);
  Bitmap general = before, fast = before;
  stretch_internal::StretchAnyTaps(src, c.srcRect, general, c.dstRect, c.clip);
  if (!stretch_internal::StretchTwoTaps(src, c.srcRect, fast, c.dstRect, c.clip)) {
    EXPECT_TRUE(fast == before) << "refused, yet written";
    return false;
  }
  EXPECT_TRUE(fast == general);
  if (!(fast == general)) {
    for (int y = 0; y < c.dstHeight; ++y)
      for (int x = 0; x < c.dstWidth; ++x)
        if (fast.Pixel(x, y) != general.Pixel(x, y)) {
          ADD_FAILURE() << "first difference at " << x << "," << y;
          return true;
        }
  }
  return true;
}

TEST(StretchFiltered, EnlargingFastPathMatchesTheGeneralOne) {
  std::mt19937 rng(626);
  const TwoTapCase table[] = {
      // The page on a 1280 x 1024 screen, whole and a hover's rectangle.
      {800, 600, MakeRect(0, 0, 800, 600), MakeRect(0, 0, 1280, 960), MakeRect(0, 0, 1280, 960), 1280, 960},
      {800, 600, MakeRect(0, 0, 800, 600), MakeRect(0, 0, 1280, 960), MakeRect(161, 321, 419, 359), 1280, 960},
      // 1366 x 768 and 1920 x 1080, exact doubling, one axis only.
      {800, 600, MakeRect(0, 0, 800, 600), MakeRect(0, 0, 1024, 768), MakeRect(0, 0, 1024, 768), 1024, 768},
      {800, 600, MakeRect(0, 0, 800, 600), MakeRect(0, 0, 1440, 1080), MakeRect(0, 0, 1440, 1080), 1440, 1080},
      {40, 30, MakeRect(0, 0, 40, 30), MakeRect(0, 0, 80, 60), MakeRect(0, 0, 80, 60), 80, 60},
      {40, 30, MakeRect(0, 0, 40, 30), MakeRect(0, 0, 40, 77), MakeRect(0, 0, 40, 77), 40, 77},
      // Tiny sources and rows shorter than a block; a source sticking out of the bitmap.
      {1, 1, MakeRect(0, 0, 1, 1), MakeRect(0, 0, 7, 5), MakeRect(0, 0, 7, 5), 7, 5},
      {3, 2, MakeRect(0, 0, 3, 2), MakeRect(0, 0, 5, 3), MakeRect(0, 0, 5, 3), 5, 3},
      {4, 4, MakeRect(2, -1, 6, 5), MakeRect(0, 0, 9, 13), MakeRect(0, 0, 9, 13), 9, 13},
      // A destination partly outside the bitmap and clipped on all sides.
      {100, 60, MakeRect(10, 0, 90, 60), MakeRect(-5, 10, 180, 108), MakeRect(3, 0, 150, 100), 170, 120},
  };
  for (const TwoTapCase& c : table) {
    SCOPED_TRACE(testing::Message() << c.srcWidth << "x" << c.srcHeight << " -> " << c.dstRect.Width() << "x"
                                    << c.dstRect.Height());
    EXPECT_TRUE(SamePixelsBothWays(c, rng));
  }
  // Random sizes, scales from shrinking to four times, and clips.
  int taken = 0;
  const int sweep = 300;
  for (int i = 0; i < sweep; ++i) {
    auto in = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    TwoTapCase c{};
    c.srcWidth = in(1, 120);
    c.srcHeight = in(1, 50);
    const int sx = in(-2, c.srcWidth - 1), sy = in(-2, c.srcHeight - 1);
    c.srcRect = MakeRect(sx, sy, in(1, c.srcWidth + 2 - sx), in(1, c.srcHeight + 2 - sy));
    c.dstWidth = in(1, 400);
    c.dstHeight = in(1, 120);
    c.dstRect = MakeRect(in(-10, c.dstWidth / 2), in(-10, c.dstHeight / 2), c.srcRect.Width() * in(60, 400) / 100 + 1,
                         c.srcRect.Height() * in(60, 400) / 100 + 1);
    c.clip = in(0, 2) == 0 ? MakeRect(0, 0, c.dstWidth, c.dstHeight)
                           : MakeRect(in(-5, c.dstWidth), in(-5, c.dstHeight), in(0, c.dstWidth), in(0, c.dstHeight));
    SCOPED_TRACE(testing::Message() << "sweep case " << i);
    if (SamePixelsBothWays(c, rng)) ++taken;
    if (HasFailure()) break;
  }
  // Most of the sweep enlarges: the fast path must have been taken for it.
  EXPECT_GT(taken, sweep / 2);
}

}  // namespace
}  // namespace kiv
