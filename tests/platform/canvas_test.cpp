#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace kiv {
namespace {

const TColor kPen = RGBColor(255, 0, 0);
const TColor kFill = RGBColor(0, 0, 255);
const TColor kPaper = kWhite;

// The picture as text, for readable failures: '.' paper, 'P' pen, 'B' brush, '?' other.
std::string Picture(const Bitmap& b) {
  std::string s = "\n";
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      TColor c = b.Pixel(x, y);
      s += c == kPaper ? '.' : c == kPen ? 'P' : c == kFill ? 'B' : '?';
    }
    s += '\n';
  }
  return s;
}

Rect InkBox(const Bitmap& b) {
  Rect box{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != kPaper) box = box.Union(MakeRect(x, y, 1, 1));
  return box;
}

// Mirror symmetry of the picture inside r.
bool Symmetric(const Bitmap& b, Rect r) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      TColor c = b.Pixel(x, y);
      if (c != b.Pixel(r.left + r.right - 1 - x, y)) return false;
      if (c != b.Pixel(x, r.top + r.bottom - 1 - y)) return false;
    }
  return true;
}

struct CanvasFixture : ::testing::Test {
  Bitmap bmp{40, 30, kPaper};
  Canvas c{bmp};
  CanvasFixture() {
    c.pen.color = kPen;
    c.brush.color = kFill;
  }
};

TEST_F(CanvasFixture, FillRectExcludesRightAndBottom) {
  c.FillRect({2, 3, 6, 8});
  EXPECT_EQ(InkBox(bmp), (Rect{2, 3, 6, 8})) << Picture(bmp);
  EXPECT_EQ(bmp.Pixel(5, 7), kFill);
  c.brush.clear = true;
  c.brush.color = kPen;
  c.FillRect({0, 0, 40, 30});  // a clear brush paints nothing
  EXPECT_EQ(bmp.Pixel(0, 0), kPaper);
}

TEST_F(CanvasFixture, RectangleIsPenOutlineAndBrushInterior) {
  c.Rectangle({2, 3, 8, 9});
  EXPECT_EQ(InkBox(bmp), (Rect{2, 3, 8, 9})) << Picture(bmp);
  for (int x = 2; x < 8; ++x) {
    EXPECT_EQ(bmp.Pixel(x, 3), kPen);
    EXPECT_EQ(bmp.Pixel(x, 8), kPen);
  }
  for (int y = 3; y < 9; ++y) {
    EXPECT_EQ(bmp.Pixel(2, y), kPen);
    EXPECT_EQ(bmp.Pixel(7, y), kPen);
  }
  for (int y = 4; y < 8; ++y)
    for (int x = 3; x < 7; ++x) EXPECT_EQ(bmp.Pixel(x, y), kFill);
}

TEST_F(CanvasFixture, ClearPenAndClearBrush) {
  // Without a pen GDI fills one pixel less to the right and at the bottom.
  c.pen.clear = true;
  c.Rectangle({2, 3, 8, 9});
  EXPECT_EQ(InkBox(bmp), (Rect{2, 3, 7, 8})) << Picture(bmp);

  bmp.Fill(kPaper);
  c.pen.clear = false;
  c.brush.clear = true;
  c.Rectangle({2, 3, 8, 9});
  EXPECT_EQ(InkBox(bmp), (Rect{2, 3, 8, 9}));
  EXPECT_EQ(bmp.Pixel(4, 5), kPaper);

  bmp.Fill(kPaper);
  c.pen.clear = true;
  c.Rectangle({2, 3, 8, 9});
  c.Ellipse({2, 3, 8, 9});
  c.RoundRect({2, 3, 8, 9}, 3, 3);
  c.Polygon({{2, 3}, {8, 3}, {5, 9}});
  EXPECT_TRUE(InkBox(bmp).IsEmpty());
}

TEST_F(CanvasFixture, WidePenIsCentredOnTheEdge) {
  c.pen.width = 3;
  c.Rectangle({10, 10, 20, 20});
  // A 3-pixel pen reaches one pixel outside and two inside.
  EXPECT_EQ(InkBox(bmp), (Rect{9, 9, 21, 21})) << Picture(bmp);
  EXPECT_EQ(bmp.Pixel(11, 15), kPen);
  EXPECT_EQ(bmp.Pixel(12, 15), kFill);
  EXPECT_EQ(bmp.Pixel(17, 15), kFill);
  EXPECT_EQ(bmp.Pixel(18, 15), kPen);
}

