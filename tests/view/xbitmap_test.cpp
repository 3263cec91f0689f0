/*
 * Checks the pixel arithmetic of TXBitmap's blends and smooth shapes against rules written out
 * separately in plain integer code. ReferenceBlend models BlendBitmap, while PictureChannel and
 * RoundRectChannel model single channels of BlendPicture and BlendRoundRect, with coverage counts
 * from 0 to 16 taken from a CoverageMask. A typical test sets alpha, tint or brush first, keeps a
 * plain Bitmap copy of the destination, blends, and compares pixels or the whole bitmap. Random
 * pictures come from fixed seeds, so a failure repeats. The expected numbers depend on the exact
 * rounding of each shift, so reordering a formula can break them.
 */
#include "view/xbitmap.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/canvas.h"
#include "view/coverage_mask.h"

namespace kiv {
namespace {

// Channel bytes of a pixel, in the bitmap's order blue, green, red.
struct Bgr {
  // Ints rather than bytes: the models return int, which would be a narrowing error in a braced
  // byte pixel, and a byte would print as a character.
  int b, g, r;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};
// GoogleTest finds this through the argument's namespace and uses it to print both pixels when a
// comparison fails.
std::ostream& operator<<(std::ostream& os, const Bgr& p) {
  return os << "(b" << p.b << " g" << p.g << " r" << p.r << ")";
}
// There is no range check, so the caller keeps x and y inside the bitmap.
Bgr At(const Bitmap& bmp, int x, int y) {
  const std::uint8_t* p = bmp.Row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}
Bgr Grey(int v) { return {v, v, v}; }

// Runs over the whole stride, so any padding behind the last pixel is random too, while
// ReferenceBlend writes pixel bytes only.
void FillRandom(Bitmap& bmp, std::mt19937& rng) {
  std::uniform_int_distribution<int> byte(0, 255);
  for (int y = 0; y < bmp.Height(); ++y) {
    for (int i = 0; i < bmp.Stride(); ++i) bmp.Row(y)[i] = static_cast<std::uint8_t>(byte(rng));
  }
}

// Black-on-white source: the left half black, the right half white.
Bitmap BlackOnWhite(int w, int h) {
  // An odd width gives the middle column to the white half, because w / 2 rounds down.
  Bitmap src(w, h, kWhite);
  src.FillRect({0, 0, w / 2, h}, kBlack);
  return src;
}

// The blend rule written out pixel by pixel, as plainly as possible.
void ReferenceBlend(Bitmap& dst, int alpha, const int tint[3], int x, int y, int mode,
                    const Bitmap& src) {
  // Full alpha has to be a copy here, since the formula falls short of it: from 0 towards 255 it
  // gives 255 * 255 >> 8 = 254.
  if (alpha == 255 && mode == 0) {
    dst.CopyFrom(src, src.Bounds(), x, y);
    return;
  }
  if (alpha == 0 && mode == 0) return;
  for (int r = 0; r < src.Height(); ++r) {
    for (int k = 0; k < src.Width(); ++k) {
      const int dx = x + k, dy = y + r;
      // Clipping is decided for each target pixel, so offsets may be negative or lie wholly
      // outside the destination.
      if (dx < 0 || dy < 0 || dx >= dst.Width() || dy >= dst.Height()) continue;
      const std::uint8_t* s = src.Row(r) + 3 * k;
      std::uint8_t* d = dst.Row(dy) + 3 * dx;
      // The brightness is the plain mean of the three channels. It splits alpha into a weight for
      // light sources and one for dark sources; either is at most 255 * 255 >> 8 = 254.
      const int l = (s[0] + s[1] + s[2]) / 3;
      const int light = l * alpha >> 8;
      const int dark = alpha * (255 - l) >> 8;
      for (int c = 0; c < 3; ++c) {
        int v = d[c];
        // The products are shifted as signed numbers, and a right shift rounds towards minus
        // infinity. Moving down can therefore go one step further than moving up: weight 254 over
        // a distance of 255 adds 253 but subtracts 254.
        switch (mode) {
          case 1: v += light * (s[c] - v) >> 8; break;
          case 2: v += dark * (s[c] - v) >> 8; break;
          case 3: v += (255 - v) * light >> 8; break;
          case 4: v -= dark * v >> 8; break;
          case 5: v += (255 - v) * dark >> 8; break;
          case 6: v -= light * v >> 8; break;
          case 7: v += (tint[c] - v) * dark >> 8; break;
          case 8: v += (tint[c] - v) * light >> 8; break;
          // The weight comes from each source channel by itself, not from the brightness, so a
          // coloured source inverts its channels to different degrees.
          case 9: v += (255 - 2 * v) * (alpha * (255 - s[c]) >> 8) >> 8; break;
          // Mode 0 lands here for alphas between the two shortcuts, and so does any number without
          // a case of its own.
          default: v += alpha * (s[c] - v) >> 8; break;
        }
        // A fatal assertion leaves only this function, and it compiles only because the function
        // returns void; that is why the result goes out through dst.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255);
        d[c] = static_cast<std::uint8_t>(v);
      }
    }
  }
}

TEST(XBitmapTest, AlphaIsClampedAndDefaultsToOpaque) {
  TXBitmap bmp(4, 4);
  EXPECT_EQ(bmp.XAlpha(), 255);
  bmp.SetXAlpha(300);
  EXPECT_EQ(bmp.XAlpha(), 255);
  bmp.SetXAlpha(-5);
  EXPECT_EQ(bmp.XAlpha(), 0);
  bmp.SetXAlpha(77);
  EXPECT_EQ(bmp.XAlpha(), 77);
  // A new bitmap's tint is pure red, and setting alpha leaves it alone.
  EXPECT_EQ(bmp.XColor(), RGBColor(255, 0, 0));
}

TEST(XBitmapTest, FillColorReadsRgbOrTColor) {
  TXBitmap bmp(3, 2);
  // With true the number reads as 0xRRGGBB, so 0x33 is blue and comes first in memory. With false
  // red is the low byte, and the same number gives 0x11 as blue.
  bmp.FillColor(0x112233, true);
  EXPECT_EQ(At(bmp, 2, 1), (Bgr{0x33, 0x22, 0x11}));
  bmp.FillColor(0x112233, false);
  EXPECT_EQ(At(bmp, 0, 0), (Bgr{0x11, 0x22, 0x33}));
}

TEST(XBitmapTest, NormalModeAtFullAlphaIsAPlainCopyAndAtZeroDoesNothing) {
  std::mt19937 rng(1);
  Bitmap src(7, 5);
  FillRandom(src, rng);
  TXBitmap dst(10, 10, RGBColor(10, 20, 30));
  Bitmap expected = dst;
  // At (6, -2) the 7 x 5 source loses its top two rows and its last three columns, so the copy is
  // tested together with clipping.
  expected.CopyFrom(src, src.Bounds(), 6, -2);
  dst.BlendBitmap(6, -2, tmNormal, src);
  // The cast selects the comparison of the base class, which is the type of the expected picture.
  EXPECT_TRUE(static_cast<const Bitmap&>(dst) == expected);

  const Bitmap before = dst;
  dst.SetXAlpha(0);
  dst.BlendBitmap(0, 0, tmNormal, src);
  EXPECT_TRUE(static_cast<const Bitmap&>(dst) == before);
}

TEST(XBitmapTest, BlackAndWhiteModesDrawOnlyTheirPartOfTheSource) {
  const Bitmap src = BlackOnWhite(4, 2);
  TXBitmap black(4, 2, RGBColor(200, 200, 200));
  black.BlendBitmap(0, 0, tmBlack, src);
  // Weight 255 * 255 >> 8 = 254: 200 + (254 * -200 >> 8) = 1.
  EXPECT_EQ(At(black, 0, 0), Grey(1));
  // White source pixels have a dark weight of 0, so the destination shows through unchanged.
  EXPECT_EQ(At(black, 3, 1), Grey(200));

  TXBitmap white(4, 2, RGBColor(200, 200, 200));
  white.BlendBitmap(0, 0, tmWhite, src);
  EXPECT_EQ(At(white, 0, 0), Grey(200));
  EXPECT_EQ(At(white, 3, 1), Grey(254));  // 200 + (254 * 55 >> 8)
}

TEST(XBitmapTest, NegativeInvertsUnderDarkSourceOnly) {
  Bitmap src(2, 1, kBlack);
  src.SetPixel(1, 0, kWhite);
  TXBitmap low(2, 1, kBlack);
  low.BlendBitmap(0, 0, tmNegativ, src);
  // The weight is 254 under black: 0 + (255 * 254 >> 8) = 253. Starting from white the product is
  // negative and rounds down, 255 - 254 = 1, so the two results are not mirror images.
  EXPECT_EQ(At(low, 0, 0), Grey(253));
  EXPECT_EQ(At(low, 1, 0), Grey(0));
  TXBitmap high(2, 1, kWhite);
  high.BlendBitmap(0, 0, tmNegativ, src);
  EXPECT_EQ(At(high, 0, 0), Grey(1));
  EXPECT_EQ(At(high, 1, 0), Grey(255));
}

TEST(XBitmapTest, ColorModePaintsDarkPartsInTheTint) {
  const Bitmap src = BlackOnWhite(4, 1);
  TXBitmap dst(4, 1, kWhite);
  dst.SetXColor(RGBColor(0, 0, 255));
  dst.BlendBitmap(0, 0, tmColor, src);
  // Blue already equals the tint and stays at 255; green and red move towards 0 by 254 and stop at
  // 1.
  EXPECT_EQ(At(dst, 0, 0), (Bgr{255, 1, 1}));
  EXPECT_EQ(At(dst, 3, 0), Grey(255));
}

TEST(XBitmapTest, EveryModeMatchesTheReferenceIncludingClipping) {
  std::mt19937 rng(42);
  const int alphas[] = {0, 1, 77, 128, 200, 254, 255};
  // The 37 x 11 source on a 33 x 21 destination is cut on the right at (0, 0), leaves three pixels
  // of one row at (30, 20), and misses the bitmap entirely at (-40, 0).
  const Point offsets[] = {{0, 0}, {5, 3}, {-4, -2}, {30, 20}, {-40, 0}, {2, 19}};
  // Stored as blue, green, red to match the channel index in ReferenceBlend, hence the reversed
  // order in the RGBColor call below.
  const int tint[3] = {30, 140, 250};
  // Modes 10 and 11 take the default formula. At alpha 255 they still blend with weight 255,
  // whereas mode 0 copies.
  for (int mode = 0; mode <= 11; ++mode) {
    for (int alpha : alphas) {
      for (Point at : offsets) {
        Bitmap src(37, 11);
        FillRandom(src, rng);
        TXBitmap dst(33, 21);
        FillRandom(dst, rng);
        dst.SetXAlpha(alpha);
        dst.SetXColor(RGBColor(tint[2], tint[1], tint[0]));
        // Has to be taken after the random fill and before the blend, so that both start from the
        // same pixels.
        Bitmap expected = dst;
        ReferenceBlend(expected, alpha, tint, at.x, at.y, mode, src);
        dst.BlendBitmap(at.x, at.y, mode, src);
        ASSERT_TRUE(static_cast<const Bitmap&>(dst) == expected)
            << "mode " << mode << " alpha " << alpha << " at " << at.x << "," << at.y;
      }
    }
  }
}

TEST(XBitmapTest, SourceWiderThanTheDestinationCoversItsWholeRowWhenShiftedLeft) {
  Bitmap src(30, 1, kBlack);
  TXBitmap dst(20, 1, kWhite);
  dst.SetXAlpha(128);
  dst.BlendBitmap(-5, 0, tmNormal, src);
  // Source columns 5 to 24 land on 0 to 19, so no column may stay white. The value is 255 + (128 *
  // -255 >> 8) = 255 - 128 = 127.
  for (int x = 0; x < 20; ++x) EXPECT_EQ(At(dst, x, 0), Grey(127)) << x;
}

TEST(XBitmapTest, BlendRectHalfWhiteOverBlackAndClipsAtTheEdges) {
  TXBitmap bmp(10, 6, kBlack);
  bmp.Canvas().brush = {false, kWhite};
  bmp.SetXAlpha(128);
  bmp.BlendRect(-3, 2, 25, 4);
  // BlendRect leaves the brush colour behind as the tint, so a tint set earlier does not survive
  // the call.
  EXPECT_EQ(bmp.XColor(), kWhite);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(At(bmp, x, 1), Grey(0));
    // 255 * 128 >> 8 = 127. Row 4 stays black because the bottom edge is exclusive.
    EXPECT_EQ(At(bmp, x, 2), Grey(127));
    EXPECT_EQ(At(bmp, x, 3), Grey(127));
    EXPECT_EQ(At(bmp, x, 4), Grey(0));
  }
  // Rows outside the bitmap are ignored.
  bmp.BlendRect(2, -10, 4, 100);
  // Rows 0 and 5 were still black before this call. Rows 2 and 3 would be blended a second time
  // and come out lighter than 127.
  EXPECT_EQ(At(bmp, 2, 0), Grey(127));
  EXPECT_EQ(At(bmp, 3, 5), Grey(127));
  EXPECT_EQ(At(bmp, 4, 5), Grey(0));
}

TEST(XBitmapTest, BlendRectAtFullAlphaFillsWithTheBrushAndAtZeroDoesNothing) {
  TXBitmap bmp(6, 6, kWhite);
  bmp.Canvas().brush = {false, RGBColor(0, 128, 0)};
  bmp.SetXAlpha(0);
  bmp.BlendRect(0, 0, 6, 6);
  EXPECT_EQ(At(bmp, 3, 3), Grey(255));
  bmp.SetXAlpha(255);
  bmp.BlendRect(1, 1, 3, 3);
  EXPECT_EQ(At(bmp, 1, 1), (Bgr{0, 128, 0}));
  EXPECT_EQ(At(bmp, 2, 2), (Bgr{0, 128, 0}));
  EXPECT_EQ(At(bmp, 3, 3), Grey(255));
}

TEST(XBitmapTest, BlendRoundRectInColorModeNeverWraps) {
  TXBitmap bmp(40, 30, RGBColor(250, 240, 230));
  bmp.Canvas().brush = {false, RGBColor(200, 255, 100)};
  bmp.BlendRoundRect(-5, -5, 45, 35, tmColor, 16, 16);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const Bgr p = At(bmp, x, y);
      // A sum past 255 would wrap to a small byte: red 250 + 199 = 449 would be stored as 193. A
      // channel below its old value is therefore the sign of a wrap.
      ASSERT_GE(p.r, 250);
      ASSERT_GE(p.g, 240);
      ASSERT_GE(p.b, 230);
    }
  }
  // Fully covered: weight 255, so red 250 + min(255 * 200 >> 8, 5) = 255.
  EXPECT_EQ(At(bmp, 20, 15), (Bgr{255, 255, 255}));
}

