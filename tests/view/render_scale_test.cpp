// A page on a screen of another size: its text is drawn at the screen's scale, everything
// else that changes the buffer later still reaches the screen.
#include <gtest/gtest.h>

#include "page/format.h"
#include "page/layout.h"
#include "view/device_buffer.h"
#include "view/render.h"
#include "render_support.h"

namespace kiv {
namespace {

using render_test::RenderFixture;

const TXText* FirstWord(TXPage& page) {
  for (int i = 0; i < page.layoutRuns->Count(); ++i)
    if ((*page.layoutRuns)[i].kind == rkWord) return &(*page.layoutRuns)[i];
  return nullptr;
}

// The window shows the word exactly as a canvas at that scale draws it with the scaled
// font: not the 800 x 600 rendering enlarged. The same when the screen changes after the
// page was shown.
TEST_F(RenderFixture, TextIsDrawnAtTheScreensScale) {
  for (auto [w, h, before] : {std::tuple{1920, 1080, false}, {1366, 768, false}, {1280, 1024, false},
                              {1920, 1080, true}, {1366, 768, true}}) {
    form.WindowResized(before ? 800 : w, before ? 600 : h);
    Show("<font face=\"Arial\" size=\"4\" color=\"#000000\">Hamburg</font>");
    form.Repaint();
    form.WindowResized(w, h);
    form.Repaint();
    const DeviceScale scale = form.Scale();
    ASSERT_FALSE(scale.Identity());
    ASSERT_TRUE(page.deviceBuffer);
    const TXText* run = FirstWord(page);
    ASSERT_NE(run, nullptr);
    Bitmap expected(form.Surface().Width(), form.Surface().Height(), page.ColorBGR());
    Canvas c(expected);
    c.SetScale(scale);
    ApplyFontFormat(c.font, *run->format);
    c.font.color = kBlack;
    c.TextOutBaseline(run->x, run->baseline, run->text);
    const Rect area = scale.Map(MakeRect(run->x, run->baseline - run->ascent, run->width, run->ascent + run->descent));
    int ink = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) {
        ASSERT_EQ(form.Surface().Pixel(x, y), expected.Pixel(x, y)) << w << "x" << h << " at " << x << "," << y;
        ink += expected.Pixel(x, y) == kBlack;
      }
    EXPECT_GT(ink, 20) << w << "x" << h;
    const Rect window = form.View().Dest();
    EXPECT_EQ(form.Frame().Pixel(window.left + area.left + 3, window.top + area.top), form.Surface().Pixel(area.left + 3, area.top));
  }
}

// Parts and games paint into the logical buffer after the render: the screen shows it.
TEST_F(RenderFixture, LaterBufferChangesReachTheScreen) {
  form.WindowResized(1920, 1080);
  Show("Hamburg<br>Bremen");
  form.Repaint();
  const TColor red = RGBColor(255, 0, 0);
  page.Buffer().FillRect(MakeRect(300, 200, 50, 40), red);
  page.Invalidate(MakeRect(300, 200, 50, 40));
  form.Repaint();
  const Rect device = form.Scale().Map(MakeRect(300, 200, 50, 40));
  EXPECT_EQ(form.Surface().Pixel(device.left, device.top), red);
  EXPECT_EQ(form.Surface().Pixel(device.right - 1, device.bottom - 1), red);
  EXPECT_NE(form.Surface().Pixel(device.right, device.bottom), red);
  // Back to the screen of the page's own size: nothing is kept at another scale.
  form.WindowResized(800, 600);
  page.RenderPage();
  EXPECT_FALSE(page.deviceBuffer);
  EXPECT_EQ(form.Surface().Width(), 800);
}

TEST(DeviceBuffer, SyncStretchesOnlyChangedRows) {
  Bitmap logical(40, 30, kWhite);
  TDeviceBuffer device;
  device.Begin(logical, DeviceScale(40, 30, 80, 60));
  device.Pixels().FillRect(MakeRect(0, 0, 80, 60), RGBColor(1, 2, 3));  // stands for crisp text
  logical.FillRect(MakeRect(10, 5, 4, 2), kBlack);
  device.Sync(logical, logical.Bounds());
  EXPECT_EQ(device.Pixels().Pixel(20, 10), kBlack);
  EXPECT_EQ(device.Pixels().Pixel(27, 13), kBlack);
  EXPECT_EQ(device.Pixels().Pixel(28, 10), RGBColor(1, 2, 3));  // beyond the change
  EXPECT_EQ(device.Pixels().Pixel(20, 20), RGBColor(1, 2, 3));
  EXPECT_TRUE(device.Shown() == logical);
  EXPECT_TRUE(device.Serves(logical, DeviceScale(40, 30, 80, 60)));
  EXPECT_FALSE(device.Serves(logical, DeviceScale(40, 30, 72, 54)));
}

}  // namespace
}  // namespace kiv