TEST_F(CanvasFixture, EllipseIsInscribedAndSymmetric) {
  const Rect cases[] = {{3, 2, 24, 13}, {1, 1, 21, 29}, {30, 4, 34, 8}, {5, 5, 6, 6}, {2, 20, 38, 21}};
  for (Rect r : cases) {
    for (int width : {1, 2}) {
      bmp.Fill(kPaper);
      c.pen.width = width;
      c.Ellipse(r);
      const Rect expected = width == 1 ? r : Rect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
      EXPECT_EQ(InkBox(bmp), expected.Intersect(bmp.Bounds())) << Picture(bmp);
      EXPECT_TRUE(Symmetric(bmp, expected)) << Picture(bmp);
    }
  }
  // Corners stay free, the middle of each side is touched, the centre is brush.
  bmp.Fill(kPaper);
  c.pen.width = 1;
  c.Ellipse({3, 2, 24, 13});
  EXPECT_EQ(bmp.Pixel(3, 2), kPaper);
  EXPECT_EQ(bmp.Pixel(23, 12), kPaper);
  EXPECT_EQ(bmp.Pixel(13, 2), kPen);
  EXPECT_EQ(bmp.Pixel(3, 7), kPen);
  EXPECT_EQ(bmp.Pixel(13, 7), kFill);
  // Swapped corners draw the same ellipse.
  Bitmap again(40, 30, kPaper);
  Canvas c2(again);
  c2.pen = c.pen;
  c2.brush = c.brush;
  c2.Ellipse({24, 13, 3, 2});
  EXPECT_EQ(again, bmp);
}

TEST_F(CanvasFixture, EllipseOutlineIsClosedAndThin) {
  c.brush.clear = true;
  c.Ellipse({2, 2, 30, 22});
  // Walking each row from the left, the first pen run is one or a few pixels and is
  // followed by paper inside; every row between top and bottom has two pen runs.
  for (int y = 3; y < 21; ++y) {
    int runs = 0;
    for (int x = 0; x < 40; ++x)
      if (bmp.Pixel(x, y) == kPen && bmp.Pixel(x - 1, y) != kPen) ++runs;
    EXPECT_EQ(runs, 2) << "row " << y << Picture(bmp);
  }
  EXPECT_EQ(bmp.Pixel(16, 12), kPaper);
}

TEST_F(CanvasFixture, RoundRectCutsItsCorners) {
  c.RoundRect({2, 2, 22, 16}, 8, 6);
  EXPECT_EQ(InkBox(bmp), (Rect{2, 2, 22, 16})) << Picture(bmp);
  EXPECT_TRUE(Symmetric(bmp, {2, 2, 22, 16})) << Picture(bmp);
  EXPECT_EQ(bmp.Pixel(2, 2), kPaper);
  EXPECT_EQ(bmp.Pixel(12, 2), kPen);
  EXPECT_EQ(bmp.Pixel(2, 9), kPen);
  EXPECT_EQ(bmp.Pixel(12, 9), kFill);
  // Corner ellipses as large as the rectangle give the ellipse.
  Bitmap a(40, 30, kPaper), b(40, 30, kPaper);
  Canvas ca(a), cb(b);
  ca.RoundRect({2, 2, 22, 16}, 100, 100);
  cb.Ellipse({2, 2, 22, 16});
  EXPECT_EQ(a, b);
  // Zero corners give the rectangle.
  ca.RoundRect({2, 2, 22, 16}, 0, 0);
  cb.Rectangle({2, 2, 22, 16});
  EXPECT_EQ(a, b);
}

