// A canvas whose target has more (or fewer) pixels than the logical coordinates count.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace kiv {
namespace {

const TColor kPen = RGBColor(255, 0, 0);
const TColor kFill = RGBColor(0, 0, 255);
const TColor kPaper = kWhite;

Rect InkBox(const Bitmap& b) {
  Rect box{};
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.Pixel(x, y) != kPaper) box = box.Union(MakeRect(x, y, 1, 1));
  return box;
}

TEST(DeviceScale, EdgesTileAndPixelsMapBack) {
  for (auto [dw, dh] : {std::pair{1440, 1080}, {1024, 768}, {1280, 960}, {533, 400}, {800, 600}}) {
    const DeviceScale s(800, 600, dw, dh);
    EXPECT_EQ(s.Map(MakeRect(0, 0, 800, 600)), MakeRect(0, 0, dw, dh));
    EXPECT_EQ(s.Identity(), dw == 800);
    for (int x = -3; x < 803; ++x) {
      // Each device pixel belongs to exactly one logical pixel, and a logical pixel's centre
      // lies in its own device span (when the span is not empty).
      const Rect span{s.X(x), 0, s.X(x + 1), 1};
      ASSERT_LE(span.left, span.right);
      for (int d = span.left; d < span.right; ++d) ASSERT_EQ(s.ToLogical(Point{d, 0}).x, x) << dw;
      if (dw >= 800) {
        ASSERT_TRUE(span.Contains(s.Centre({x, 0}).x, 0)) << dw << " " << x;
      }
    }
    EXPECT_EQ(s.ToLogical(s.Map(MakeRect(10, 20, 30, 40))), MakeRect(10, 20, 30, 40));
  }
  EXPECT_EQ(DeviceScale(800, 600, 1440, 1080).Length(-13), -23);
  EXPECT_EQ(DeviceScale(800, 600, 1440, 1080).Length(1), 2);
  EXPECT_TRUE(DeviceScale(0, 600, 0, 1080).Map(MakeRect(5, 0, 9, 0)) == MakeRect(5, 0, 9, 0));
}

struct ScaledCanvas : ::testing::Test {
  // 40 x 30 logical pixels on 80 x 60 device pixels.
  Bitmap bmp{80, 60, kPaper};
  Canvas c{bmp};
  ScaledCanvas() {
    c.SetScale(DeviceScale(40, 30, 80, 60));
    c.pen.color = kPen;
    c.brush.color = kFill;
  }
};

// Shapes cover the device pixels of their logical pixels; pens grow with the scale.
TEST_F(ScaledCanvas, ShapesCoverTheirScaledArea) {
  const std::vector<std::tuple<const char*, std::function<void(Canvas&)>, Rect>> cases = {
      {"FillRect", [](Canvas& k) { k.FillRect({3, 4, 10, 9}); }, {6, 8, 20, 18}},
      {"Rectangle", [](Canvas& k) { k.Rectangle({3, 4, 10, 9}); }, {6, 8, 20, 18}},
      {"Ellipse", [](Canvas& k) { k.Ellipse({3, 4, 13, 14}); }, {6, 8, 26, 28}},
      {"RoundRect", [](Canvas& k) { k.RoundRect({3, 4, 13, 14}, 4, 4); }, {6, 8, 26, 28}},
      // Without a pen GDI leaves the last logical column and row empty.
      {"ClearPen", [](Canvas& k) { k.pen.clear = true; k.Rectangle({3, 4, 10, 9}); }, {6, 8, 18, 16}},
      {"Polygon", [](Canvas& k) { k.Polygon({{2, 2}, {10, 2}, {10, 8}}); }, {4, 4, 22, 18}},
  };
  for (const auto& [name, call, expected] : cases) {
    bmp.Fill(kPaper);
    c.pen = Pen{};
    c.pen.color = kPen;
    call(c);
    EXPECT_EQ(InkBox(bmp), expected) << name;
  }
  // A one-pixel pen is two device pixels wide.
  bmp.Fill(kPaper);
  c.Rectangle({3, 4, 10, 9});
  EXPECT_EQ(bmp.Pixel(6, 12), kPen);
  EXPECT_EQ(bmp.Pixel(7, 12), kPen);
  EXPECT_EQ(bmp.Pixel(8, 12), kFill);
  bmp.Fill(kPaper);
  c.MoveTo(1, 20);
  c.LineTo(30, 20);
  EXPECT_EQ(InkBox(bmp).Height(), 2);
}

