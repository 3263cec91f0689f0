// A page on a screen of another size: its text is drawn at the screen's scale, everything
// else that changes the buffer later still reaches the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "page/format.h"
#include "page/layout.h"
#include "platform/stretch.h"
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

// What games and parts draw into the page after the render, as sequences of changes each
// shown at once: the screen then shows the page's logical pixels stretched, nothing of an
// earlier state left at the seams where a device pixel takes in two logical ones. Played
// in rows with page text and in rows without, in the window and on larger screens.
struct LaterDrawing {
  const char* name;
  // Draws on the buffer and shows each step through `show`; the area it touches.
  std::function<Rect(Bitmap& buffer, int top, const std::function<void(Rect)>& show)> play;
};

const LaterDrawing kLaterDrawings[] = {
    {"words replacing each other in a box",
     [](Bitmap& buffer, int top, const std::function<void(Rect)>& show) {
       // A word box: each word replaces the last, a shorter one leaves the longer's seams.
       const Rect label = MakeRect(403, top, 181, 31);
       for (const char* word : {"gejagt", "die Wassermelone", "Wal", "Qualle", "Kiwi", ""}) {
         Canvas c(buffer);
         c.brush.color = kWhite;
         c.FillRect(label);
         c.SetClip(label);
         c.brush.clear = true;
         c.font.height = -19;
         c.font.color = RGBColor(0, 0, 160);
         c.TextOut(label.left + 2, label.top + 3, word);
         show(label);
       }
       return label;
     }},
    {"a bar shrinking",
     [](Bitmap& buffer, int top, const std::function<void(Rect)>& show) {
       const Rect label = MakeRect(411, top, 157, 37);
       for (int energy = 100; energy >= 60; --energy) {
         buffer.FillRect(label, kWhite);
         buffer.FillRect(MakeRect(label.left, label.top + 19, energy, 18), RGBColor(0, 230, 0));
         show(label);
       }
       return label;
     }},
    {"a block moved",
     [](Bitmap& buffer, int top, const std::function<void(Rect)>& show) {
       const Rect ground = MakeRect(397, top, 217, 29);
       Bitmap before(ground.Width(), ground.Height());
       before.CopyFrom(buffer, ground, 0, 0);
       Rect block{};
       for (int step = 0; step < 12; ++step) {
         const Rect old = block;
         if (!old.IsEmpty()) buffer.CopyFrom(before, old.Offset(-ground.left, -ground.top), old.left, old.top);
         block = MakeRect(ground.left + 1 + step * 15, ground.top + 1 + step % 3, 29, 23);
         buffer.FillRect(block, RGBColor(250, 220, 0));
         if (!old.IsEmpty()) show(old);
         show(block);
       }
       buffer.CopyFrom(before, block.Offset(-ground.left, -ground.top), block.left, block.top);
       show(block);
       return ground;
     }},
};

TEST_F(RenderFixture, LaterDrawingLeavesNothingAtTheSeams) {
  for (const LaterDrawing& drawing : kLaterDrawings) {
    for (auto [w, h] : {std::pair{800, 600}, {1366, 768}, {1920, 1080}, {1280, 1024}, {640, 480}}) {
      for (bool besideText : {true, false}) {
        SCOPED_TRACE(std::string(drawing.name) + " at " + std::to_string(w) + "x" + std::to_string(h) +
                     (besideText ? " beside page text" : ""));
        form.WindowResized(w, h);
        Show("<font face=\"Arial\" size=\"4\" color=\"#000000\">Hamburg Bremen Kiel</font>");
        form.Repaint();
        const TXText* run = FirstWord(page);
        ASSERT_NE(run, nullptr);
        const int top = besideText ? run->baseline - run->ascent : 301;
        Bitmap& buffer = page.Buffer();
        const Rect area = drawing.play(buffer, top, [&](Rect r) {
          page.Invalidate(r.Offset(0, -page.scrollOffset));
          page.Update();
        });
        // The screen around the area against the whole buffer stretched; the page text
        // lies further left, drawn sharper than a stretch.
        const DeviceScale scale = form.Scale();
        const Bitmap& screen = form.Surface();
        const Rect around{area.left - 6, area.top - 6, area.right + 6, area.bottom + 6};
        const Rect compared = scale.Map(around).Intersect(screen.Bounds());
        Bitmap expected(screen.Width(), screen.Height(), kBlack);
        StretchFiltered(buffer, MakeRect(0, 0, 800, 600), expected, scale.Map(MakeRect(0, 0, 800, 600)), compared);
        int wrong = 0;
        for (int y = compared.top; y < compared.bottom && wrong < 5; ++y)
          for (int x = compared.left; x < compared.right && wrong < 5; ++x) {
            const TColor a = screen.Pixel(x, y), b = expected.Pixel(x, y);
            // Rounding of the filter only.
            const bool near = std::abs(RedOf(a) - RedOf(b)) <= 2 && std::abs(GreenOf(a) - GreenOf(b)) <= 2 &&
                              std::abs(BlueOf(a) - BlueOf(b)) <= 2;
            if (!near) {
              ++wrong;
              ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << a << " instead of " << b;
            }
          }
      }
    }
  }
}