TEST_F(CanvasFixture, PolygonFillModes) {
  // A square filled without a pen covers its pixels with the right and bottom edges excluded.
  c.pen.clear = true;
  c.Polygon({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
  EXPECT_EQ(InkBox(bmp), (Rect{2, 2, 12, 12})) << Picture(bmp);

  // A pentagram: the centre is outside with alternate filling, inside with winding.
  const std::vector<Point> star = {{20, 1}, {27, 24}, {8, 9}, {32, 9}, {13, 24}};
  bmp.Fill(kPaper);
  c.Polygon(star);
  EXPECT_EQ(bmp.Pixel(20, 13), kPaper) << Picture(bmp);
  EXPECT_EQ(bmp.Pixel(20, 4), kFill);
  c.polyFillMode = Canvas::FillMode::Winding;
  c.Polygon(star);
  EXPECT_EQ(bmp.Pixel(20, 13), kFill) << Picture(bmp);

  // With a pen the outline runs through every vertex.
  bmp.Fill(kPaper);
  c.pen.clear = false;
  c.Polygon({{2, 2}, {12, 2}, {12, 12}, {2, 12}});
  EXPECT_EQ(InkBox(bmp), (Rect{2, 2, 13, 13})) << Picture(bmp);
  EXPECT_EQ(bmp.Pixel(12, 12), kPen);
  EXPECT_EQ(bmp.Pixel(7, 7), kFill);

  // Fill and outline meet without gaps along slanted edges.
  bmp.Fill(kPaper);
  c.Polygon({{3, 2}, {37, 13}, {8, 27}});
  for (int y = 0; y < 30; ++y) {
    int first = -1, last = -1;
    for (int x = 0; x < 40; ++x)
      if (bmp.Pixel(x, y) != kPaper) {
        if (first < 0) first = x;
        last = x;
      }
    for (int x = first + 1; first >= 0 && x < last; ++x)
      EXPECT_NE(bmp.Pixel(x, y), kPaper) << x << "," << y << Picture(bmp);
  }
}

TEST_F(CanvasFixture, LineToExcludesTheEndPoint) {
  c.MoveTo(2, 5);
  c.LineTo(10, 5);
  EXPECT_EQ(InkBox(bmp), (Rect{2, 5, 10, 6})) << Picture(bmp);
  c.LineTo(10, 9);  // continues from the last point
  EXPECT_EQ(bmp.Pixel(10, 5), kPen);
  EXPECT_EQ(bmp.Pixel(10, 8), kPen);
  EXPECT_EQ(bmp.Pixel(10, 9), kPaper);
  bmp.Fill(kPaper);
  c.MoveTo(0, 0);
  c.LineTo(6, 3);  // a diagonal has one pixel per column
  for (int x = 0; x < 6; ++x) {
    int n = 0;
    for (int y = 0; y < 30; ++y) n += bmp.Pixel(x, y) == kPen;
    EXPECT_EQ(n, 1) << x;
  }
  // Very long lines are cut to the visible part and still land where they belong.
  bmp.Fill(kPaper);
  c.MoveTo(-1000000, 7);
  c.LineTo(1000000, 7);
  EXPECT_EQ(InkBox(bmp), (Rect{0, 7, 40, 8})) << Picture(bmp);
  bmp.Fill(kPaper);
  c.MoveTo(-1000000, -1000000);
  c.LineTo(1000000, 1000000);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(bmp.Pixel(i, i), kPen) << i;
}

TEST_F(CanvasFixture, EveryCallHonoursOriginAndClip) {
  Bitmap picture(50, 50, RGBColor(0, 255, 0));
  const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> calls = {
      {"FillRect", [](Canvas& k) { k.FillRect({-100, -100, 100, 100}); }},
      {"Rectangle", [](Canvas& k) { k.Rectangle({-2, -2, 30, 30}); }},
      {"Ellipse", [](Canvas& k) { k.Ellipse({-20, -20, 60, 60}); }},
      {"RoundRect", [](Canvas& k) { k.RoundRect({-2, -2, 30, 30}, 6, 6); }},
      {"Polygon", [](Canvas& k) { k.Polygon({{-50, -50}, {80, -50}, {80, 80}, {-50, 80}}); }},
      {"Line", [](Canvas& k) { k.MoveTo(-10, 0); k.LineTo(60, 35); }},
      {"Text", [](Canvas& k) { k.font.height = -30; k.TextOut(-5, -5, "WWWWWW"); }},
      {"Draw", [&picture](Canvas& k) { k.Draw(-5, -5, picture); }},
      {"Stretch", [&picture](Canvas& k) { k.CopyRect({-5, -5, 60, 60}, picture, {0, 0, 10, 10}); }},
  };
  const Rect clip{10, 8, 25, 20};
  for (const auto& [name, call] : calls) {
    bmp.Fill(kPaper);
    c.SetOrigin(12, 9);
    c.SetClip(clip);
    call(c);
    const Rect ink = InkBox(bmp);
    EXPECT_FALSE(ink.IsEmpty()) << name;
    EXPECT_EQ(ink.Intersect(clip), ink) << name << Picture(bmp);
  }
  // Without a clip the target's edges still limit drawing.
  c.ClearClip();
  c.SetOrigin(0, 0);
  bmp.Fill(kPaper);
  c.Ellipse({-1000, -1000, 1000, 1000});
  EXPECT_EQ(bmp.Pixel(0, 0), kFill);
}

TEST_F(CanvasFixture, OriginShiftsShapes) {
  c.SetOrigin(5, 4);
  c.Rectangle({0, 0, 3, 3});
  c.Ellipse({-2, 10, 2, 14});
  EXPECT_EQ(InkBox(bmp), (Rect{3, 4, 8, 18})) << Picture(bmp);
  EXPECT_EQ(bmp.Pixel(7, 6), kPen);
  EXPECT_EQ(c.Origin(), (Point{5, 4}));
}

TEST_F(CanvasFixture, CopiesStretchAndMirror) {
  Bitmap src(2, 2, kPaper);
  src.SetPixel(0, 0, kPen);
  src.SetPixel(1, 1, kFill);
  c.Draw(3, 4, src);
  EXPECT_EQ(bmp.Pixel(3, 4), kPen);
  EXPECT_EQ(bmp.Pixel(4, 5), kFill);

  bmp.Fill(kPaper);
  c.CopyRect({0, 0, 4, 4}, src, src.Bounds());  // doubled
  EXPECT_EQ(bmp.Pixel(1, 1), kPen);
  EXPECT_EQ(bmp.Pixel(2, 2), kFill);
  EXPECT_EQ(bmp.Pixel(3, 3), kFill);
  EXPECT_EQ(bmp.Pixel(2, 1), kPaper);

  bmp.Fill(kPaper);
  c.CopyRect({2, 0, 0, 2}, src, src.Bounds());  // swapped left/right: mirrored
  EXPECT_EQ(bmp.Pixel(1, 0), kPen);
  EXPECT_EQ(bmp.Pixel(0, 1), kFill);

  // Stretching the target onto itself reads the original pixels.
  bmp.Fill(kPaper);
  bmp.SetPixel(0, 0, kPen);
  c.CopyRect({0, 0, 8, 8}, bmp, {0, 0, 2, 2});
  EXPECT_EQ(bmp.Pixel(3, 3), kPen);
  EXPECT_EQ(bmp.Pixel(4, 4), kPaper);

  // Source parts outside the source leave the destination alone.
  bmp.Fill(kPaper);
  c.CopyRect({0, 0, 10, 10}, src, {-1, -1, 4, 4});
  EXPECT_EQ(bmp.Pixel(0, 0), kPaper);
  EXPECT_EQ(bmp.Pixel(2, 2), kPen);
}

TEST_F(CanvasFixture, DegenerateAndHugeShapesAreHarmless) {
  c.Ellipse({5, 5, 5, 20});
  c.Rectangle({5, 5, 5, 5});
  c.RoundRect({5, 5, 6, 6}, -4, 1000000);
  c.Polygon({});
  c.Polygon({{1, 1}});
  c.Polygon({{1, 1}, {1, 1}, {1, 1}});
  c.pen.width = -5;
  c.Ellipse({-2000000000, -2000000000, 2000000000, 2000000000});
  c.RoundRect({-2000000000, 0, 2000000000, 29}, 2000000000, 2000000000);
  c.Polygon({{-2000000000, 0}, {2000000000, 0}, {0, 2000000000}});
  c.CopyRect({0, 0, 2000000000, 2000000000}, bmp, {0, 0, 1, 1});
  c.SetOrigin(2000000000, -2000000000);
  c.Draw(2000000000, 2000000000, bmp);
  c.CopyRect({-2000000000, 0, 2000000000, 10}, bmp, {-2000000000, 0, 2000000000, 10});
  c.FillRect({-2000000000, -2000000000, 2000000000, 2000000000});
  c.TextOut(2000000000, 2000000000, "x");
  c.Ellipse({-2000000000, -2000000000, 2000000000, 2000000000});
  SUCCEED();
}

}  // namespace
}  // namespace kiv
