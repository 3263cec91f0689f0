#include "platform/stretch.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kiv
