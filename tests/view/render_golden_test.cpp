/*
 * Renders whole pages from markup and compares them with stored reference pictures: text,
 * pictures, and the window with its scroll bar. The fixture's Show lays out and paints the page,
 * and MatchesGolden then compares the result under a name. Small differences are allowed, so these
 * tests guard the general look, while exact positions need tests of their own.
 */
#include <gtest/gtest.h>

#include "support/golden.h"
#include "view/render_support.h"

namespace kiv {
namespace {

using render_test::RenderFixture;
using test::MatchesGolden;

// Font rasterisation may differ by a few edge pixels between FreeType builds.
constexpr int kTolerance = 40;
// A page of 800 by 600 has 480000 pixels, so 400 are less than a tenth of a percent.
constexpr int kAllowedPixels = 400;

TEST_F(RenderFixture, TextInSizesFacesAndStyles) {
  // The literal is split after \xDF because the following e would be read as a hex digit. TRACKING
  // and BCOLOR are switched off again after use, or they would carry on into the lines below.
  Show("<BODY BGCOLOR=#FFFFF0 TEXT=#202040>"
       "<FONT SIZE=1>Gr\xF6\xDF" "e eins</FONT> <FONT SIZE=2>zwei</FONT> <FONT SIZE=3>drei</FONT> "
       "<FONT SIZE=4>vier</FONT> <FONT SIZE=5>f\xFCnf</FONT> <FONT SIZE=6>sechs</FONT> "
       "<FONT SIZE=7>sieben</FONT><BR>"
       "<FONT FACE=\"Arial\" SIZE=5>Arial: <B>fett</B> <I>kursiv</I> <U>unterstrichen</U> "
       "<B><I>beides</I></B></FONT><BR>"
       "<FONT FACE=\"Times New Roman\" SIZE=5>Times: <B>fett</B> <I>kursiv</I> \xC7 \xE9 \xDF \xF1</FONT><BR>"
       "<FONT FACE=\"Courier New\" SIZE=5>Courier: <B>fett</B> 0123456789</FONT><BR>"
       "<FONT SIZE=5 TRACKING=6>Sperrsatz mit Abstand</FONT><FONT TRACKING=0><BR>"
       "<FONT SIZE=5 COLOR=#C00000 BCOLOR=#FFFF80>Hintergrund hinter dem Text</FONT>"
       "<FONT BCOLOR=OFF><BR>"
       "<FONT SIZE=30>Drei\xDFig Pixel hoch</FONT><P>"
       "<BOX COORDS=40,330,360 COLOR=#D8E8FF BCOLOR=#3050A0 BWIDTH=2 SHAPE=ROUNDRECT RADIUS=24 "
       "ALIGN=B YO=6><FONT SIZE=4>Ein Absatz im Blocksatz: die Zeilen f\xFCllen die ganze Breite "
       "des Kastens, nur die letzte Zeile bleibt links ausgerichtet, wie es sich geh\xF6rt.</FONT>"
       "<BOX COORDS=420,330,340,120 COLOR=#FFE0E0 ALIGN=CENTER><FONT SIZE=5>zentriert<BR>"
       "<I>in einem Kasten</I></FONT>"
       "<BOX COORDS=420,470,340,60 ALIGN=RIGHT BCOLOR=#008000 BWIDTH=1><FONT SIZE=4>rechtsb\xFCndig</FONT>");
  EXPECT_TRUE(MatchesGolden(page.Buffer(), "render_text", kTolerance, kAllowedPixels));
}

TEST_F(RenderFixture, PicturesRoundedTranslucentAndTinted) {
  // The last argument, 0 to 180 in steps of 60, makes the four pictures differ, so a mixed-up
  // picture shows in the result.
  for (int i = 0; i < 4; ++i)
    pictures.AddPicture("bild" + std::to_string(i) + ".png", render_test::GradientPicture(150, 110, i * 60));
  Bitmap stripes(800, 600, kWhite);
  // Stripes of 12 pixels in every 24 show through where a picture or box is translucent or its
  // corners are cut off.
  for (int y = 0; y < 600; y += 24) stripes.FillRect({0, y, 800, y + 12}, RGBColor(200, 220, 200));
  pictures.AddPicture("streifen.png", stripes);
  Show("<BODY BACKGROUND=streifen.png>"
       "<IMG SRC=\"bild0.png\"> <IMG SRC=\"bild1.png\" RADIUS=40> "
       "<IMG SRC=\"bild2.png\" ALPHA=50> <IMG SRC=\"bild3.png\" RADIUS=60 TRANSPARENT=100><P>"
       "<IMG SRC=\"bild0.png\" COLOR=#0000FF> <IMG SRC=\"bild1.png\" MODE=2> "
       "<IMG SRC=\"bild2.png\" SCALE=50%> <IMG SRC=\"bild3.png\" MODE=4 RADIUS=20><P>"
       "<IMG SRC=\"bild1.png\" ALIGN=CENTER>"
       "<BOX COORDS=200,420,300,120 COLOR=#4060FF ALPHA=110 SHAPE=ROUNDRECT RADIUS=40 TOP>"
       "<ELLIPSE COORDS=600,480,260,100 COLOR=#FFA000 BCOLOR=#000000 BWIDTH=3>");
  EXPECT_TRUE(MatchesGolden(page.Buffer(), "render_pictures", kTolerance, kAllowedPixels));
}

}  // namespace
}  // namespace kiv

namespace kiv {
namespace {

using render_test::RenderFixture;
using test::MatchesGolden;

TEST_F(RenderFixture, ScrolledWindowWithItsScrollBar) {
  std::string markup = "<BODY BGCOLOR=#F0F4FF>";
  for (int i = 0; i < 40; ++i)
    markup += "<FONT SIZE=5>Zeile " + std::to_string(i + 1) + ": das Haus, der Baum, die Blume</FONT><BR>";
  Show(markup);
  // The forty large lines are taller than the window, so there is room to scroll. The bar moves
  // first and the form is repainted after it, because the picture compared is the window surface
  // and not the page buffer, which has no scroll bar.
  page.ScrollBar().SetPosition(200);
  form.Repaint();
  EXPECT_TRUE(MatchesGolden(form.Surface(), "render_scrolled", 40, 400));
}

}  // namespace
}  // namespace kiv