TEST(XBitmapTest, BlendRoundRectNormalModeBlendsTheBrushWithSmoothCorners) {
  TXBitmap bmp(40, 30, kBlack);
  bmp.Canvas().brush = {false, kWhite};
  bmp.SetXAlpha(128);
  bmp.BlendRoundRect(0, 0, 40, 30, tmNormal, 20, 20);
  // Inside: weight 256 * 128 >> 8 = 128, so 255 * 128 >> 8 = 127.
  EXPECT_EQ(At(bmp, 20, 15), Grey(127));
  // On the top edge the corners end 10 pixels in, so column 20 is on the straight part and fully
  // covered.
  EXPECT_EQ(At(bmp, 20, 0), Grey(127));
  // The corner ellipse is 20 pixels across: the very corner stays black.
  EXPECT_EQ(At(bmp, 0, 0), Grey(0));
  EXPECT_EQ(At(bmp, 39, 29), Grey(0));
  // The corner's centre is (10, 10) with radius 10, and this pixel's middle lies about 10.1 away,
  // so the rim crosses it and it is partly covered.
  const int edge = At(bmp, 1, 4).r;
  EXPECT_GT(edge, 0);
  EXPECT_LT(edge, 127);
}

TEST(XBitmapTest, BlendPictureCutsCornersHalfTheGivenSize) {
  Bitmap src(40, 40, RGBColor(255, 0, 0));
  TXBitmap dst(40, 40, kWhite);
  dst.BlendPicture(0, 0, src, tmNormal, 20, 20, 40, 40);
  const Bgr red{0, 0, 255};
  // Corner ellipse 10 pixels across: its centre is (5, 5) from each corner.
  for (Point corner : {Point{0, 0}, Point{39, 0}, Point{0, 39}, Point{39, 39}}) {
    EXPECT_EQ(At(dst, corner.x, corner.y), Grey(255));
  }
  for (Point inside : {Point{2, 2}, Point{37, 2}, Point{2, 37}, Point{37, 37}, Point{20, 0},
                       Point{0, 20}, Point{20, 20}}) {
    EXPECT_EQ(At(dst, inside.x, inside.y), red) << inside.x << "," << inside.y;
  }
  // The middle of (1, 1) is about 4.95 from the centre (5, 5) with radius 5, so it is partly
  // covered. Red is 255 in both pictures, so only green and blue show the mixture.
  for (Point edge : {Point{1, 1}, Point{38, 38}}) {
    const Bgr p = At(dst, edge.x, edge.y);
    EXPECT_EQ(p.r, 255);
    EXPECT_GT(p.g, 0);
    EXPECT_LT(p.g, 255);
  }
}

