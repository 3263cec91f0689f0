/*
 * Shows pages from markup, or from runs built by hand, and checks what rendering leaves behind:
 * the page buffer, the scroll bar, the images for links, the word list, and the events raised.
 * Tests read the page buffer for what was rendered, and repaint the form and read its surface for
 * what the window shows. CountColour and CountNear measure areas instead of single pixels, since
 * the edges of letters are blended. RunRectOf turns a laid-out run into the area to measure. Timed
 * behaviour runs on a manual clock, so no test has to wait.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "page/layout.h"
#include "page/named_rects.h"
#include "page/word_list.h"
#include "platform/event_loop.h"
#include "view/boxes.h"
#include "view/picture_list.h"
#include "sound/xplayer.h"
#include "view/interaction.h"
#include "view/render.h"
#include "support/message_recorder.h"
#include "tasks/drag_tags.h"
#include "tasks/typing_tags.h"
#include "view/render_support.h"

namespace kiv {
namespace {

using Messages = test::MessageRecorder;
using render_test::RenderFixture;

// Counts exact matches only. The area is first cut to the bitmap, so one that lies partly or
// wholly outside gives a smaller count or 0 instead of a read beyond the pixels.
int CountColour(const Bitmap& b, Rect r, TColor c) {
  int n = 0;
  r = r.Intersect(b.Bounds());
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += b.Pixel(x, y) == c;
  return n;
}

// Pixels close to a colour (text edges are blended).
int CountNear(const Bitmap& b, Rect r, TColor c, int tolerance = 40) {
  int n = 0;
  r = r.Intersect(b.Bounds());
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      TColor p = b.Pixel(x, y);
      // Each channel is compared alone and the limit is included. With the green 0x008000 and a
      // tolerance of 10, green may lie from 118 to 138 while red and blue may reach 10.
      if (std::abs(RedOf(p) - RedOf(c)) <= tolerance && std::abs(GreenOf(p) - GreenOf(c)) <= tolerance &&
          std::abs(BlueOf(p) - BlueOf(c)) <= tolerance)
        ++n;
    }
  return n;
}

// A run stores its baseline, not its top. With a baseline of 100, an ascent of 15 and a descent of
// 4 the area goes from 85 to 104, the lower end excluded.
Rect RunRectOf(const TXText& run) {
  return {run.x, run.baseline - run.ascent, run.x + run.width, run.baseline + run.descent};
}

// Builds a page from runs made here (the way the link tags would make them), then lays
// it out and renders it.
struct RunPage {
  // Clearing the page removes the runs of an earlier page, so a test can build several pages in
  // turn.
  explicit RunPage(TXPage& p) : page(p) { page.ClearPage(); }
  void Word(const tHTML_format& f, const std::string& text) { page.runs.AddText(f, false, text); }
  // The run is added like text and then marked as a blank, so that tests which look for rkWord
  // pass over it.
  void Blank(const tHTML_format& f) { page.runs.AddText(f, false, " ").kind = rkBlank; }
  // Does by hand the steps that turn runs into a picture, and the order matters: the lines are
  // laid out, the layout is finished, and only then is the page painted from the top. Words added
  // after this call are not in the picture.
  void Finish() {
    page.LayoutPage();
    FinishPageLayout(page);
    page.scrollOffset = 0;
    page.RenderPage();
  }
  TXPage& page;
};

TEST_F(RenderFixture, ShortPageFillsTheClientAndHidesTheScrollBar) {
  Show("<BODY BGCOLOR=#102030>Kurz");
  EXPECT_EQ(page.Buffer().Width(), 800);
  EXPECT_EQ(page.Buffer().Height(), 600);
  EXPECT_FALSE(page.ScrollBar().Visible());
  EXPECT_EQ(BufferPixel(790, 590), RGBColor(0x10, 0x20, 0x30));
}

TEST_F(RenderFixture, TallPageGetsAMarginAndAScrollBar) {
  std::string markup;
  for (int i = 0; i < 60; ++i) markup += "Zeile " + std::to_string(i) + "<P>";
  Show(markup);
  // The page must be taller than the view and two margins. On a shorter page the buffer height
  // checked next could be limited by the document instead of by the view.
  ASSERT_GT(page.docHeight, 600 + 2 * kBandMargin);
  // The buffer holds the view and the margin below it.
  EXPECT_EQ(page.Buffer().Height(), 600 + kBandMargin);
  EXPECT_TRUE(page.ScrollBar().Visible());
  // The range leaves 16 pixels beyond the end of the document, and a page step of 584 keeps 16
  // pixels of the old view in sight.
  EXPECT_EQ(page.ScrollBar().Max(), page.docHeight - 600 + 16);
  EXPECT_EQ(page.ScrollBar().LargeChange(), 600 - 16);
  EXPECT_EQ(page.ScrollBar().Position(), 0);
}

TEST_F(RenderFixture, BackgroundPictureIsTiledOrDrawnOnce) {
  Bitmap tile = render_test::GradientPicture(30, 20, 40);
  pictures.AddPicture("tile.png", tile);
  Show("<BODY BGCOLOR=#00FF00 BACKGROUND=tile.png>");
  // The expected pixel comes from the position within the tile: (45,25) is pixel (15,5) of a tile
  // of 30 by 20, and (795,595) is pixel (15,15). The last point also reaches a tile cut off by the
  // edge.
  for (Point p : {Point{0, 0}, Point{30, 20}, Point{795, 595}, Point{45, 25}})
    EXPECT_EQ(BufferPixel(p.x, p.y), tile.Pixel(p.x % 30, p.y % 20)) << p.x << "," << p.y;

  Bitmap big = render_test::GradientPicture(900, 700, 10);
  pictures.AddPicture("big.png", big);
  Show("<BODY BGCOLOR=#00FF00 BACKGROUND=big.png>");
  EXPECT_EQ(BufferPixel(799, 599), big.Pixel(799, 599));

  // A background that cannot be loaded is ignored without a message.
  Messages messages;
  Show("<BODY BGCOLOR=#00FF00 BACKGROUND=fehlt.png>");
  EXPECT_EQ(BufferPixel(400, 300), RGBColor(0, 255, 0));
  EXPECT_TRUE(messages.calls.empty());
}

TEST_F(RenderFixture, LinkColourIsResolvedWhenPainting) {
  RunPage build(page);
  tHTML_format f;
  // This value stands for the page's link colour and is not a colour itself. It stays in the run
  // until painting, which is why a LINK read later still counts.
  f.color = kColorPageLink;
  f.size = 7;
  build.Word(f, "Link");
  // LINK arrives after the text.
  std::string body = "<BODY LINK=#FF0000>\r";
  // The closing NUL is added by hand, because a string made from a literal ends before the first
  // NUL in it.
  body.push_back('\0');
  page.ScanText(body, false);
  build.Finish();
  ASSERT_GE(page.layoutRuns->Count(), 1);
  Rect r = RunRectOf((*page.layoutRuns)[0]);
  EXPECT_GT(CountColour(page.Buffer(), r, RGBColor(255, 0, 0)), 20);
  // No pixel may be left in the default link colour, which would mean that the colour was fixed
  // when the word was added.
  EXPECT_EQ(CountNear(page.Buffer(), r, 0x008000, 10), 0);
}

TEST_F(RenderFixture, InvisiblePlaceholderIsNeitherDrawnNorRegistered) {
  Show("<FONT SIZE=7>a &yuml; b");
  const tFormatted_text_list& runs = *page.layoutRuns;
  int placeholder = -1;
  for (int i = 0; i < runs.Count(); ++i)
    if (runs[i].text == "\xFF") placeholder = i;
  // The placeholder must exist as a run with a real area. Otherwise the checks that nothing is
  // drawn would pass without testing anything.
  ASSERT_NE(placeholder, -1);
  Rect r = RunRectOf(runs[placeholder]);
  ASSERT_FALSE(r.IsEmpty());
  // Each pixel of its area is white, so the run takes up room but leaves no ink.
  EXPECT_EQ(CountColour(page.Buffer(), r, kWhite), r.Width() * r.Height());
  EXPECT_EQ(WordsOf(page).Phrases(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(RenderFixture, InverseTextStandsOnTheTextColour) {
  struct Case {
    const char* title;
    const char* markup;
    TColor text, background;
  };
  const TColor navy = RGBColor(0x1d, 0x35, 0x57), orange = RGBColor(0xe7, 0x6f, 0x51);
  // The last two values are the colour of the letters and of the area behind them. The first two
  // cases swap text and background; in the link case the letters are expected in black on the link
  // colour.
  const Case cases[] = {
      {"page colours: white on black", "<FONT SIZE=7><INV>MMM</INV> MMM", kWhite, 0},
      {"the page's text colour behind, the set background as the text",
       "<BODY TEXT=#1d3557><FONT SIZE=7 BCOLOR=#e76f51><CLEAR><INV>MMM</INV> MMM", orange, navy},
      {"inside a link: the link colour behind", "<BODY LINK=#1d3557><FONT SIZE=7><A HREF=x.htm><INV>MMM</INV></A> MMM",
       0, navy},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Show(c.markup);
    const tFormatted_text_list& runs = *page.layoutRuns;
    std::vector<const TXText*> words;
    for (int i = 0; i < runs.Count(); ++i)
      if (runs[i].text == "MMM") words.push_back(&runs[i]);
    ASSERT_EQ(words.size(), 2u);
    const Rect inverse = RunRectOf(*words[0]);
    const int area = inverse.Width() * inverse.Height();
    // The limits are loose because the share of ink depends on the font: a third of the area in
    // the exact background colour, and a tenth near the letter colour.
    EXPECT_GT(CountColour(page.Buffer(), inverse, c.background), area / 3);
    EXPECT_GT(CountNear(page.Buffer(), inverse, c.text, 10), area / 10);
    // After /INV the text is back on the page.
    const Rect after = RunRectOf(*words[1]);
    EXPECT_GT(CountColour(page.Buffer(), after, kWhite), after.Width() * after.Height() / 2);
  }
}

TEST_F(RenderFixture, HoverColourGivesEveryLinkedWordTwoImages) {
  for (bool withHover : {true, false}) {
    SCOPED_TRACE(withHover);
    RunPage build(page);
    tHTML_format f;
    f.size = 7;
    f.color = kColorPageLink;
    // The words share one link index but get a rectangle each, which the loop below finds by the
    // number of the run.
    f.linkIndex = LinkRectsOf(page).AddName("ziel.htx");
    if (withHover) {
      // Colour and flag are set together. In the second round neither is set, and the rectangles
      // must then carry no images.
      f.hoverColor = RGBColor(255, 0, 0);
      f.hasHover = 1;
    }
    const char* words[] = {"eins", "zwei", "drei"};
    for (int i = 0; i < 3; ++i) {
      if (i > 0) build.Blank(f);
      build.Word(f, words[i]);
    }
    build.Finish();
    const tFormatted_text_list& runs = *page.layoutRuns;
    const tNamed_rectangle_list& rects = *page.linkRects;
    int wordsSeen = 0;
    for (int i = 0; i < runs.Count(); ++i) {
      if (runs[i].kind != rkWord) continue;
      ++wordsSeen;
      // Gives -1 when a run has no rectangle. The blanks between the words were skipped above, so
      // each run that comes this far must have one.
      int k = rects.FindRectOfRun(i);
      ASSERT_NE(k, -1);
      const tNamedRect& r = rects[k];
      if (!withHover) {
        EXPECT_EQ(r.normal, nullptr);
        EXPECT_EQ(r.hover, nullptr);
        continue;
      }
      ASSERT_NE(r.normal, nullptr);
      ASSERT_NE(r.hover, nullptr);
      Rect all = r.normal->Bounds();
      // Each image must hold its own colour and none of the other, so neither is a copy of the
      // other or a mix of both.
      EXPECT_GT(CountNear(*r.normal, all, 0x008000, 10), 10);
      EXPECT_EQ(CountNear(*r.normal, all, RGBColor(255, 0, 0), 10), 0);
      EXPECT_GT(CountNear(*r.hover, all, RGBColor(255, 0, 0), 10), 10);
      EXPECT_EQ(CountNear(*r.hover, all, 0x008000, 10), 0);
    }
    // Makes sure the loop saw all three words and did not pass because the list was empty.
    EXPECT_EQ(wordsSeen, 3);
    // The buffer shows the link as painted, in the link colour.
    EXPECT_GT(CountNear(page.Buffer(), RunRectOf(runs[0]), 0x008000, 10), 10);
  }
}

TEST_F(RenderFixture, HoverBoxTintsItsNormalAndHoverImages) {
  Show("<BOX COORDS=100,100,200,50 COLOR=#FFFFFF HREF=\"x.htx\" ONCOLOR=#FF0000 "
       "OFFCOLOR=#0000FF ONCOL2=#FFFF00 OFFCOL2=#00FFFF>Hallo");
  ASSERT_TRUE(page.boxes);
  const TBox& box = (*page.boxes)[0];
  // A box without a link rectangle would have a negative index here, so the index is checked
  // before it is used.
  ASSERT_GE(box.hoverRect, 0);
  const tNamedRect& r = (*page.linkRects)[box.hoverRect];
  ASSERT_NE(r.normal, nullptr);
  ASSERT_NE(r.hover, nullptr);
  // The body is black before tinting: dark pixels take the tint colours.
  EXPECT_EQ(CountNear(*r.normal, {150, 45, 151, 46}, RGBColor(0, 0, 255), 2), 1);
  EXPECT_EQ(CountNear(*r.hover, {150, 45, 151, 46}, RGBColor(255, 0, 0), 2), 1);
  EXPECT_EQ(CountNear(page.Buffer(), {250, 145, 251, 146}, RGBColor(0, 0, 255), 2), 1);
  // The framed text was white: it shows the backgrounds.
  EXPECT_GT(CountNear(*r.normal, r.normal->Bounds(), RGBColor(0, 255, 255), 30), 20);
  EXPECT_GT(CountNear(*r.hover, r.hover->Bounds(), RGBColor(255, 255, 0), 30), 20);
}

TEST_F(RenderFixture, AbsurdBoxesAreClippedAndTheBufferStaysBounded) {
  // The markup mixes sizes near the int limit with huge borders, offsets and radii, also on boxes
  // with hover images. The test asks that the page gets through and that the buffer follows the
  // window width and the height limit, not the sizes in the markup.
  Show("<BOX COORDS=-2000000000,-2000000000,2147483647,2147483647 COLOR=#FF0000 "
       "SHAPE=ROUNDRECT ALPHA=100 RADIUS=10000 BWIDTH=500 OFFSET=500>Text "
       "<ELLIPSE COORDS=10,10,2000000000,2000000000 COLOR=#00FF00>"
       "<BOX COORDS=10,2000000000,100,100 COLOR=#00FF00 SHAPE=RANDOM RADIUS=1>mehr "
       "<BOX COORDS=5,5,50,50 SHAPE=3D OFFSET=-500 BWIDTH=3 COLOR=#0000FF>"
       "<BOX COORDS=-5000000,0,2147483647,2147483647 HREF=\"x.htx\" ONCOLOR=#FF0000 OFFCOLOR=#00FF00>"
       "<BOX COORDS=10,10,300,200 HREF=\"y.htx\" ONCOLOR=#FF0000 BWIDTH=500 COLOR=#FFFFFF>");
  EXPECT_LE(page.Buffer().Height(), kMaxBufferHeight);
  EXPECT_EQ(page.Buffer().Width(), 800);
}

TEST_F(RenderFixture, PicturesThatFailAreReportedAndThePageGoesOn) {
  // The data starts with the bytes of a JPEG but goes on with plain text, so the file is found and
  // fails in decoding. The other failure below is a file that does not exist.
  pictures.AddFile("kaputt.jpg", std::string("\xFF\xD8\xFF\xE0 not really a jpeg"));
  pictures.AddPicture("gut.png", render_test::GradientPicture(40, 30, 5));
  Messages messages;
  Show("<BODY BGCOLOR=#FFFFFF><IMG SRC=\"fehlt.jpg\"> <IMG SRC=\"kaputt.jpg\"> "
       "<IMG SRC=\"gut.png\" RADIUS=10 ALPHA=50> Text");
  // One message for each bad picture, in the order of the markup, and none for the good one.
  ASSERT_EQ(messages.calls.size(), 2u);
  EXPECT_NE(messages.calls[0].text.find("fehlt.jpg"), std::string::npos);
  EXPECT_NE(messages.calls[0].text.find("konnte nicht geladen werden!"), std::string::npos);
  EXPECT_NE(messages.calls[1].text.find("kaputt.jpg"), std::string::npos);
  // The good picture and the text are on the page.
  int pictureRun = -1;
  for (int i = 0; i < page.layoutRuns->Count(); ++i)
    if ((*page.layoutRuns)[i].format->picture != -1) pictureRun = i;
  ASSERT_NE(pictureRun, -1);
  EXPECT_TRUE(page.composeMode);
}

TEST_F(RenderFixture, TimedJumpFiresOnlyWithAutoJump) {
  EventLoop& loop = EventLoop::Instance();
  // From here on time moves only with AdvanceClock, and a timer that is due runs in
  // ProcessMessages. Both calls are needed before a result can be checked.
  loop.UseManualClock(true);
  // The jump runs its link: a command link shows as the command it raises.
  std::vector<std::string> executed;
  page.OnCommand = [&](const std::string& c) { executed.push_back(c); };
  page.SetVariable("ziel", "\xA7weiter");
  for (bool autoJump : {true, false}) {
    SCOPED_TRACE(autoJump);
    executed.clear();
    page.SetAutoJump(autoJump);
    Show("<BODY WAIT=\"3000,$ziel\">Warten");
    // One millisecond short of the 3000, nothing may happen yet. Two more bring the clock to 3001,
    // and a further 3001 would be enough for a second jump if the timer repeated.
    loop.AdvanceClock(2999);
    loop.ProcessMessages();
    EXPECT_TRUE(executed.empty());
    loop.AdvanceClock(2);
    loop.ProcessMessages();
    loop.AdvanceClock(3001);
    loop.ProcessMessages();  // fires once only
    EXPECT_EQ(executed, autoJump ? std::vector<std::string>{"weiter"} : std::vector<std::string>{});
  }
  // Clearing the page stops a pending jump; a value without a comma sets nothing.
  page.SetAutoJump(true);
  executed.clear();
  // The second page replaces the first before its 1000 ms are over. The 5000 ms that follow would
  // fire both a jump left over from the first page and one wrongly set by the second.
  Show("<BODY WAIT=\"1000,\xA7weg\">");
  Show("<BODY WAIT=\"1000\">leer");
  loop.AdvanceClock(5000);
  loop.ProcessMessages();
  EXPECT_TRUE(executed.empty());
  // The event loop is a single shared object, so the real clock has to be back before another test
  // uses it.
  loop.UseManualClock(false);
}

TEST_F(RenderFixture, PageShowActionPlaysMp3AndRaisesOtherValues) {
  std::vector<std::string> commands;
  page.OnCommand = [&](const std::string& c) { commands.push_back(c); };
  // Three bytes are enough, because the test looks only at the file name the player was given and
  // not at the sound.
  std::ofstream(pictures.Folder() + "klang.mp3") << "ID3";
  Show("<BODY ONSHOW=\"klang.mp3\">");
  // The link plays the sound on the page's player.
  EXPECT_EQ(PagePlayer(page).fileName, pictures.Folder() + "klang.mp3");
  // Emptied so that the check below can show that neither of the next two values reached the
  // player.
  PagePlayer(page).fileName.clear();
  Show("<BODY ONSHOW=\"KLANG.MP3\">");
  Show("<BODY ONSHOW=\"music on\">");
  EXPECT_EQ(PagePlayer(page).fileName, "");
  // The name in capitals arrives as a command with its spelling unchanged and is not played.
  EXPECT_EQ(commands, (std::vector<std::string>{"KLANG.MP3", "music on"}));
}

TEST_F(RenderFixture, TitleIsReportedOnEveryRender) {
  std::vector<std::string> titles;
  page.OnTitleChange = [&](const std::string& t) { titles.push_back(t); };
  Show("<TITLE>Haus</TITLE>x");
  Show("y");
  // The second page has no title. It must report the default and not keep the title of the page
  // before.
  EXPECT_EQ(titles, (std::vector<std::string>{"Haus", "ohne Titel"}));
}

TEST_F(RenderFixture, PaintCopiesTheVisibleBandAndScrollingMovesIt) {
  std::string markup = "<BODY BGCOLOR=#FFFFFF>";
  // Bands of 20 pixels, blue for even and red for odd numbers, so the colour tells which part of
  // the page is seen. Row 5 lies in band 0 and row 25 in band 1.
  for (int i = 0; i < 80; ++i)
    markup += "<BOX COORDS=0," + std::to_string(i * 20) + ",700,20 COLOR=#" +
              (i % 2 ? std::string("FF0000") : std::string("0000FF")) + ">";
  markup += "<BOX COORDS=0,2000,10,10 COLOR=#000000>";
  // The extra lines make the page much taller than the window, which gives the bar room to move.
  for (int i = 0; i < 100; ++i) markup += "z<P>";
  Show(markup);
  ASSERT_TRUE(page.ScrollBar().Visible());
  form.Repaint();
  Bitmap& screen = form.Surface();
  EXPECT_EQ(screen.Pixel(100, 5), RGBColor(0, 0, 255));
  EXPECT_EQ(screen.Pixel(100, 25), RGBColor(255, 0, 0));

  int offsets = 0;
  page.ScrollBar().SetPosition(20);  // as if the user moved the bar
  EXPECT_EQ(page.scrollOffset, 20);
  form.Repaint();
  // Row 5 of the window is now row 25 of the page, in the red band.
  EXPECT_EQ(screen.Pixel(100, 5), RGBColor(255, 0, 0));
  page.MouseWheel(-120, 0, 100, 100);  // one notch down
  // One notch moves 40 pixels, from 20 to 60. The hundred notches back would lead far above the
  // page, so the offset stops at 0.
  EXPECT_EQ(page.scrollOffset, 60);
  page.MouseWheel(120 * 100, 0, 100, 100);
  EXPECT_EQ(page.scrollOffset, 0);
  (void)offsets;

  // A new background colour blanks the page until the next render.
  page.SetColorBGR(RGBColor(1, 2, 3));
  form.Repaint();
  EXPECT_EQ(screen.Pixel(100, 5), RGBColor(1, 2, 3));
}

TEST_F(RenderFixture, ChangedPictureIsShownOnTheScreenOnly) {
  pictures.AddPicture("b.png", render_test::GradientPicture(60, 40, 3));
  Show("<IMG SRC=\"b.png\">");
  ASSERT_TRUE(page.pictures);
  TXPicture* picture = page.pictures->Item(0);
  ASSERT_NE(picture, nullptr);
  // The middle of the 60 by 40 picture, counted from where it was last drawn, so the text layout
  // does not matter.
  const Point at{picture->drawnX + 30, picture->drawnY + 20};
  const TColor before = BufferPixel(at.x, at.y);
  picture->bitmap.Fill(RGBColor(255, 0, 0));
  // Filling the bitmap tells nobody. This call announces the change, and the repaint then brings
  // it to the window.
  picture->Changed();
  form.Repaint();
  EXPECT_EQ(form.Surface().Pixel(at.x, at.y), RGBColor(255, 0, 0));
  // The page buffer keeps the old picture until the page is rendered again.
  EXPECT_EQ(BufferPixel(at.x, at.y), before);
}

TEST_F(RenderFixture, GrowingBoxEndsBelowItsText) {
  // COORDS has only three numbers here, so the box has no height of its own and takes it from the
  // text.
  Show("<BOX COORDS=100,50,200 COLOR=#FFFF00>eins zwei drei vier f\xFCnf sechs sieben acht neun zehn "
       "elf zw\xF6lf dreizehn vierzehn");
  ASSERT_TRUE(page.boxes);
  const TBox& box = (*page.boxes)[0];
  int lastBaseline = 0;
  for (const TXText& run : *page.layoutRuns)
    if (run.kind == rkWord) lastBaseline = std::max(lastBaseline, run.baseline);
  // The box ends 4 pixels below the last baseline. The check that the height is over 20 shows that
  // the text went beyond one line.
  EXPECT_EQ(box.height, lastBaseline - box.y + 4);
  EXPECT_GT(box.height, 20);
  // The last row of the box is still filled. Column 101 is at the left edge, where it should meet
  // no letters.
  EXPECT_EQ(BufferPixel(101, 50 + box.height - 1), RGBColor(255, 255, 0));
}

// Every piece of the word list as "phrase@left,top,right,bottom", in its order.
std::string WordPieces(TXPage& page) {
  std::string out;
  const TWordList& words = WordsOf(page);
  for (const tWordPiece& piece : words.Pieces()) {
    const Rect& r = piece.rect;
    // A piece holds the number of its phrase, so several pieces can name the same one. That is how
    // each word of a W phrase comes out with the full phrase and its own area.
    out += words.Phrases()[static_cast<std::size_t>(piece.phrase)] + "@" + std::to_string(r.left) + "," +
           std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom) + "\n";
  }
  return out;
}

// The right click offers what the page shows: alt texts of the pictures, then the words in
// the order of the runs, W phrases and hover links as one phrase, punctuation around a phrase
// left out, and neither gaps, holes nor placeholders.
TEST_F(RenderFixture, TheWordListHoldsTheWordsThePageShows) {
  // The tags for typing and dragging have to be known before Show reads the markup that uses them.
  RegisterTypingTags();
  RegisterDragTags();
  pictures.AddPicture("b.png", render_test::GradientPicture(40, 30, 10));
  Show("<W>ein ganzer Satz</W> Der <B>Hund</B>, \"lief\" (schnell).<BR>"
       "<A HREF=\"ziel.htx\" FLASH=#FF0000>zwei W\xF6rter</A> und <A HREF=\"b.htx\">Link</A> &yuml; "
       "<U>unter strichen</U> <FONT BCOLOR=#FFFF00>gelb hinterlegt</FONT><BR>"
       "<IMG SRC=\"b.png\" ALT=\"Baum\"> <IMG SRC=\"b.png\" ALIGN=CENTER ALT=\"(Mitte)\"><BR>"
       "Ein langer Satz, der nicht in eine Zeile passt, weil er immer weiter und weiter geht "
       "und noch viel weiter als das Fenster breit ist, bis er umbricht.<P>"
       "<A GAP LSG=\"Haus\">Haus</A> ist <A DRAG>der</A> Hund<KLOTZ FALSCH=\"das\" Y=500> "
       "<CHECKBOX COORDS=12,6 NAME=\"x\"> Haus<I>t\xFCr</I>"
       "<BOX COORDS=400,300,200,100>im Kasten steht Text");
  // The picture alt texts come first, without the brackets around Mitte. Each word of the W phrase
  // has its own area, and a word that changes to italics halfway is one piece from 280 to 331. The
  // word in the gap, the dragged word and the placeholder are missing. The numbers depend on the
  // font widths, so another font or margin changes them all.
  const std::string expected =
      "Baum@8,56,48,86\nMitte@372,56,412,86\nein ganzer Satz@8,16,27,35\n"
      "ein ganzer Satz@31,16,73,35\nein ganzer Satz@77,16,104,35\nDer@108,16,132,35\n"
      "Hund@136,16,179,35\nlief@183,16,217,35\nschnell@221,16,279,35\nzwei@8,36,38,55\n"
      "W\xF6" "rter@42,36,86,55\nund@90,36,114,55\nLink@118,36,148,55\nunter@164,36,196,55\n"
      "strichen@200,36,249,55\ngelb@253,36,280,55\nhinterlegt@284,36,343,55\nEin@8,91,30,110\n"
      "langer@34,91,73,110\nSatz@77,91,108,110\nder@112,91,132,110\nnicht@136,91,167,110\n"
      "in@171,91,183,110\neine@187,91,213,110\nZeile@217,91,249,110\npasst@253,91,288,110\n"
      "weil@292,91,319,110\ner@323,91,335,110\nimmer@339,91,379,110\nweiter@383,91,422,110\n"
      "und@426,91,450,110\nweiter@454,91,493,110\ngeht@497,91,524,110\nund@528,91,552,110\n"
      "noch@556,91,587,110\nviel@591,91,614,110\nweiter@618,91,657,110\nals@661,91,678,110\n"
      "das@682,91,703,110\nFenster@707,91,757,110\nbreit@8,111,36,130\nist@40,111,58,130\n"
      "bis@62,111,80,130\ner@84,111,96,130\numbricht@100,111,160,130\nist@80,150,94,169\n"
      "Hund@222,150,258,169\nHaust\xFC" "r@280,150,331,169\nim@400,300,416,319\n"
      "Kasten@420,300,464,319\nsteht@468,300,497,319\nText@501,300,530,319\n";
  EXPECT_EQ(WordPieces(page), expected);
  // A second render makes the same list, not a second copy.
  page.RenderPage();
  EXPECT_EQ(WordPieces(page), expected);
}

}  // namespace
}  // namespace kiv
