#include "platform/viewport.h"

#include <gtest/gtest.h>

#include <tuple>

namespace kiv {
namespace {

constexpr TColor kBlue = RGBColor(0, 0, 255);

TEST(Viewport, ScalesWithTheAspectKeptAndCentres) {
  const std::tuple<int, int, Rect> cases[] = {
      {800, 600, MakeRect(0, 0, 800, 600)},
      {1920, 1080, MakeRect(240, 0, 1440, 1080)},   // bars left and right
      {1366, 768, MakeRect(171, 0, 1024, 768)},
      {1280, 1024, MakeRect(0, 32, 1280, 960)},     // bars above and below
      {1024, 768, MakeRect(0, 0, 1024, 768)},
      {640, 400, MakeRect(53, 0, 533, 400)},        // a window smaller than the page
  };
  for (const auto& [w, h, dest] : cases) {
    Viewport v(800, 600, w, h);
    EXPECT_EQ(v.Dest(), dest) << w << "x" << h;
    EXPECT_EQ(v.Identity(), w == 800 && h == 600);
  }
}

// Every client pixel, sent to the window pixel that shows its centre and back, is itself;
// and the window pixel lies inside the client's pixel area there.
TEST(Viewport, MappingGoesBothWaysExactly) {
  for (auto [w, h] : {std::pair{1920, 1080}, {1366, 768}, {1280, 1024}, {800, 600}, {2880, 1800}}) {
    Viewport v(800, 600, w, h);
    for (int x = 0; x < 800; ++x) {
      Point p = v.ClientToWindow({x, 7});
      ASSERT_EQ(v.WindowToClient(p).x, x) << w << "x" << h;
      ASSERT_TRUE(v.ClientRectToWindow(MakeRect(x, 7, 1, 1)).Contains(p));
    }
    for (int y = 0; y < 600; ++y) ASSERT_EQ(v.WindowToClient(v.ClientToWindow({3, y})).y, y);
  }
}

TEST(Viewport, BarsMapOutsideTheClientArea) {
  Viewport v(800, 600, 1920, 1080);
  EXPECT_LT(v.WindowToClient({0, 500}).x, 0);
  EXPECT_GE(v.WindowToClient({1919, 500}).x, 800);
  EXPECT_EQ(v.WindowToClient({240, 0}), (Point{0, 0}));
  EXPECT_EQ(v.WindowToClient({1679, 1079}), (Point{799, 599}));
}

TEST(Viewport, ScaledFrameKeepsEdgesSharpAndFillsBars) {
  // A black vertical line on white, enlarged 1.8 times: pure black core, one blended seam at
  // most on each side, bars in their colour.
  Bitmap src(800, 600, kWhite);
  src.FillRect(MakeRect(100, 0, 1, 600), kBlack);
  Viewport v(800, 600, 1920, 1080);
  Bitmap dst(1920, 1080, kWhite);
  PresentScaled(v, src, dst, dst.Bounds(), kBlue);
  EXPECT_EQ(dst.Pixel(10, 10), kBlue);
  EXPECT_EQ(dst.Pixel(1900, 1000), kBlue);
  int black = 0, blended = 0;
  for (int x = 400; x < 440; ++x) {
    TColor c = dst.Pixel(x, 500);
    if (c == kBlack) ++black;
    else if (c != kWhite) ++blended;
  }
  EXPECT_GE(black, 1);
  EXPECT_LE(blended, 2);
  EXPECT_EQ(black + blended, 2);  // 1.8 pixels of ink: never more than two touched
  // Uniform areas stay exact (weights sum to one).
  EXPECT_EQ(dst.Pixel(1000, 300), kWhite);
}

TEST(Viewport, ShrinkingAveragesThinLines) {
  Bitmap src(800, 600, kWhite);
  src.FillRect(MakeRect(0, 301, 800, 1), kBlack);
  Viewport v(800, 600, 400, 300);
  Bitmap dst(400, 300);
  PresentScaled(v, src, dst, dst.Bounds(), kBlack);
  const TColor grey = dst.Pixel(200, 150);
  EXPECT_NEAR(RedOf(grey), 128, 1);
}

TEST(Viewport, PartialPresentMatchesTheWhole) {
  Bitmap src(800, 600, kWhite);
  for (int i = 0; i < 600; i += 7) src.FillRect(MakeRect(i, i / 2, 13, 5), RGBColor(i % 256, 40, 200));
  Viewport v(800, 600, 1366, 768);
  Bitmap whole(1366, 768), parts(1366, 768);
  PresentScaled(v, src, whole, whole.Bounds(), kBlack);
  for (Rect r : {MakeRect(0, 0, 700, 400), MakeRect(700, 0, 666, 400), MakeRect(0, 400, 1366, 368)})
    PresentScaled(v, src, parts, r, kBlack);
  EXPECT_TRUE(whole == parts);
  EXPECT_EQ(v.ClientRectToWindow(MakeRect(0, 0, 800, 600)), v.Dest());
}

}  // namespace
}  // namespace kiv