TEST(XBitmapTest, BlendPictureWithoutCornersIsBlendBitmapAndClipsToTheSource) {
  std::mt19937 rng(7);
  Bitmap src(12, 9);
  FillRandom(src, rng);
  TXBitmap a(20, 20, kWhite), b(20, 20, kWhite);
  a.SetXAlpha(90);
  b.SetXAlpha(90);
  // A corner width of 0 is enough to switch rounding off, even with a height of 10.
  a.BlendPicture(3, 4, src, tmBlack2, 0, 10, 100, 100);
  b.BlendBitmap(3, 4, tmBlack2, src);
  EXPECT_TRUE(static_cast<const Bitmap&>(a) == static_cast<const Bitmap&>(b));

  // A rectangle larger than the source never reads past it.
  TXBitmap c(30, 30, kWhite);
  c.BlendPicture(-3, -3, src, tmNormal, 6, 6, 40, 40);
  // The 12 x 9 source placed at (-3, -3) ends before column 9 and row 6, far short of this pixel.
  EXPECT_EQ(At(c, 20, 20), Grey(255));
}

// Inside the rounded shape every pixel is fully covered (c = 16); the weight and the blend
// of each mode written out plainly.
int PictureChannel(int mode, int c, int l, int alpha, int s, int d, int t) {
  int v;
  // Full coverage, c = 16, leaves the brightness weight as it is. The plain modes use c * 16 =
  // 256, so scaling by alpha then gives alpha itself: 256 * 140 >> 8 = 140.
  if (mode == 2 || mode == 4 || mode == 5 || mode == 7) v = (255 - l) * c >> 4;
  else if (mode == 1 || mode == 3 || mode == 6 || mode == 8) v = c * l >> 4;
  else v = c * 16;
  if (v >= 1) v = v * alpha >> 8;
  if (mode == 3 || mode == 5) return d + ((255 - d) * v >> 8);
  // The product is rounded down before it is subtracted, so a non-zero channel does not reach
  // black: weight 254 on 240 takes off 238 and leaves 2.
  if (mode == 4 || mode == 6) return d - (v * d >> 8);
  if (mode == 7 || mode == 8) return d + ((t - d) * v >> 8);
  return d + (v * (s - d) >> 8);
}

