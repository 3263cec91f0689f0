/*
 * Shows short pieces of markup on a page and checks the records its tags leave behind: boxes,
 * layout runs, link rectangles, picture formats and page colours. Each Show replaces the previous
 * page, so the tables run one case after another on the same fixture, and several tests show a
 * second page to check that the defaults return. Colours are written as #RRGGBB in the markup but
 * kept with red in the lowest byte, so #FF0000 is expected as 0x0000FF.
 */
#include <gtest/gtest.h>

#include "page/named_rects.h"
#include "view/body_tags.h"
#include "view/boxes.h"
#include "view/render_support.h"

namespace kiv {
namespace {

using render_test::RenderFixture;

// A page without boxes yields a shared default box instead of a bad index. Otherwise the reference
// points into the page's own list, which the next Show replaces, so it has to be fetched again for
// each case.
const TBox& FirstBox(TXPage& page) {
  static TBox none;
  return page.boxes && page.boxes->Count() > 0 ? (*page.boxes)[0] : none;
}

// Needs a page already shown, since the run list is used unchecked; null means the page has no
// picture run.
const tHTML_format* FirstPicture(TXPage& page) {
  for (const TXText& run : *page.layoutRuns)
    if (run.kind == rkPicture) return &*run.format;
  return nullptr;
}

TEST_F(RenderFixture, BoxAttributesMakeTheRecord) {
  struct Case {
    const char* markup;
    TBox expected;
    bool compose;
  };
  // Starts from a default TBox and applies only the differences, so attributes missing from the
  // markup are expected to keep their defaults.
  auto box = [](int x, int y, int w, int h, auto&& change) {
    TBox b;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    change(b);
    return b;
  };
  // Three coordinates give a growing box that starts 20 high. Values out of range do not pass
  // through: OFFSET=9999 is held at 500, a negative BWIDTH leaves the default, and the unknown
  // SHAPE=KREIS keeps the shape set before it. ELLIPSE takes its centre first: 400,300,100,50 has
  // its left edge at 400 - 50 = 350 and its top at 300 - 25 = 275.
  const Case cases[] = {
      {"<BOX COORDS=100,50,200>", box(100, 50, 200, 20, [](TBox& b) { b.grows = true; }), false},
      {"<BOX COORDS=1,2,3,4 SHAPE=ROUNDRECT COLOR=#00FF00>",
       box(1, 2, 3, 4, [](TBox& b) { b.shape = TBoxShape::RoundRect; b.filled = true; b.fillColor = 0x00FF00; }), true},
      {"<BOX COORDS=1,2,3,4 RADIUS=0>",
       box(1, 2, 3, 4, [](TBox& b) { b.shape = TBoxShape::RoundRect; b.radius = 0; }), false},
      {"<BOX COORDS=1,2,3,4 ALPHA=128 COLOR=#0000FF>",
       box(1, 2, 3, 4, [](TBox& b) { b.alpha = 128; b.filled = true; b.fillColor = 0xFF0000; }), true},
      {"<BOX COORDS=1,2,3,4 SHAPE=3D OFFSET=9 BWIDTH=2 BCOLOR=#FF0000 TOP YO=7 MODE=3>",
       box(1, 2, 3, 4, [](TBox& b) {
         b.shape = TBoxShape::Extruded; b.offset = 9; b.borderWidth = 2; b.borderColor = 0x0000FF;
         b.layer = 1; b.textOffset = 7; b.mode = 3; }), true},
      {"<BOX COORDS=1,2,3,4 SHAPE=RANDOM RADIUS=5 OFFSET=9999 BWIDTH=-4 SHAPE=KREIS>",
       box(1, 2, 3, 4, [](TBox& b) { b.shape = TBoxShape::Random; b.radius = 5; b.offset = 500; }), true},
      {"<ELLIPSE COORDS=400,300,100,50 COLOR=#FF0000 BWIDTH=3>",
       box(350, 275, 100, 50, [](TBox& b) {
         b.shape = TBoxShape::Ellipse; b.radius = 0; b.filled = true; b.fillColor = 0x0000FF; b.borderWidth = 3; }),
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    Show(c.markup);
    ASSERT_TRUE(page.boxes);
    const TBox& b = FirstBox(page);
    const TBox& e = c.expected;
    EXPECT_EQ(b.Bounds(), e.Bounds());
    EXPECT_EQ(b.grows, e.grows);
    EXPECT_EQ(b.shape, e.shape);
    EXPECT_EQ(b.filled, e.filled);
    // The colour of a box without a fill is left open; the same holds for the border colour below.
    if (e.filled) {
      EXPECT_EQ(b.fillColor, e.fillColor);
    }
    EXPECT_EQ(b.radius, e.radius);
    EXPECT_EQ(b.offset, e.offset);
    EXPECT_EQ(b.alpha, e.alpha);
    EXPECT_EQ(b.mode, e.mode);
    EXPECT_EQ(b.layer, e.layer);
    EXPECT_EQ(b.borderWidth, e.borderWidth);
    if (e.borderWidth > 0) {
      EXPECT_EQ(b.borderColor, e.borderColor);
    }
    EXPECT_EQ(b.textOffset, e.textOffset);
    EXPECT_EQ(page.composeMode, c.compose);
  }
}

TEST_F(RenderFixture, BoxMarksTheTextAreaAndThePageRectangles) {
  Show("<BOX COORDS=100,50,300,80 DEST SPECIAL YO=10 ALIGN=M>Mitte");
  EXPECT_EQ(page.destRect, (Rect{100, 50, 400, 130}));
  EXPECT_EQ(page.specialRect, (Rect{100, 50, 400, 130}));
  const TXText& marker = (*page.layoutRuns)[0];
  EXPECT_EQ(marker.kind, rkBoxMarker);
  // The marker carries the start of the text: the box top 50 plus YO 10. The word after it has -1,
  // so only the marker places the line.
  EXPECT_EQ(marker.format->lineTop, 60);
  EXPECT_EQ(marker.format->box, 0);
  const TXText& word = (*page.layoutRuns)[1];
  EXPECT_EQ(word.format->areaLeft, 100);
  EXPECT_EQ(word.format->areaWidth, 300);
  EXPECT_EQ(word.format->alignment, alCenter);
  EXPECT_EQ(word.format->lineTop, -1);
  // Clearing the page puts the rectangles back.
  Show("x");
  // These are the defaults, and they differ: the first rectangle is empty, the second is 80 x 20.
  EXPECT_EQ(page.destRect, (Rect{0, 0, 0, 0}));
  EXPECT_EQ(page.specialRect, (Rect{0, 0, 80, 20}));
  EXPECT_FALSE(page.boxes);
}

TEST_F(RenderFixture, BoxLinksAndReturnTarget) {
  page.SetVariable("ziel", "dort.htx");
  Show("<BOX COORDS=10,10,100,40 HREF=\"$ziel\" RETURN>"
       "<BOX COORDS=10,60,100,40 HREF=\"$leer\" BWIDTH=4 ONCOLOR=#FF0000>");
  ASSERT_TRUE(page.linkRects);
  const tNamed_rectangle_list& rects = *page.linkRects;
  ASSERT_EQ(rects.Count(), 2);
  EXPECT_EQ(rects.Name(rects[0].nameIndex), "dort.htx");
  EXPECT_EQ(rects[0].rect, (Rect{10, 10, 110, 50}));
  EXPECT_EQ(rects[0].normal, nullptr);
  EXPECT_EQ(page.enterTarget, "dort.htx");
  // An empty variable leaves the name as written; a border insets the hover rectangle.
  EXPECT_EQ(rects.Name(rects[1].nameIndex), "$leer");
  // The box itself spans 10,60 to 110,100; with a border of 4 the rectangle moves in by 2 at the
  // left and top and by 1 at the right and bottom.
  EXPECT_EQ(rects[1].rect, (Rect{12, 62, 109, 99}));
  EXPECT_NE(rects[1].normal, nullptr);
  // The box refers to its rectangle by index in the link list.
  EXPECT_EQ((*page.boxes)[1].hoverRect, 1);
}

TEST_F(RenderFixture, ImgAttributesFillThePictureFields) {
  pictures.AddPicture("b.png", render_test::GradientPicture(20, 10, 1));
  struct Case {
    const char* markup;
    int alpha;
    int mode;
    int scale;
    int align;
    bool compose;
  };
  // ALPHA is a percentage here, 50 * 255 / 100 = 127, while TRANSPARENT is subtracted from 255,
  // 255 - 200 = 55. COLOR picks mode 7 only if no MODE is given, in either order; FCOLOR sets 7
  // even after MODE=2. MODE=10 ends as 9, SCALE counts only with a percent sign, and ALIGN goes by
  // its letter, with an unknown one giving left rather than the bottom used when it is absent.
  const Case cases[] = {
      {"<IMG SRC=\"b.png\">", 255, 0, 100, paBottom, false},
      {"<IMG SRC=\"b.png\" ALPHA=50>", 127, 0, 100, paBottom, true},
      {"<IMG SRC=\"b.png\" TRANSPARENT=200>", 55, 0, 100, paBottom, true},
      {"<IMG SRC=\"b.png\" COLOR=#00FF00 MODE=2>", 255, 2, 100, paBottom, true},
      {"<IMG SRC=\"b.png\" MODE=2 COLOR=#00FF00>", 255, 2, 100, paBottom, true},
      {"<IMG SRC=\"b.png\" COLOR=#00FF00>", 255, 7, 100, paBottom, true},
      {"<IMG SRC=\"b.png\" MODE=2 FCOLOR=#00FF00>", 255, 7, 100, paBottom, true},
      {"<IMG SRC=\"b.png\" MODE=10 SCALE=50% ALIGN=center>", 255, 9, 50, paCenter, true},
      {"<IMG SRC=\"b.png\" SCALE=50 ALIGN=Xyz>", 255, 0, 100, paX, false},
      {"<IMG SRC=\"b.png\" ALIGN=q RADIUS=5>", 255, 0, 100, paLeft, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    Show(c.markup);
    const tHTML_format* f = FirstPicture(page);
    ASSERT_NE(f, nullptr);
    // The picture was found in the folder; -1 would mean none.
    EXPECT_NE(f->picture, -1);
    EXPECT_EQ(f->alpha, c.alpha);
    EXPECT_EQ(f->mode, c.mode);
    EXPECT_EQ(f->scale, c.scale);
    EXPECT_EQ(f->pictureAlign, c.align);
    EXPECT_EQ(page.composeMode, c.compose);
  }
  Show("<IMG SRC=\"b.png\" FCOLOR=#00FF00 ALT=\"Baum\">");
  const tHTML_format* f = FirstPicture(page);
  ASSERT_NE(f, nullptr);
  // A frame colour shares the field of the hover picture, told apart by the added base.
  EXPECT_EQ(f->hoverPicture, kFrameColourBase + 0x00FF00);
  EXPECT_EQ(f->altText, "Baum");
  EXPECT_EQ(f->tint, 0x0000FFu);  // the tint stays red: FCOLOR gives the frame colour
}

TEST_F(RenderFixture, BodySetsThePageColours) {
  // Every byte differs, so a swapped field or colour channel would show.
  Show("<BODY BGCOLOR=#010203 TEXT=#040506 LINK=#070809 GAP=#0A0B0C KLOTZ=#0D0E0F "
       "KBGR=#101112 MCHAN=#131415 MCHAUS=#161718 ONSHOW=\"x\">");
  EXPECT_EQ(page.ColorBGR(), RGBColor(1, 2, 3));
  EXPECT_EQ(page.ColorTXT(), RGBColor(4, 5, 6));
  EXPECT_EQ(page.linkColor, RGBColor(7, 8, 9));
  EXPECT_EQ(page.gapColor, RGBColor(10, 11, 12));
  EXPECT_EQ(page.klotzColor, RGBColor(13, 14, 15));
  EXPECT_EQ(page.kbgrColor, RGBColor(16, 17, 18));
  EXPECT_EQ(page.choiceOnColor, RGBColor(19, 20, 21));
  EXPECT_EQ(page.choiceOffColor, RGBColor(22, 23, 24));
  Show("x");
  EXPECT_EQ(page.ColorBGR(), kWhite);
  EXPECT_EQ(page.choiceOnColor, 0x0000FFu);
  EXPECT_EQ(page.choiceOffColor, RGBColor(128, 128, 128));
}

TEST_F(RenderFixture, BodyFormColoursTheWindowWithTheBackgroundSoFar) {
  Show("<BODY BGCOLOR=#FF0000 FORM>");
  EXPECT_EQ(form.color, RGBColor(255, 0, 0));
  // FORM comes before BGCOLOR here and takes the new page's default white, not the red of the page
  // before.
  Show("<BODY FORM BGCOLOR=#00FF00>");
  EXPECT_EQ(form.color, kWhite);
  // FORM is applied each time it occurs, so the last one, after BGCOLOR, decides.
  Show("<BODY FORM=egal BGCOLOR=#0000FF FORM>");
  EXPECT_EQ(form.color, RGBColor(0, 0, 255));
}

}  // namespace
}  // namespace kiv
