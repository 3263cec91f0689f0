/*
 * Draws boxes into small bitmaps and checks the pixels, either against a stored reference picture
 * or against positions worked out by hand. MakeBox gives a box its place and shape, the test sets
 * fill, border and alpha, and DrawBox paints it with a random source from SeededRandom, so that
 * random bars come out alike on each run. Other tests compare two ways of drawing that must agree
 * to the pixel, starting from equal bitmaps. Extreme coordinates and the tiling of the page
 * background are covered as well.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "view/boxes.h"
#include "view/boxes_draw.h"
#include "support/golden.h"
#include "view/xbitmap.h"

namespace kiv {
namespace {

using test::MatchesGolden;

// Gives numbers from 0 to n - 1, and 0 for n of zero or less, where the remainder would be
// undefined. The generator sits behind a shared pointer, so copies of the function continue one
// sequence instead of each repeating it. The standard fixes the output of mt19937, so a seed gives
// the same numbers with any library; a standard distribution would not promise that.
RandomFn SeededRandom(unsigned seed) {
  auto rng = std::make_shared<std::mt19937>(seed);
  return [rng](int n) { return n <= 0 ? 0 : static_cast<int>((*rng)() % static_cast<unsigned>(n)); };
}

// Sets only place, size and shape. Fill and border keep the defaults of TBox, with which nothing
// is drawn, so a test must switch on what it wants to see.
TBox MakeBox(int x, int y, int w, int h, TBoxShape shape = TBoxShape::Rectangle) {
  TBox b;
  b.x = x;
  b.y = y;
  b.width = w;
  b.height = h;
  b.shape = shape;
  return b;
}

TEST(RenderBoxes, EveryShapeMatchesTheReference) {
  TXBitmap page(480, 260, RGBColor(250, 250, 240));
  page.FillColor(RGBColor(250, 250, 240), false);
  // Stripes under everything show what translucent shapes let through.
  for (int x = 0; x < 480; x += 40) page.FillRect({x, 0, x + 20, 260}, RGBColor(200, 210, 230));

  // The boxes are laid out so that they do not overlap, and a difference in the picture points to
  // one of them.
  std::vector<TBox> boxes;
  TBox plain = MakeBox(10, 10, 100, 60);
  plain.filled = true;
  plain.fillColor = RGBColor(255, 200, 0);
  plain.borderWidth = 3;
  plain.borderColor = RGBColor(120, 0, 0);
  boxes.push_back(plain);

  TBox translucent = MakeBox(130, 10, 100, 60);
  translucent.filled = true;
  translucent.fillColor = RGBColor(0, 0, 200);
  translucent.alpha = 128;
  boxes.push_back(translucent);

  TBox round = MakeBox(250, 10, 100, 60, TBoxShape::RoundRect);
  round.filled = true;
  round.fillColor = RGBColor(0, 150, 0);
  round.radius = 30;
  boxes.push_back(round);

  TBox roundBorder = MakeBox(370, 10, 100, 60, TBoxShape::RoundRect);
  roundBorder.borderWidth = 2;
  roundBorder.borderColor = RGBColor(0, 0, 0);
  roundBorder.radius = 40;
  boxes.push_back(roundBorder);

  TBox roundTranslucent = MakeBox(10, 90, 100, 60, TBoxShape::RoundRect);
  roundTranslucent.filled = true;
  roundTranslucent.fillColor = RGBColor(200, 0, 200);
  roundTranslucent.alpha = 100;
  roundTranslucent.radius = 20;
  boxes.push_back(roundTranslucent);

  TBox ellipse = MakeBox(130, 90, 100, 60, TBoxShape::Ellipse);
  ellipse.filled = true;
  ellipse.fillColor = RGBColor(255, 120, 0);
  ellipse.radius = 0;
  boxes.push_back(ellipse);

  TBox ellipseBorder = MakeBox(250, 90, 100, 60, TBoxShape::Ellipse);
  ellipseBorder.filled = true;
  ellipseBorder.fillColor = RGBColor(255, 255, 255);
  ellipseBorder.borderWidth = 2;
  ellipseBorder.borderColor = RGBColor(0, 0, 160);
  boxes.push_back(ellipseBorder);

  TBox extruded = MakeBox(370, 90, 80, 50, TBoxShape::Extruded);
  extruded.filled = true;
  extruded.fillColor = RGBColor(180, 180, 255);
  extruded.borderWidth = 2;
  extruded.borderColor = RGBColor(60, 60, 120);
  extruded.offset = 10;
  boxes.push_back(extruded);

  TBox bars = MakeBox(10, 170, 140, 80, TBoxShape::Random);
  // For the Random shape the radius serves as the size of the bars.
  bars.filled = true;
  bars.fillColor = RGBColor(0, 120, 120);
  bars.radius = 12;
  boxes.push_back(bars);

  TBox offset = MakeBox(190, 190, 80, 40);
  offset.filled = true;
  offset.fillColor = RGBColor(90, 90, 90);
  offset.offset = 8;
  boxes.push_back(offset);

  TBox outline = MakeBox(300, 180, 160, 60);
  outline.borderWidth = 5;
  outline.borderColor = RGBColor(200, 0, 0);
  boxes.push_back(outline);

  // One random sequence runs through the whole list. Another seed, or a new box that draws random
  // numbers before the bars, changes the bars and with them the reference picture.
  RandomFn random = SeededRandom(7);
  for (const TBox& b : boxes) DrawBox(b, page, &page, random);
  EXPECT_TRUE(MatchesGolden(page, "render_boxes"));
}

// From (10,20) with 30 by 40 pixels the last column is 39 and the last row 59. The test looks at
// both corners and just outside them, where an error of one pixel would show.
TEST(RenderBoxes, PlainBoxWithoutPenCoversExactlyItsSize) {
  TXBitmap page(100, 100, kWhite);
  TBox b = MakeBox(10, 20, 30, 40);
  b.filled = true;
  b.fillColor = RGBColor(0, 0, 255);
  DrawBox(b, page, &page, SeededRandom(1));
  EXPECT_EQ(page.Pixel(10, 20), RGBColor(0, 0, 255));
  EXPECT_EQ(page.Pixel(39, 59), RGBColor(0, 0, 255));
  EXPECT_EQ(page.Pixel(40, 60), kWhite);
  EXPECT_EQ(page.Pixel(9, 20), kWhite);
}

TEST(RenderBoxes, TranslucentBoxBlendsWithoutBorder) {
  TXBitmap page(60, 60, kBlack);
  TBox b = MakeBox(10, 10, 20, 20);
  b.filled = true;
  b.fillColor = kWhite;
  b.alpha = 128;
  b.borderWidth = 4;
  b.borderColor = RGBColor(255, 0, 0);
  DrawBox(b, page, &page, SeededRandom(1));
  // White on black at alpha 128 gives 127, in line with 255 * 128 / 256 = 127.5 cut down to a
  // whole number.
  EXPECT_EQ(page.Pixel(15, 15), RGBColor(127, 127, 127));
  EXPECT_EQ(page.Pixel(10, 10), RGBColor(127, 127, 127));  // no border drawn
  // The box starts at 10 and is 20 wide, so 29 is its last pixel.
  EXPECT_EQ(page.Pixel(30, 30), kBlack);                   // right and bottom excluded
}

TEST(RenderBoxes, BoxesWithoutFillOrBorderAreNotDrawn) {
  TXBitmap page(50, 50, kWhite);
  TXBitmap before = page;
  DrawBox(MakeBox(5, 5, 20, 20), page, &page, SeededRandom(1));
  // The casts choose the comparison of the Bitmap base, so only the pictures count and not what
  // TXBitmap holds besides.
  EXPECT_TRUE(static_cast<Bitmap&>(page) == static_cast<Bitmap&>(before));
}

TEST(RenderBoxes, RandomBarsWithATinyBarSizeAreAPlainRectangle) {
  // A bar size of 0 would never get a loop over the bars any further, and 1 is the smallest real
  // size. Both must give the same picture as a plain rectangle.
  for (int radius : {0, 1}) {
    SCOPED_TRACE(radius);
    TXBitmap bars(80, 80, kWhite);
    TXBitmap plain(80, 80, kWhite);
    TBox b = MakeBox(10, 10, 40, 40, TBoxShape::Random);
    b.filled = true;
    b.fillColor = RGBColor(0, 100, 0);
    b.radius = radius;
    DrawBox(b, bars, &bars, SeededRandom(3));  // must end
    // Only the shape changes, so any difference between the two pictures comes from the way the
    // bars are drawn.
    b.shape = TBoxShape::Rectangle;
    DrawBox(b, plain, &plain, SeededRandom(3));
    EXPECT_TRUE(static_cast<Bitmap&>(bars) == static_cast<Bitmap&>(plain));
  }
}

TEST(RenderBoxes, RandomBarsStayInsideTheBox) {
  TXBitmap page(100, 200, kWhite);
  TBox b = MakeBox(10, 10, 50, 150, TBoxShape::Random);
  b.filled = true;
  b.fillColor = kBlack;
  b.radius = 10;
  DrawBox(b, page, &page, SeededRandom(11));
  int dark = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 100; ++x) {
      if (page.Pixel(x, y) != kBlack) continue;
      ++dark;
      // The last pixels of the box itself are 59 and 159. The check lets the bars reach up to two
      // pixels beyond them, to 61 and 161, but nothing to the left of or above 10.
      EXPECT_TRUE(x >= 10 && x <= 61 && y >= 10 && y <= 161) << x << "," << y;
    }
  // Without this the test would also pass if no bar were drawn at all.
  EXPECT_GT(dark, 0);
}

TEST(RenderBoxes, AbsurdCoordinatesAreClippedWithoutHugeWork) {
  const TBoxShape shapes[] = {TBoxShape::Rectangle, TBoxShape::RoundRect, TBoxShape::Ellipse,
                              TBoxShape::Random, TBoxShape::Extruded};
  for (TBoxShape shape : shapes) {
    SCOPED_TRACE(static_cast<int>(shape));
    // Opaque and translucent fills are both tried, the translucent one with a blend mode other
    // than 0. Nothing is compared in this loop: it is enough that the calls return without a crash
    // or endless work.
    for (int alpha : {255, 100}) {
      TXBitmap page(200, 150, kWhite);
      // The left edge plus the width is 1147483647, which still fits an int. The box therefore
      // spans the whole page, while a loop over its full size would practically never end.
      TBox b = MakeBox(-1000000000, -1000000000, INT_MAX, INT_MAX, shape);
      b.filled = true;
      b.fillColor = RGBColor(10, 20, 30);
      b.borderWidth = 500;
      b.offset = 500;
      b.radius = 10000;
      b.alpha = alpha;
      b.mode = alpha == 255 ? 0 : 7;
      DrawBox(b, page, &page, SeededRandom(5));
      // This box lies wholly beyond the page. Its right edge of 2000000100 also fits an int.
      TBox far = MakeBox(2000000000, 2000000000, 100, 100, shape);
      far.filled = true;
      DrawBox(far, page, &page, SeededRandom(5));
    }
  }
  // The page-sized plain box still covers the whole page.
  TXBitmap page(200, 150, kWhite);
  TBox b = MakeBox(-1000000000, -1000000000, INT_MAX, INT_MAX);
  b.filled = true;
  b.fillColor = RGBColor(10, 20, 30);
  DrawBox(b, page, &page, SeededRandom(5));
  EXPECT_EQ(page.Pixel(0, 0), RGBColor(10, 20, 30));
  EXPECT_EQ(page.Pixel(199, 149), RGBColor(10, 20, 30));
}

TEST(RenderBoxes, BackgroundIsTiledFromTheTopLeft) {
  // One blue pixel marks the top left corner of each tile. With tiles of 10 by 8 it must come back
  // at (10,8) and (20,16), while (24,19) is pixel (4,3) of its tile and stays red.
  Bitmap tile(10, 8, RGBColor(255, 0, 0));
  tile.SetPixel(0, 0, RGBColor(0, 0, 255));
  Bitmap target(25, 20, kWhite);
  PaintBackground(target, RGBColor(0, 255, 0), &tile);
  EXPECT_EQ(target.Pixel(0, 0), RGBColor(0, 0, 255));
  EXPECT_EQ(target.Pixel(10, 8), RGBColor(0, 0, 255));
  EXPECT_EQ(target.Pixel(20, 16), RGBColor(0, 0, 255));  // last, cut-off tile
  EXPECT_EQ(target.Pixel(24, 19), RGBColor(255, 0, 0));
  EXPECT_EQ(target.Pixel(5, 5), RGBColor(255, 0, 0));

  Bitmap big(100, 100, RGBColor(0, 0, 9));
  // The mark at (30,30) lies outside the target of 25 by 20, so it must not disturb a picture that
  // is larger than the target.
  big.SetPixel(30, 30, kBlack);
  PaintBackground(target, kWhite, &big);  // drawn once
  EXPECT_EQ(target.Pixel(24, 19), RGBColor(0, 0, 9));

  Bitmap empty;
  // An empty bitmap has no size to step by, so it counts as no picture, and the plain colour fills
  // the target just as with nullptr.
  PaintBackground(target, RGBColor(1, 2, 3), &empty);
  EXPECT_EQ(target.Pixel(24, 19), RGBColor(1, 2, 3));
  PaintBackground(target, RGBColor(4, 5, 6), nullptr);
  EXPECT_EQ(target.Pixel(0, 0), RGBColor(4, 5, 6));
}

}  // namespace
}  // namespace kiv

namespace kiv {
namespace {

// Large translucent round boxes take a shortcut: the result must be the same as blending
// the whole shape through its coverage mask.
TEST(RenderBoxes, TranslucentRoundBoxShortcutMatchesTheFullBlend) {
  struct Case {
    int x, y, w, h, radius, alpha, mode;
  };
  // The cases vary what can upset the corners: odd sizes, a box partly off the page on either
  // side, a radius of 1, and a radius of 200 that is larger than half the box. Modes 0 and 12 are
  // both used.
  const Case cases[] = {
      {10, 10, 200, 120, 30, 128, 0},  {5, 7, 301, 99, 31, 200, 0},   {-40, -30, 200, 150, 60, 90, 0},
      {150, 100, 200, 150, 45, 10, 12}, {20, 20, 100, 100, 1, 128, 0}, {0, 0, 320, 240, 200, 128, 0},
      {30, 30, 90, 70, 29, 128, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " r" << c.radius);
    TXBitmap shortcut(320, 240, kWhite);
    for (int x = 0; x < 320; x += 16) shortcut.FillRect({x, 0, x + 8, 240}, RGBColor(30, 160, 90));
    // Copied after the stripes are drawn, so both ways blend over the same background.
    TXBitmap full = shortcut;
    TBox b = MakeBox(c.x, c.y, c.w, c.h, TBoxShape::RoundRect);
    b.filled = true;
    b.fillColor = RGBColor(200, 40, 120);
    b.radius = c.radius;
    b.alpha = c.alpha;
    b.mode = c.mode;
    DrawBox(b, shortcut, &shortcut, SeededRandom(1));
    full.Canvas().brush = {false, b.fillColor};
    // Alpha and brush are state of the bitmap and must be set before the blend reads them. DrawBox
    // takes both from the box instead.
    full.SetXAlpha(c.alpha);
    full.BlendRoundRect(c.x, c.y, c.x + c.w, c.y + c.h, c.mode, c.radius, c.radius);
    EXPECT_TRUE(static_cast<Bitmap&>(shortcut) == static_cast<Bitmap&>(full));
  }
}

}  // namespace
}  // namespace kiv