// Differs from PictureChannel in two ways: mode 7 is not weighted by brightness, and modes 7 and 8
// add the tint, capped at white, instead of moving towards it. In mode 7 with c 16 and alpha 255,
// d 180 and t 10 give 180 + (255 * 10 >> 8) = 189.
int RoundRectChannel(int mode, int c, int lt, int alpha, int d, int t) {
  int v;
  if (mode == 2 || mode == 4 || mode == 5) v = (255 - lt) * c >> 4;
  else if (mode == 1 || mode == 3 || mode == 6 || mode == 8) v = c * lt >> 4;
  else v = c * 16;
  if (v > 0) v = v * alpha >> 8;
  if (mode == 3 || mode == 5) return d + ((255 - d) * v >> 8);
  if (mode == 4 || mode == 6) return d - (v * d >> 8);
  if (mode == 7 || mode == 8) return d + std::min(v * t >> 8, 255 - d);
  return d + ((t - d) * v >> 8);
}

TEST(XBitmapTest, RoundedBlendsFollowEachModeInsideTheShape) {
  const Bgr src{30, 200, 90};       // brightness 106
  const Bgr dst{180, 60, 240};
  const Bgr tint{10, 120, 250};     // brightness 126
  const TColor tintColor = RGBColor(tint.r, tint.g, tint.b);
  // Mode 9, which inverts in ReferenceBlend, follows the plain blend in both rounded calls, as
  // does mode 10.
  for (int mode = 0; mode <= 10; ++mode) {
    // Full alpha is not an exact copy here: in mode 0 green goes from 60 towards 200 by 255 * 140
    // >> 8 = 139 and ends at 199.
    for (int alpha : {255, 140}) {
      Bitmap picture(20, 20, RGBColor(src.r, src.g, src.b));
      TXBitmap a(20, 20, RGBColor(dst.r, dst.g, dst.b));
      a.SetXAlpha(alpha);
      a.SetXColor(tintColor);
      // The size 16 is halved for pictures, so the corners match the size 8 given to
      // BlendRoundRect below.
      a.BlendPicture(0, 0, picture, mode, 16, 16, 20, 20);
      const Bgr got = At(a, 10, 10);
      const int l = (src.r + src.g + src.b) / 3;
      EXPECT_EQ(got.b, PictureChannel(mode, 16, l, alpha, src.b, dst.b, tint.b)) << mode;
      EXPECT_EQ(got.g, PictureChannel(mode, 16, l, alpha, src.g, dst.g, tint.g)) << mode;
      EXPECT_EQ(got.r, PictureChannel(mode, 16, l, alpha, src.r, dst.r, tint.r)) << mode;
      EXPECT_EQ(At(a, 0, 0), dst) << mode;

      TXBitmap b(20, 20, RGBColor(dst.r, dst.g, dst.b));
      b.SetXAlpha(alpha);
      // The box takes its colour from the brush, where the picture above takes its tint from
      // SetXColor.
      b.Canvas().brush = {false, tintColor};
      b.BlendRoundRect(0, 0, 20, 20, mode, 8, 8);
      const Bgr box = At(b, 10, 10);
      const int lt = (tint.r + tint.g + tint.b) / 3;
      EXPECT_EQ(box.b, RoundRectChannel(mode, 16, lt, alpha, dst.b, tint.b)) << mode;
      EXPECT_EQ(box.g, RoundRectChannel(mode, 16, lt, alpha, dst.g, tint.g)) << mode;
      EXPECT_EQ(box.r, RoundRectChannel(mode, 16, lt, alpha, dst.r, tint.r)) << mode;
      EXPECT_EQ(At(b, 0, 0), dst) << mode;
    }
  }
}

