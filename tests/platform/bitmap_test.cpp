#include "platform/bitmap.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(Bitmap, PixelsOutsideAreBlackAndWritesIgnored) {
  Bitmap b(3, 2, RGBColor(1, 2, 3));
  EXPECT_EQ(b.Pixel(2, 1), RGBColor(1, 2, 3));
  EXPECT_EQ(b.Pixel(3, 0), kBlack);
  EXPECT_EQ(b.Pixel(-1, 0), kBlack);
  b.SetPixel(5, 5, kWhite);  // nothing happens
  b.SetPixel(1, 0, RGBColor(10, 20, 30));
  const std::uint8_t* p = b.Row(0) + 3;
  EXPECT_EQ(p[0], 30);  // stored as B, G, R
  EXPECT_EQ(p[1], 20);
  EXPECT_EQ(p[2], 10);
}

TEST(Bitmap, FillRectClipsAndExcludesRightBottom) {
  Bitmap b(4, 4, kWhite);
  b.FillRect({-5, 1, 2, 3}, kBlack);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      bool inside = x < 2 && y >= 1 && y < 3;
      EXPECT_EQ(b.Pixel(x, y), inside ? kBlack : kWhite) << x << "," << y;
    }
  }
}

TEST(Bitmap, CopyFromClipsOnBothSides) {
  Bitmap src(4, 4, kBlack);
  src.SetPixel(3, 3, RGBColor(255, 0, 0));
  Bitmap dst(3, 3, kWhite);
  dst.CopyFrom(src, {2, 2, 6, 6}, -1, 1);  // source part sticks out; destination too
  // Source (3, 2) lands on (0, 1), source (3, 3) on (0, 2); source column 4 does not exist.
  EXPECT_EQ(dst.Pixel(0, 1), kBlack);
  EXPECT_EQ(dst.Pixel(0, 2), RGBColor(255, 0, 0));
  EXPECT_EQ(dst.Pixel(1, 1), kWhite);
  EXPECT_EQ(dst.Pixel(0, 0), kWhite);
}

TEST(Bitmap, OverlappingCopyWithinOneBitmap) {
  Bitmap b(1, 5, kWhite);
  for (int y = 0; y < 5; ++y) b.SetPixel(0, y, RGBColor(y, 0, 0));
  b.CopyFrom(b, {0, 0, 1, 3}, 0, 2);  // rows 0..2 move down by 2
  for (int y = 2; y < 5; ++y) EXPECT_EQ(b.Pixel(0, y), RGBColor(y - 2, 0, 0));
  b.CopyFrom(b, {0, 2, 1, 5}, 0, 0);  // and back up
  for (int y = 0; y < 3; ++y) EXPECT_EQ(b.Pixel(0, y), RGBColor(y, 0, 0));
}

TEST(Bitmap, StretchDoublesEachPixel) {
  Bitmap src(2, 1, kWhite);
  src.SetPixel(0, 0, kBlack);
  Bitmap dst(4, 2, RGBColor(9, 9, 9));
  dst.StretchFrom(src, src.Bounds(), dst.Bounds());
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(dst.Pixel(0, y), kBlack);
    EXPECT_EQ(dst.Pixel(1, y), kBlack);
    EXPECT_EQ(dst.Pixel(2, y), kWhite);
    EXPECT_EQ(dst.Pixel(3, y), kWhite);
  }
}

TEST(Bitmap, NegativeSizeGivesEmptyBitmap) {
  Bitmap b(-3, 5);
  EXPECT_TRUE(b.Empty());
  EXPECT_EQ(b.Width(), 0);
  b.FillRect({0, 0, 10, 10}, kBlack);  // harmless
}

// Screen-sized bitmaps live in blocks of their own: copied, moved, grown past and shrunk
// below the block size, they keep their pixels and give every block back alike (the
// sanitizer build checks the pairing).
TEST(Bitmap, ScreenSizedBlocksCopyGrowAndShrink) {
  Bitmap page(800, 600, kWhite);
  page.SetPixel(799, 599, RGBColor(255, 0, 0));
  Bitmap copy = page;
  EXPECT_TRUE(copy == page);
  Bitmap moved = std::move(copy);
  EXPECT_EQ(moved.Pixel(799, 599), RGBColor(255, 0, 0));
  moved.Allocate(1280, 1024);  // a larger block
  moved.Fill(kBlack);
  moved.Allocate(100, 50);     // kept, now below the large size
  EXPECT_EQ(moved.Pixel(99, 49), kBlack);
  copy = moved;                // a small copy of it
  EXPECT_TRUE(copy == moved);
  page = Bitmap();
  EXPECT_TRUE(page.Empty());
}

}  // namespace
}  // namespace kiv