TEST_F(ScaledCanvas, OriginAndClipAreLogical) {
  Bitmap picture(50, 50, RGBColor(0, 255, 0));
  const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> calls = {
      {"FillRect", [](Canvas& k) { k.FillRect({-100, -100, 100, 100}); }},
      {"Rectangle", [](Canvas& k) { k.Rectangle({-2, -2, 30, 30}); }},
      {"Ellipse", [](Canvas& k) { k.Ellipse({-20, -20, 60, 60}); }},
      {"Polygon", [](Canvas& k) { k.Polygon({{-50, -50}, {80, -50}, {80, 80}, {-50, 80}}); }},
      {"Line", [](Canvas& k) { k.MoveTo(-10, 0); k.LineTo(60, 35); }},
      {"Text", [](Canvas& k) { k.font.height = -30; k.TextOut(-5, -5, "WWWWWW"); }},
      {"Draw", [&picture](Canvas& k) { k.Draw(-5, -5, picture); }},
      {"Mirror", [&picture](Canvas& k) { k.CopyRect({60, -5, -5, 60}, picture, {0, 0, 10, 10}); }},
  };
  const Rect clip{10, 8, 25, 20};
  for (const auto& [name, call] : calls) {
    bmp.Fill(kPaper);
    c.SetOrigin(12, 9);
    c.SetClip(clip);
    call(c);
    const Rect ink = InkBox(bmp);
    EXPECT_FALSE(ink.IsEmpty()) << name;
    EXPECT_EQ(ink.Intersect(MakeRect(20, 16, 30, 24)), ink) << name;
  }
}

// Text is drawn with the font at the scaled size, where the logical text would be; the
// measurements the layouts use do not change.
TEST_F(ScaledCanvas, TextIsDrawnAtTheScaledSize) {
  Bitmap logical(40, 30, kPaper);
  Canvas one(logical);
  c.font.height = one.font.height = -12;
  EXPECT_EQ(c.TextWidth("Hamburg"), one.TextWidth("Hamburg"));
  EXPECT_EQ(c.Metrics().height, one.Metrics().height);
  one.TextOut(2, 3, "Hg");
  c.TextOut(2, 3, "Hg");
  const Rect small = InkBox(logical), large = InkBox(bmp);
  ASSERT_FALSE(small.IsEmpty());
  EXPECT_NEAR(large.Height(), 2 * small.Height(), 2);
  EXPECT_NEAR(large.Width(), 2 * small.Width(), 3);
  EXPECT_NEAR(large.top, 2 * small.top, 2);
  EXPECT_NEAR(large.left, 2 * small.left, 2);
}

// Glyphs stand where the logical advances put them: a run (and the gap after a word) keeps
// its scaled width at any scale, so a link's hover image, captured by the logical extent,
// covers its text and the gaps between words stay even.
TEST(ScaledText, RunsKeepTheirScaledLogicalWidth) {
  const std::string text = "Learn words with pictures and sounds";
  for (int device : {1024, 1093, 1440, 1920}) {
    SCOPED_TRACE(device);
    const DeviceScale scale(800, 600, device, device * 3 / 4);
    Bitmap bmp(scale.X(400), scale.Y(40), kPaper);
    Canvas c(bmp);
    c.SetScale(scale);
    c.font.height = -16;
    c.TextOut(0, 4, text);
    const int logicalWidth = c.TextWidth(text);
    const Rect ink = InkBox(bmp);
    ASSERT_FALSE(ink.IsEmpty());
    // The last glyph starts at the scaled logical pen; its ink may reach a pixel past it.
    EXPECT_LE(ink.right, scale.X(logicalWidth) + 2);
    EXPECT_GE(ink.right, scale.X(logicalWidth - c.TextWidth("s")));
  }
}

TEST_F(ScaledCanvas, BitmapsStretchAndDevicePixelsCopyAsTheyAre) {
  Bitmap src(2, 2, kPaper);
  src.SetPixel(0, 0, kPen);
  src.SetPixel(1, 1, kFill);
  c.Draw(3, 4, src);
  EXPECT_EQ(InkBox(bmp), (Rect{6, 8, 10, 12}));
  EXPECT_EQ(bmp.Pixel(6, 8), kPen);
  EXPECT_EQ(bmp.Pixel(7, 9), kPen);
  EXPECT_EQ(bmp.Pixel(9, 11), kFill);
  // The target onto itself: both rectangles are logical.
  c.CopyRect({10, 0, 12, 2}, bmp, {3, 4, 5, 6});
  EXPECT_EQ(bmp.Pixel(20, 0), kPen);
  EXPECT_EQ(bmp.Pixel(23, 3), kFill);
  // Device pixels: one to one at the device place of the logical point.
  bmp.Fill(kPaper);
  c.SetOrigin(1, 1);
  c.DrawDevice(2, 3, src);
  EXPECT_EQ(InkBox(bmp), (Rect{6, 8, 8, 10}));
  EXPECT_EQ(c.ToDevice(MakeRect(2, 3, 4, 5)), (Rect{6, 8, 14, 18}));
}

}  // namespace
}  // namespace kiv