// Round boxes and round pictures against a drawn 4 x 4 supersampled mask, pixel by pixel:
// the coverage worked out from the shape's rows must be the count of mask bits, in every
// mode, at the corners, along the straight edges and where the shape leaves the bitmap.
TEST(XBitmapTest, RoundShapesMatchADrawnCoverageMask) {
  struct Case {
    Rect box;
    int corner;
    int mode;
    int alpha;
  };
  // The boxes include one that starts at negative coordinates, one that runs past the right and
  // bottom edges, and one of a single pixel. The corners range from 0 to far larger than the box,
  // and mode 42 stands for an unknown mode.
  const Case cases[] = {
      {{4, 3, 44, 33}, 20, tmNormal, 128},  {{4, 3, 44, 33}, 7, tmColor, 200},
      {{-9, -6, 30, 25}, 16, tmWhite2, 255}, {{20, 10, 70, 48}, 40, tmBlack2, 90},
      {{2, 2, 12, 40}, 30, tmColor2, 170},  {{0, 0, 60, 45}, 1, tmWhite3, 60},
      {{5, 5, 6, 6}, 4, tmBlack3, 255},     {{10, 8, 50, 30}, 0, tmNegativ, 140},
      {{3, 4, 57, 41}, 200, tmBlack, 230},  {{1, 1, 59, 44}, 11, 42, 100},
  };
  std::mt19937 rng(17);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " corner " << c.corner);
    TXBitmap got(60, 45);
    FillRandom(got, rng);
    const Bitmap before = got;
    const TColor color = RGBColor(200, 90, 30);
    got.Canvas().brush = {false, color};
    got.SetXAlpha(c.alpha);
    got.BlendRoundRect(c.box.left, c.box.top, c.box.right, c.box.bottom, c.mode, c.corner, c.corner);

    const int w = c.box.Width(), h = c.box.Height();
    // An odd corner size is rounded up to even. Size 7 gives half 4 and an ellipse of 32 mask
    // pixels, which is 8 bitmap pixels; the cap keeps the ellipse within the box.
    const int half = (c.corner + 1) / 2;
    const int ew = std::min(half * 8, 4 * w), eh = std::min(half * 8, 4 * h);
    // The mask is drawn in the box's own coordinates, so a box partly off the bitmap still has its
    // full shape. Pen and brush are both white, so the outline counts as covered too.
    const CoverageMask mask(4 * w, 4 * h, Rect{0, 0, w, h}, [&](Canvas& canvas) {
      canvas.brush = {false, kWhite};
      canvas.pen = {false, 1, kWhite};
      canvas.RoundRect({0, 0, 4 * w, 4 * h}, ew, eh);
    });
    const int t[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
    const int lt = (t[0] + t[1] + t[2]) / 3;
    // The inverting mode and unknown modes are expected to act as a normal blend in both rounded
    // calls.
    const int mode = c.mode >= 10 ? tmNormal : c.mode == tmNegativ ? tmNormal : c.mode;
    for (int y = 0; y < got.Height(); ++y) {
      for (int x = 0; x < got.Width(); ++x) {
        const Bgr d = At(before, x, y);
        Bgr want = d;
        const int bx = x - c.box.left, by = y - c.box.top;
        // Pixels outside the box keep their old value in want, so the comparison also catches
        // drawing beyond the shape.
        if (bx >= 0 && by >= 0 && bx < w && by < h) {
          const int count = mask.Count(bx, by);
          want = {RoundRectChannel(mode, count, lt, c.alpha, d.b, t[0]),
                  RoundRectChannel(mode, count, lt, c.alpha, d.g, t[1]),
                  RoundRectChannel(mode, count, lt, c.alpha, d.r, t[2])};
        }
        ASSERT_EQ(At(got, x, y), want) << "at " << x << "," << y;
      }
    }

    // A picture with round corners: corners half the given size, weights from the source.
    Bitmap source(50, 40);
    FillRandom(source, rng);
    TXBitmap pic(60, 45);
    FillRandom(pic, rng);
    const Bitmap under = pic;
    pic.SetXAlpha(c.alpha);
    pic.SetXColor(color);
    // The last two arguments are bottom and then right, the reverse of the order in
    // BlendRoundRect.
    pic.BlendPicture(c.box.left, c.box.top, source, c.mode, c.corner, c.corner, c.box.bottom,
                     c.box.right);
    // Half the ellipse used for the box: size 20 gives 40 mask pixels, which is 10 bitmap pixels,
    // and size 7 gives 4.
    const int quarter = std::min((c.corner + 1) / 2 * 4, 4 * w);
    const int quarterH = std::min((c.corner + 1) / 2 * 4, 4 * h);
    const CoverageMask picMask(4 * w, 4 * h, Rect{0, 0, w, h}, [&](Canvas& canvas) {
      canvas.brush = {false, kWhite};
      canvas.pen = {false, 1, kWhite};
      canvas.RoundRect({0, 0, 4 * w, 4 * h}, quarter, quarterH);
    });
    for (int y = 0; y < pic.Height(); ++y) {
      for (int x = 0; x < pic.Width(); ++x) {
        const Bgr d = At(under, x, y);
        Bgr want = d;
        const int bx = x - c.box.left, by = y - c.box.top;
        // The mask covers the whole box even where the 50 x 40 source is smaller, so the corners
        // belong to the box and the source merely cuts the picture short.
        if (c.corner > 0 && bx >= 0 && by >= 0 && bx < w && by < h && bx < source.Width() &&
            by < source.Height()) {
          const int count = picMask.Coverage(bx, by);
          const Bgr sp = At(source, bx, by);
          const int l = (sp.b + sp.g + sp.r) / 3;
          want = {PictureChannel(mode, count, l, c.alpha, sp.b, d.b, t[0]),
                  PictureChannel(mode, count, l, c.alpha, sp.g, d.g, t[1]),
                  PictureChannel(mode, count, l, c.alpha, sp.r, d.r, t[2])};
        }
        // Without corners the call acts as BlendBitmap, whose arithmetic PictureChannel does not
        // model, so the corner 0 case checks only the round box.
        if (c.corner > 0) {
          ASSERT_EQ(At(pic, x, y), want) << "picture at " << x << "," << y;
        }
      }
    }
  }
}

