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

// The device pixels are copied into the window as they are, bars around them; a partial
// present gives the same window as a whole one.
TEST(Viewport, FramePlacesTheDevicePixelsAndFillsBars) {
  Viewport v(800, 600, 1366, 768);
  ASSERT_EQ(v.Scale().Map(MakeRect(0, 0, 800, 600)), MakeRect(0, 0, 1024, 768));
  Bitmap device(1024, 768, kWhite);
  for (int i = 0; i < 700; i += 7) device.FillRect(MakeRect(i, i / 2, 13, 5), RGBColor(i % 256, 40, 200));
  Bitmap whole(1366, 768), parts(1366, 768);
  PresentFrame(v, device, whole, whole.Bounds(), kBlue);
  EXPECT_EQ(whole.Pixel(0, 0), kBlue);
  EXPECT_EQ(whole.Pixel(1365, 767), kBlue);
  EXPECT_EQ(whole.Pixel(170, 300), kBlue);
  for (int x : {0, 7, 500, 1023})
    for (int y : {0, 3, 767}) ASSERT_EQ(whole.Pixel(171 + x, y), device.Pixel(x, y)) << x << "," << y;
  for (Rect r : {MakeRect(0, 0, 700, 400), MakeRect(700, 0, 666, 400), MakeRect(0, 400, 1366, 368)})
    PresentFrame(v, device, parts, r, kBlue);
  EXPECT_TRUE(whole == parts);
  EXPECT_EQ(v.ClientRectToWindow(MakeRect(0, 0, 800, 600)), v.Dest());
}

}  // namespace
}  // namespace kiv