// A device buffer at twice the size, as a render began it, whose pixels all carry a mark: a
// pixel stretched again loses it.
struct MarkedDevice {
  static constexpr TColor kMark = RGBColor(1, 2, 3);
  Bitmap logical{100, 70, kWhite};
  TDeviceBuffer device;
  MarkedDevice() {
    device.Begin(logical, DeviceScale(100, 70, 200, 140));
    device.Pixels().FillRect(MakeRect(0, 0, 200, 140), kMark);
  }
  TColor At(int x, int y) { return device.Pixels().Pixel(x, y); }
};

TEST(DeviceBuffer, ChangesReachThePixelsAndUnchangedRowsKeepTheirs) {
  MarkedDevice d;
  d.device.EndRender(d.logical);
  EXPECT_EQ(d.At(80, 80), MarkedDevice::kMark);
  d.logical.FillRect(MakeRect(40, 40, 4, 2), kBlack);
  d.device.Sync(d.logical, d.logical.Bounds());
  EXPECT_EQ(d.At(80, 80), kBlack);
  EXPECT_EQ(d.At(87, 83), kBlack);
  // A row without text is stretched whole: rows 40 and 41 only.
  EXPECT_EQ(d.At(0, 80), kWhite);
  EXPECT_EQ(d.At(199, 83), kWhite);
  EXPECT_EQ(d.At(80, 84), MarkedDevice::kMark);
  EXPECT_EQ(d.At(80, 79), MarkedDevice::kMark);
  // Nothing changed since: nothing is stretched again.
  d.device.Pixels().FillRect(MakeRect(0, 0, 200, 140), MarkedDevice::kMark);
  d.device.Sync(d.logical, d.logical.Bounds());
  EXPECT_EQ(d.At(80, 80), MarkedDevice::kMark);
  EXPECT_TRUE(d.device.Serves(d.logical, DeviceScale(100, 70, 200, 140)));
  EXPECT_FALSE(d.device.Serves(d.logical, DeviceScale(100, 70, 180, 126)));
}

// Rows the render prepares keep their logical pixels: only what changed there is stretched
// again, and the text drawn on them and on the device pixels alike is no change.
TEST(DeviceBuffer, PreparedRowsStretchOnlyChangedPixels) {
  MarkedDevice d;
  d.device.PrepareRows(d.logical, 0, TDeviceBuffer::kKeptRows);
  const TColor ink = RGBColor(0, 0, 200);
  d.logical.FillRect(MakeRect(20, 8, 30, 6), ink);  // the text
  int blocks = 0;
  d.device.ForEachKeptRows(0, TDeviceBuffer::kKeptRows, [&](Bitmap& rows, int firstRow) {
    EXPECT_EQ(firstRow, 0);
    rows.FillRect(MakeRect(20, 8, 30, 6), ink);
    ++blocks;
  });
  EXPECT_EQ(blocks, 1);
  d.logical.FillRect(MakeRect(10, 5, 4, 2), kBlack);  // a part's run
  d.device.EndRender(d.logical);
  EXPECT_EQ(d.At(20, 10), kBlack);
  EXPECT_EQ(d.At(27, 13), kBlack);
  EXPECT_EQ(d.At(28, 10), MarkedDevice::kMark);  // beyond the change
  EXPECT_EQ(d.At(18, 10), MarkedDevice::kMark);
  EXPECT_EQ(d.At(50, 20), MarkedDevice::kMark);  // the text
  // Later changes: exact in the kept rows, whole rows elsewhere.
  d.logical.FillRect(MakeRect(60, 2, 2, 1), kBlack);
  d.logical.FillRect(MakeRect(40, 40, 4, 2), kBlack);
  d.device.Sync(d.logical, d.logical.Bounds());
  EXPECT_EQ(d.At(120, 4), kBlack);
  EXPECT_EQ(d.At(124, 4), MarkedDevice::kMark);
  EXPECT_EQ(d.At(0, 80), kWhite);
  EXPECT_EQ(d.At(80, 80), kBlack);
}

}  // namespace
}  // namespace kiv