TEST(XBitmapTest, SmoothEllipseFillsPlainlyThenDrawsASmoothOutline) {
  TXBitmap bmp(60, 60, kWhite);
  bmp.Canvas().brush = {false, RGBColor(0, 255, 0)};
  bmp.Canvas().pen = {false, 1, kBlack};
  bmp.SmoothEllipse(10, 10, 50, 50);
  EXPECT_EQ(At(bmp, 30, 30), (Bgr{0, 255, 0}));
  EXPECT_EQ(At(bmp, 11, 11), Grey(255));
  EXPECT_EQ(At(bmp, 0, 0), Grey(255));
  // The outline crosses the middle of the left edge: darker than the fill there.
  const Bgr left = At(bmp, 10, 30);
  // Fill and background both have green at 255, so a lower value can come only from the black pen.
  EXPECT_LT(left.g, 255);
  // Some pixels along the rim are neither pen, brush nor background.
  int partial = 0;
  for (int y = 10; y < 50; ++y) {
    for (int x = 10; x < 50; ++x) {
      const Bgr p = At(bmp, x, y);
      // Counts blended pixels; an outline drawn without smoothing would leave none.
      if (p != Bgr{0, 255, 0} && p != Grey(255) && p != Grey(0)) ++partial;
    }
  }
  EXPECT_GT(partial, 20);
  // Pen and brush are the caller's again.
  EXPECT_EQ(bmp.Canvas().pen.width, 1);
  EXPECT_FALSE(bmp.Canvas().pen.clear);
}

