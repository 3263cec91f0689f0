#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "page/named_rects.h"
#include "page/word_list.h"
#include "view/render.h"
#include "view/render_support.h"
#include "view/xbitmap.h"

namespace kiv {
namespace {

using render_test::RenderFixture;

// A long page of everything the band paints: a tiled background, plain and translucent
// round boxes, pictures, text, links that light up and a hover box.
std::string LongPage(int blocks) {
  std::string m = "<BODY BGCOLOR=#FFFFF0 BACKGROUND=tile.png>";
  for (int i = 0; i < blocks; ++i) {
    const std::string n = std::to_string(i);
    m += "<FONT SIZE=4><B>Abschnitt " + n + "</B></FONT><BR>"
         "Im Garten steht ein <I>alter</I> Apfelbaum mit vielen Zweigen, darunter eine Bank.<BR>"
         "<A HREF=\"seite" + n + ".htx\" FLASH=#FF0000>zur Seite " + n + "</A> und weiter<BR>"
         "<IMG SRC=\"bild.png\"" + (i % 2 ? " RADIUS=12 ALPHA=160" : "") + "><P>";
    if (i % 3 == 0)
      m += "<BOX COORDS=40," + std::to_string(200 * i + 30) + ",300,90 COLOR=#3060A0 SHAPE=ROUNDRECT "
           "RADIUS=30 ALPHA=120 BCOLOR=#000000 BWIDTH=2>";
  }
  return m + "<BOX COORDS=500,40,200,40 HREF=\"oben.htx\" ONCOLOR=#FF0000 OFFCOLOR=#404040>oben";
}

struct BandFixture : RenderFixture {
  BandFixture() {
    pictures.AddPicture("tile.png", render_test::GradientPicture(37, 23, 60));
    pictures.AddPicture("bild.png", render_test::GradientPicture(90, 50, 20));
  }
  // What the window shows at a scroll position (the scroll bar left out).
  Bitmap ScreenAt(int position) {
    page.SetScrollPosition(position);
    page.Invalidate();
    page.Update();
    const int w = page.Width() - TXScrollBar::kWidth - 1;
    Bitmap shot(w, page.Height());
    shot.CopyFrom(form.Surface(), {0, 0, w, page.Height()}, 0, 0);
    return shot;
  }
  static Bitmap Rows(const Bitmap& b, int top, int bottom) {
    Bitmap part(b.Width(), bottom - top);
    part.CopyFrom(b, {0, top, b.Width(), bottom}, 0, 0);
    return part;
  }
};

TEST_F(BandFixture, TheBufferHoldsABandAroundTheView) {
  Show(LongPage(60));
  ASSERT_GT(page.docHeight, 8 * 600);
  EXPECT_TRUE(page.bandRows.repaints);
  EXPECT_EQ(page.bandRows.top, 0);
  EXPECT_LE(page.Buffer().Height(), 600 + 2 * kBandMargin + 100);
  EXPECT_EQ(page.ScrollBar().Max(), page.docHeight - 600 + 16);

  const int bottom = page.ScrollBar().Max();
  ScreenAt(bottom);
  EXPECT_LE(page.bandRows.top, bottom);
  EXPECT_GE(page.bandRows.top + page.Buffer().Height(), bottom + 600);
  EXPECT_LE(page.Buffer().Height(), 600 + 2 * kBandMargin + 100);
}

TEST_F(BandFixture, ScrollingPastTheBandShowsThePageAlike) {
  Show(LongPage(30));
  // Steps of every size, each across or within a band; a row of the page looks the same
  // whichever band painted it.
  const int steps[] = {40, 40, 40, 40, 40, 40, 584, 584, 1500, 40, 13, 700};
  std::vector<std::pair<int, Bitmap>> seen;
  int position = 0;
  Bitmap before = ScreenAt(position);
  for (int step : steps) {
    const int next = position + step;
    SCOPED_TRACE(next);
    const int bandTop = page.bandRows.top;
    Bitmap after = ScreenAt(next);
    if (step < 600) {
      EXPECT_EQ(Rows(before, step, 600), Rows(after, 0, 600 - step));
    }
    if (step == 584) {
      EXPECT_NE(page.bandRows.top, bandTop) << "a page down paints a new band";
    }
    seen.emplace_back(next, after);
    position = next;
    before = std::move(after);
  }
  // Back up from the other side: other bands, the same rows.
  for (auto it = seen.rbegin(); it != seen.rend(); ++it) {
    SCOPED_TRACE(it->first);
    EXPECT_EQ(ScreenAt(it->first), it->second);
  }
}

TEST_F(BandFixture, WordsAndLinksOfTheWholePageAreThereWithoutScrolling) {
  Show(LongPage(30));
  // The last heading lies far below the band, yet right clicks find its words.
  TWordList& words = WordsOf(page);
  int lastHeading = -1;
  const auto& pieces = words.Pieces();
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i].rect.top > page.bandRows.top + page.Buffer().Height()) lastHeading = static_cast<int>(i);
  ASSERT_GE(lastHeading, 0);
  const Rect far = pieces[static_cast<std::size_t>(lastHeading)].rect;
  EXPECT_FALSE(words.HitWord(far.left + 1, far.top + 1).empty());