TEST(XBitmapTest, SmoothEllipseWithoutPenAndBrushDrawsNothing) {
  TXBitmap bmp(20, 20, kWhite);
  // The first member marks the brush as clear, so its colour must not matter.
  bmp.Canvas().brush = {true, kBlack};
  bmp.Canvas().pen = {false, 0, kBlack};  // width 0 counts as no pen
  const Bitmap before = bmp;
  bmp.SmoothEllipse(0, 0, 20, 20);
  EXPECT_TRUE(static_cast<const Bitmap&>(bmp) == before);
}

TEST(XBitmapTest, SmoothFilledEllipseIsSymmetricAndClipped) {
  TXBitmap bmp(41, 41, kWhite);
  bmp.Canvas().brush = {false, kBlack};
  bmp.Canvas().pen.clear = true;
  bmp.SmoothEllipse(0, 0, 40, 40);
  EXPECT_EQ(At(bmp, 20, 20), Grey(0));
  EXPECT_EQ(At(bmp, 0, 0), Grey(255));
  for (int i = 0; i < 40; ++i) {
    // The right and bottom edges at 40 are exclusive, so the mirror image of i is 39 - i.
    EXPECT_EQ(At(bmp, i, 5), At(bmp, 39 - i, 5)) << i;
    EXPECT_EQ(At(bmp, 5, i), At(bmp, 5, 39 - i)) << i;
  }
  // Mostly off the bitmap: no crash, the visible part drawn.
  TXBitmap small(10, 10, kWhite);
  small.Canvas().brush = {false, kBlack};
  small.Canvas().pen.clear = true;
  // The centre is (-40, -40) with radius 60, and pixel (0, 0) lies about 57 away, so it is inside
  // and fully covered.
  small.SmoothEllipse(-100, -100, 20, 20);
  EXPECT_EQ(At(small, 0, 0), Grey(0));
}

TEST(XBitmapTest, SmoothRoundRectFillHasExactStraightPartsAndSoftCorners) {
  TXBitmap bmp(50, 40, kWhite);
  bmp.Canvas().brush = {false, kBlack};
  bmp.Canvas().pen.clear = true;
  bmp.SmoothRoundRect(5, 5, 45, 35, 16, 16);
  // The last covered column is 44 and the last row 34. The straight edges must be solid black,
  // without a soft border pixel.
  for (Point p : {Point{25, 5}, Point{25, 34}, Point{5, 20}, Point{44, 20}, Point{25, 20}}) {
    EXPECT_EQ(At(bmp, p.x, p.y), Grey(0)) << p.x << "," << p.y;
  }
  for (Point p : {Point{5, 5}, Point{44, 5}, Point{5, 34}, Point{44, 34}, Point{4, 20}}) {
    EXPECT_EQ(At(bmp, p.x, p.y), Grey(255)) << p.x << "," << p.y;
  }
  // The corner's centre is (13, 13) with radius 8; the rim crosses this pixel, whose nearest point
  // is about 7.8 away.
  const int soft = At(bmp, 6, 7).r;
  EXPECT_GT(soft, 0);
  EXPECT_LT(soft, 255);
}

TEST(XBitmapTest, SmoothRoundRectOutlineLeavesTheInsideAlone) {
  TXBitmap bmp(50, 40, kWhite);
  bmp.Canvas().brush.clear = true;
  bmp.Canvas().pen = {false, 2, kBlack};
  bmp.SmoothRoundRect(5, 5, 45, 35, 12, 12);
  EXPECT_EQ(At(bmp, 25, 20), Grey(255));
  EXPECT_EQ(At(bmp, 25, 5), Grey(0));
  EXPECT_EQ(At(bmp, 5, 20), Grey(0));
  // Three rows in from the top edge, the outline of width 2 must already have ended.
  EXPECT_EQ(At(bmp, 25, 8), Grey(255));
  EXPECT_TRUE(bmp.Canvas().brush.clear);
}

TEST(XBitmapTest, ExtremeCoordinatesDrawNothingAndDoNotFail) {
  const int big = 2000000000;
  TXBitmap bmp(20, 20, kWhite);
  bmp.Canvas().brush = {false, kBlack};
  bmp.Canvas().pen = {false, big, kBlack};
  bmp.SetXAlpha(100);
  const Bitmap src(5, 5, kBlack);
  bmp.BlendBitmap(-big, big, tmBlack, src);
  // Written as a subtraction because 2147483648 does not fit an int, so negating it would not give
  // an int constant.
  bmp.BlendBitmap(-2147483647 - 1, 0, tmNormal, src);
  bmp.BlendPicture(-big, -big, src, tmNormal, big, big, big, big);
  // The box is 4000000000 wide, more than an int holds, so its size cannot be worked out in int.
  bmp.BlendRoundRect(-big, -big, big, big, tmColor, big, big);
  bmp.SmoothEllipse(-big, -big, big, big);
  bmp.SmoothRoundRect(-big, -big, big, big, big, big);
  bmp.BlendRect(-big, -big, big, big);  // plain clipping: fills the bitmap
  // 255 + (100 * -255 >> 8) = 255 - 100 = 155, a single blend over white. Had an earlier call
  // darkened this pixel, the value would be lower.
  EXPECT_EQ(At(bmp, 19, 19), Grey(155));
  // Empty and inverted rectangles.
  bmp.BlendRoundRect(10, 10, 5, 5, tmNormal, 4, 4);
  bmp.BlendPicture(3, 3, src, tmNormal, 4, 4, 3, 3);
  // An ordinary pen again, so that only the inverted rectangle is left as the reason for drawing
  // nothing.
  bmp.Canvas().pen.width = 1;
  bmp.SmoothEllipse(10, 10, 5, 5);
  bmp.SmoothRoundRect(10, 10, 5, 5, -3, -3);
  EXPECT_EQ(At(bmp, 0, 0), Grey(155));
}

TEST(CoverageMaskTest, BandedMaskCountsLikeOneDrawing) {
  // Tall enough to need several bands.
  const int w = 37, h = 150;
  auto draw = [&](Canvas& c) {
    c.brush = {false, kWhite};
    c.pen = {false, 3, kWhite};
    // The insets differ on every side, so a shifted or mirrored band would change the counts.
    c.Ellipse({2, 3, 4 * w - 5, 4 * h - 1});
  };
  // Has to start black, because the count below takes any non-zero byte as covered.
  Bitmap whole(4 * w, 4 * h, kBlack);
  Canvas canvas(whole);
  draw(canvas);
  const CoverageMask mask(4 * w, 4 * h, {0, 0, w, h}, draw);
  // The window limits what is held, not how it is addressed: part is asked with the same
  // coordinates as the full mask.
  const CoverageMask part(4 * w, 4 * h, {7, 60, 20, 140}, draw);
  for (int by = 0; by < h; ++by) {
    for (int bx = 0; bx < w; ++bx) {
      int count = 0;
      for (int y = 0; y < 4; ++y) {
        // One byte per pixel is enough, since the drawing is pure white on black. Each bitmap
        // pixel owns a 4 x 4 block, so the count runs from 0 to 16.
        for (int x = 0; x < 4; ++x) count += whole.Row(4 * by + y)[3 * (4 * bx + x)] != 0;
      }
      ASSERT_EQ(mask.Count(bx, by), count) << bx << "," << by;
      if (part.Window().Contains(bx, by)) {
        ASSERT_EQ(part.Count(bx, by), count);
      }
    }
  }
}

}  // namespace
}  // namespace kiv