  // A link far down gets its images once its rows are painted, and lights up red.
  const tNamed_rectangle_list& rects = *page.linkRects;
  int deep = -1;
  for (int i = 0; i < rects.Count(); ++i)
    if (rects[i].rect.top > 4000) {
      deep = i;
      break;
    }
  ASSERT_GE(deep, 0);
  ScreenAt(rects[deep].rect.top - 300);
  ASSERT_NE(rects[deep].hover, nullptr);
  ASSERT_NE(rects[deep].normal, nullptr);
  EXPECT_EQ(rects[deep].hover->Width(), rects[deep].rect.Width());
  int red = 0;
  for (int y = 0; y < rects[deep].hover->Height(); ++y)
    for (int x = 0; x < rects[deep].hover->Width(); ++x) {
      const TColor c = rects[deep].hover->Pixel(x, y);
      red += RedOf(c) > 200 && GreenOf(c) < 80 && BlueOf(c) < 80;
    }
  EXPECT_GT(red, 10);
  EXPECT_NE(*rects[deep].hover, *rects[deep].normal);
}

TEST_F(BandFixture, APageLongerThanTheBufferLimitScrollsToItsEnd) {
  std::string m;
  for (int i = 0; i < 1200; ++i) m += "Zeile " + std::to_string(i) + "<P>";
  Show(m);
  ASSERT_GT(page.docHeight, kMaxBufferHeight);
  EXPECT_EQ(page.ScrollBar().Max(), page.docHeight - 600 + 16);
  const Bitmap end = ScreenAt(page.ScrollBar().Max());
  // The last line shows: some dark text pixels in the lower part of the window.
  int dark = 0;
  for (int y = 300; y < 600; ++y)
    for (int x = 0; x < end.Width(); ++x) dark += RedOf(end.Pixel(x, y)) < 100;
  EXPECT_GT(dark, 20);
}

// A page with translucent boxes blends its layers on the buffer's own pixels: no second
// buffer is kept between renders, however often the band is painted.
TEST_F(BandFixture, ABlendingPageKeepsNoSecondBuffer) {
  Show(LongPage(3));
  ASSERT_TRUE(page.composeMode);
  const Bitmap first = page.Buffer();
  form.WindowResized(1280, 1024);
  form.Repaint();
  ASSERT_TRUE(page.deviceBuffer);
  ASSERT_TRUE(page.composeBitmap);
  EXPECT_TRUE(page.composeBitmap->Empty());
  EXPECT_EQ(page.Buffer(), first);
}

TEST_F(BandFixture, APageWithPartsIsHeldWhole) {
  std::string m = "<BODY>";
  for (int i = 0; i < 80; ++i) m += "Zeile " + std::to_string(i) + "<P>";
  // A random box is painted once: the page is held whole, at the buffer's limit.
  Show(m + "<BOX COORDS=10,10,100,100 COLOR=#00FF00 SHAPE=RANDOM RADIUS=8>");
  EXPECT_FALSE(page.bandRows.repaints);
  EXPECT_EQ(page.Buffer().Height(), page.docHeight + 16);
}

}  // namespace
}  // namespace kiv
