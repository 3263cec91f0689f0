/*
 * Checks the page layout with numbers that can be worked out by hand. A fake measurer and a page
 * document without a window stand in for the real surroundings; helpers append runs in the current
 * format, Layout moves them into the laid-out list, and the tests compare positions, line starts
 * and link rectangles there. Unless a test changes them, the left edge is 8, the first line's top
 * 16 and the text width 768. The last tests use the link rectangles and the word list directly,
 * without a layout.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "page/layout.h"
#include "page/named_rects.h"
#include "page/word_list.h"
#include "page/page_document.h"
#include "platform/canvas.h"

namespace kiv {
namespace {

// Fixed metrics: letters 10 pixels wide, blanks 4, plus tracking per character; every font
// has ascent 15 and descent 5.
class FakeMeasurer : public TextMeasurer {
 public:
  // Fifteen above the baseline and five below: a first line at top 16 has its baseline at 31, and
  // with spacing 1 the next line's is 21 lower.
  FontMetrics Metrics(const tHTML_format&) override { return {15, 5, 0, 20}; }
  TextSize Extent(const tHTML_format& f, std::string_view text) override {
    int w = 0;
    for (char c : text) w += (c == ' ' ? 4 : 10) + f.tracking;
    return {w, 20};
  }
};

// A page document without a control: 800 x 600 (text width 768), the test's pictures, and
// the box steps recorded.
class TestDocument : public TPageDocument {
 public:
  // A format names a picture by its index here. PictureOf hands out pointers into this vector, so
  // it must not grow while one is in use.
  std::vector<Bitmap> pictures;
  std::vector<std::pair<int, int>> grown;    // WordInBox
  std::vector<std::pair<int, int>> heights;  // BoxHeightFromRuns

  int ClientWidth() const override { return 800; }
  int ClientHeight() const override { return 600; }
  const TPageDocument* ParentDocument() const override { return nullptr; }
  void RenderPage() override {}
  void AfterPageLoad() override {}
  int FindOrAddPicture(const std::string&) override { return -1; }
  const Bitmap* PictureOf(int index) const override {
    return index < static_cast<int>(pictures.size()) ? &pictures[index] : nullptr;
  }
  void WordInBox(int box, int layoutY) override { grown.emplace_back(box, layoutY); }
  void BoxHeightFromRuns(int box, int baseline) override { heights.emplace_back(box, baseline); }
  std::string NumberedLink(const std::string& link) override { return link; }

 protected:
  void ClearView() override {}
  void LaidOut() override {}
};

class LayoutTest : public ::testing::Test {
 protected:
  LayoutTest() {
    // The top of the first line. A test that lays out twice sets it again before the second time.
    page.layoutTop = 16;
    page.measurer = std::make_unique<FakeMeasurer>();
  }

  int Add(std::uint8_t kind, std::string text = {}) {
    TXText& run = text.empty() ? page.runs.AddEmpty(kind, fmt) : page.runs.AddText(fmt, false, text);
    // AddText is not told the kind, so it is set here for both ways of adding.
    run.kind = kind;
    return page.runs.Count() - 1;
  }
  int Word(std::string text) { return Add(rkWord, std::move(text)); }
  int Blank() { return Add(rkBlank, " "); }
  // Words separated by blanks.
  void Words(std::initializer_list<const char*> words) {
    bool first = true;
    for (const char* w : words) {
      if (!first) Blank();
      Word(w);
      first = false;
    }
  }
  int Picture(int width, int height) {
    pictures.emplace_back(width, height);
    // The picture's index goes into the format for this one run; restoring the format keeps later
    // words free of it.
    tHTML_format saved = fmt;
    fmt.picture = static_cast<int>(pictures.size()) - 1;
    if (fmt.pictureAlign == paLeft) fmt.pictureAlign = paBottom;
    const int i = Add(rkPicture);
    fmt = saved;
    return i;
  }

  // Reads the laid-out list, so it is of use only after Layout.
  const TXText& L(int i) { return (*page.layoutRuns)[i]; }
  void Layout() { page.LayoutPage(); }

  TestDocument page;
  tHTML_format fmt;
  // A reference into page, which must therefore be declared before it.
  std::vector<Bitmap>& pictures = page.pictures;
};

TEST(LayoutHelpersTest, XPositionOffsets) {
  // Values from 101 to 109 are tenths of the width, other positive ones percent, negative ones
  // plain pixels. Fractions are dropped: 109 gives 9/10 of 768 = 691.2, so 691.
  struct Case {
    int v, width, offset;
  } cases[] = {{0, 768, 0},     {105, 768, 384}, {101, 768, 76}, {109, 768, 691},
               {50, 768, 384},  {100, 768, 768}, {110, 768, 844}, {-40, 768, 40},
               {1, 768, 7},     {25, 100, 25}};
  for (const Case& c : cases) EXPECT_EQ(XPositionOffset(c.v, c.width), c.offset) << c.v;
}

TEST(LayoutHelpersTest, RoundingHalvesToEven) {
  // 12.5 and 13.5 go to the even neighbours 12 and 14, and -1.5 to -2; other fractions go to the
  // nearest number.
  struct Case {
    long long n;
    int result;
  } cases[] = {{1250, 12}, {1350, 14}, {1249, 12}, {1251, 13}, {0, 0}, {5000, 50}, {-150, -2}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.n, 100), c.result) << c.n;
}

TEST_F(LayoutTest, MeasuresCheckBoxesAndGaps) {
  fmt.elementSize = 13;
  fmt.elementExtra = 20;
  fmt.hasHover = 1;
  Add(rkCheckBox);
  fmt = {};
  fmt.taskIndex = 3;
  Word("haus");
  fmt.taskIndex = 255;
  Word("dach");
  fmt.tracking = 2;
  fmt.taskIndex = -1;
  Word("ab");
  // The run with task index 255 takes this width whatever its text, while index 3 is measured from
  // the word.
  page.dragGapWidth = 77;
  Layout();
  EXPECT_EQ(L(0).width, 33);
  EXPECT_EQ(L(0).height, 13);
  EXPECT_EQ(L(0).ascent, 13);
  EXPECT_EQ(L(0).descent, 0);
  EXPECT_EQ(L(0).format->hasHover, 0);
  EXPECT_EQ(L(1).width, 85);  // g = 30 + 40 = 70; 70 + 7 + 8
  EXPECT_EQ(L(2).width, 77);
  EXPECT_EQ(L(3).width, 24);
  // The layout took the scanned runs over.
  EXPECT_TRUE(page.runs.Empty());
  EXPECT_EQ(page.layoutRuns->Count(), 4);
}

TEST_F(LayoutTest, PicturesScaleAndTakeTheirAscentFromTheAlignment) {
  fmt.scale = 50;
  Picture(25, 27);  // 12.5 -> 12, 13.5 -> 14
  fmt.scale = 100;
  fmt.pictureAlign = paMiddle;
  Picture(10, 30);
  fmt.pictureAlign = paX;
  Picture(10, 30);
  fmt.pictureAlign = paBottom;
  // A base above 0 takes the place of the full height as ascent: 7 above the baseline, 30 - 7 = 23
  // below.
  fmt.base = 7;
  Picture(10, 30);
  Layout();
  EXPECT_EQ(L(0).width, 12);
  EXPECT_EQ(L(0).height, 14);
  EXPECT_EQ(L(0).ascent, 14);
  EXPECT_EQ(L(1).ascent, 15);
  EXPECT_EQ(L(2).ascent, 20);
  EXPECT_EQ(L(3).ascent, 7);
  EXPECT_EQ(L(3).descent, 23);
}

// Element sizes from page attributes may be any number; the heights a run keeps are bounded
// and never wrap around.
TEST_F(LayoutTest, HugeElementsKeepBoundedHeights) {
  fmt.elementSize = 5000000;
  Add(rkCheckBox);
  fmt = {};
  fmt.scale = 1000000;
  fmt.base = -5000000;
  Picture(100, 100);
  fmt.base = 0;
  fmt.pictureAlign = paMiddle;
  Picture(100, 100);
  Layout();
  // 100 at a scale of 1000000 percent is 1000000, cut to 16384. The base is cut to -16384, so the
  // descent would be 32768 and stops at 32767; the middle picture splits 16384 into two halves.
  struct Case {
    int run, height, ascent, descent;
  } cases[] = {{0, 16384, 16384, 0}, {1, 16384, -16384, 32767}, {2, 16384, 8192, 8192}};
  for (const Case& c : cases) {
    EXPECT_EQ(L(c.run).height, c.height) << c.run;
    EXPECT_EQ(L(c.run).ascent, c.ascent) << c.run;
    EXPECT_EQ(L(c.run).descent, c.descent) << c.run;
  }
}

TEST_F(LayoutTest, FirstLineSitsOnItsAscentAndParagraphsAddALine) {
  Word("aa");
  Add(rkParagraph);
  Word("bb");
  Add(rkLineBreak);
  Add(rkLineBreak);
  Word("cc");
  Layout();
  EXPECT_EQ(L(0).x, 8);
  EXPECT_EQ(L(0).baseline, 31);  // 16 + 15
  // Next top 31 + 5 + 1 = 37, the paragraph adds the line height 20.
  EXPECT_EQ(L(2).baseline, 72);
  // Line top 78; the empty line adds the last line height and the spacing.
  EXPECT_EQ(L(5).baseline, 78 + 20 + 1 + 15);
  // Each entry is the first run of a line. A break belongs to the line it opens, so the line from
  // run 3 holds nothing but its break.
  EXPECT_EQ(page.lines, (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(page.docHeight, L(5).baseline);
}

TEST_F(LayoutTest, AWordWiderThanTheAreaOverflowsItsOwnLine) {
  fmt.areaWidth = 100;
  Words({"aaaaa", "bbbbbbbbbbbbbbbbbbbbb"});
  Layout();
  // 50 + 4 + 210 passes 100, so the word moves to its own line and is kept whole.
  EXPECT_EQ(page.lines, (std::vector<int>{0, 2}));
  EXPECT_EQ(L(2).x, 8);
  EXPECT_EQ(L(2).width, 210);
  EXPECT_EQ(L(2).baseline, L(0).baseline + 21);
  EXPECT_EQ(L(1).text, "");  // the blank ending the first line is not painted
}

TEST_F(LayoutTest, AnOverflowingFirstWordLeavesAnEmptyLineAndOneLinkRectangle) {
  fmt.areaWidth = 50;
  fmt.linkIndex = LinkRectsOf(page).AddName("ziel");
  Word("bbbbbbbbbbbb");
  Layout();
  // The first line is closed before the word is placed, so both lines start at run 0.
  EXPECT_EQ(page.lines, (std::vector<int>{0, 0}));
  // The empty line moves down by the line spacing only.
  EXPECT_EQ(L(0).baseline, 16 + 1 + 15);
  ASSERT_EQ(LinkRectsOf(page).Count(), 1);
  // The word gets one rectangle although two lines start with it; its right edge 8 + 120 = 128
  // ignores the area width.
  EXPECT_EQ(LinkRectsOf(page)[0].rect, (Rect{8, 17, 128, 37}));
}

TEST_F(LayoutTest, GluedRunsMoveToTheNextLineTogether) {
  fmt.areaWidth = 100;
  Word("aaaaa");
  Blank();
  Word("bbb");  // would fit alone: 50 + 4 + 30
  Word("ccc");  // glued: the group needs 60
  Layout();
  EXPECT_EQ(page.lines, (std::vector<int>{0, 2}));
  EXPECT_EQ(L(2).x, 8);
  EXPECT_EQ(L(3).x, 38);
  EXPECT_EQ(L(3).baseline, L(2).baseline);
  EXPECT_GT(L(2).baseline, L(0).baseline);
}

TEST_F(LayoutTest, GluedRunsWiderThanAnIntStillBreakAsOne) {
  // Each letter is 2^28 + 10 wide: eight glued words together pass the largest int, and
  // do not fit after the first word.
  fmt.areaWidth = 1 << 30;
  fmt.tracking = 1 << 28;
  Word("a");
  Blank();
  for (int i = 0; i < 8; ++i) Word("b");
  Layout();
  EXPECT_EQ(page.lines, (std::vector<int>{0, 2}));
  EXPECT_EQ(L(2).x, 8);
  EXPECT_GT(L(2).baseline, L(0).baseline);
}

TEST_F(LayoutTest, JustifiedLinesGiveTheExtraSpaceToTheLaterBlanks) {
  fmt.areaWidth = 100;
  fmt.alignment = alBlock;
  Words({"aa", "bb", "cc", "dd", "eeeee"});
  Add(rkParagraph);
  Words({"ff", "gg"});
  Layout();
  // Line one: 92 pixels used, 8 spare over three blanks: 2, 3, 3.
  EXPECT_EQ(L(0).x, 8);
  // 8 + 20 + 4 + 2 = 34, then 34 + 20 + 4 + 3 = 61, and the last word ends exactly on the right
  // edge.
  EXPECT_EQ(L(2).x, 34);
  EXPECT_EQ(L(4).x, 61);
  EXPECT_EQ(L(6).x, 88);
  EXPECT_EQ(L(6).x + L(6).width, 108);
  // The last line of the paragraph and of the page stay left-aligned.
  EXPECT_EQ(L(8).x, 8);
  EXPECT_EQ(L(8).format->alignment, alLeft);
  // Both lines were added with one format, and turning the last line left must not spill back to
  // this run.
  EXPECT_EQ(L(7).format->alignment, alBlock);
  EXPECT_EQ(L(10).x, 8);
  EXPECT_EQ(L(12).x, 8 + 20 + 4);
}

TEST_F(LayoutTest, CentredAndRightAlignedLines) {
  fmt.alignment = alCenter;
  Word("aa");
  Add(rkLineBreak);
  fmt.alignment = alRight;
  Word("bb");
  Layout();
  EXPECT_EQ(L(0).x, 8 + (768 - 20) / 2);
  EXPECT_EQ(L(2).x, 8 + 768 - 20);
}

TEST_F(LayoutTest, XPositionIndentsTheFollowingLinesOfTheParagraph) {
  Word("aa");
  Blank();
  // Only bb carries the position; the lines wrapped after it take over its indent until a break
  // ends it.
  fmt.xPos = 105;
  Word("bb");
  fmt.xPos = 0;
  for (int k = 0; k < 6; ++k) {
    Blank();
    Word("wwwwwwwwww");  // 100 pixels
  }
  const int brk = Add(rkLineBreak);
  const int after = Word("cc");
  Layout();
  EXPECT_EQ(L(2).x, 8 + 384);
  EXPECT_EQ(L(2).baseline, L(0).baseline);
  // bb ends at 404; three more words fit (716), the fourth goes to the next line.
  EXPECT_EQ(page.lines[1], 10);
  EXPECT_EQ(L(10).x, 8 + 384);
  EXPECT_GT(L(10).baseline, L(0).baseline);
  EXPECT_EQ(L(12).x, 8 + 384 + 104);
  EXPECT_EQ(L(after).x, 8);
  EXPECT_LT(brk, after);
}

TEST_F(LayoutTest, XPositionDoesNotMoveALineThatIsAlreadyPastIt) {
  Word(std::string(40, 'a'));  // 400 pixels
  Blank();
  fmt.xPos = 105;
  Word("bb");
  Layout();
  EXPECT_EQ(L(2).x, 8 + 400 + 4);
}

TEST_F(LayoutTest, BlockXPositionIsATabStopOnTheSameBaseline) {
  Word("aa");
  fmt.xPos = 105;
  fmt.alignment = alBlock;
  Word("bb");
  Layout();
  // The tab stop opens a new entry in lines although the text stays at the same height; the layout
  // leaves -2 in the run's lineTop.
  EXPECT_EQ(page.lines, (std::vector<int>{0, 1}));
  EXPECT_EQ(L(1).x, 8 + 384);
  EXPECT_EQ(L(1).baseline, L(0).baseline);
  EXPECT_EQ(L(1).format->lineTop, -2);
}

TEST_F(LayoutTest, NegativeLineSpacingGivesAFixedPitch) {
  // Spacing stored as 2000 - 30 means a pitch of 30 from baseline to baseline, where 5 + 1 + 15 =
  // 21 would be usual.
  fmt.lineSpacing = -30 + 2000;
  Word("aa");
  Add(rkLineBreak);
  Word("bb");
  Add(rkLineBreak);
  Word("cc");
  Layout();
  EXPECT_EQ(L(0).baseline, 16 + 20);
  EXPECT_EQ(L(2).baseline, L(0).baseline + 30);
  EXPECT_EQ(L(4).baseline, L(2).baseline + 30);
}

TEST_F(LayoutTest, PicturesNeverBreakALine) {
  fmt.areaWidth = 100;
  Word("aa");
  Blank();
  const int pic = Picture(1000, 50);
  Blank();
  Word("bb");
  Layout();
  EXPECT_EQ(L(pic).x, 8 + 20 + 4);
  EXPECT_EQ(L(pic).baseline, L(0).baseline);
  // The picture is the tallest run, so its 50 pixels set the baseline for the words too.
  EXPECT_EQ(L(0).baseline, 16 + 50);
  EXPECT_EQ(page.lines, (std::vector<int>{0, 4}));
}

TEST_F(LayoutTest, BoxMarkerStartsTheTextAtTheBoxTop) {
  Word("aa");
  fmt.lineTop = 200;
  fmt.areaLeft = 300;
  fmt.box = 0;
  Add(rkBoxMarker);
  // The fixed top is for the marker alone; the left edge 300 and the box still apply to bb.
  fmt.lineTop = -1;
  Word("bb");
  Layout();
  EXPECT_EQ(L(2).baseline, 200 + 15);
  EXPECT_EQ(L(2).x, 300);
  EXPECT_EQ(page.grown, (std::vector<std::pair<int, int>>{{0, 215}}));
}

TEST_F(LayoutTest, LinkRunsGetRectanglesAndGapsNone) {
  fmt.linkIndex = LinkRectsOf(page).AddName("seite@Hinweis");
  fmt.hasHover = 1;
  Words({"ab", "cd"});
  fmt.hasHover = 0;
  Blank();
  Word("ef");
  fmt.taskIndex = 4;
  // This blank still gets a rectangle; the gap word after it does not, even though both carry the
  // task index and the link.
  Blank();
  Word("gap");
  fmt.taskIndex = 256;
  Blank();
  Word("drag");
  page.dragGapWidth = 50;
  Layout();
  tNamed_rectangle_list& rects = LinkRectsOf(page);
  // ab, blank, cd with images; blank, ef plain; the blanks before the gaps are plain too.
  ASSERT_EQ(rects.Count(), 7);
  EXPECT_TRUE(rects[0].hover && rects[2].hover);
  EXPECT_FALSE(rects[4].hover);
  EXPECT_EQ(rects[0].rect, (Rect{8, 16, 28, 36}));
  EXPECT_EQ(rects[2].runIndex, 2);
  // The gaps' parts place their fields and holes over the laid-out runs.
  EXPECT_EQ(L(8).width, 50);
  EXPECT_EQ(L(8).format->taskIndex, 256);
}

TEST_F(LayoutTest, MapAreasAreClickableOnlyInsideALink) {
  tMap& map = page.maps.AddMap("karte");
  auto area = std::make_unique<tArea>();
  area->target = "haus.htm";
  area->left = 5;
  area->top = 6;
  area->right = 15;
  area->bottom = 16;
  map.areas.push_back(std::move(area));
  fmt.mapName = "karte";
  Word("aa");
  Blank();
  Picture(40, 30);
  Layout();
  EXPECT_EQ(LinkRectsOf(page).Count(), 0);

  page.runs.Clear();
  fmt.linkIndex = LinkRectsOf(page).AddName("bild");
  const int pic = Picture(40, 30);
  page.layoutTop = 16;
  Layout();
  tNamed_rectangle_list& rects = LinkRectsOf(page);
  ASSERT_EQ(rects.Count(), 1);
  EXPECT_EQ(rects.Name(rects[0].nameIndex), "haus.htm");
  EXPECT_EQ(rects[0].rect, (Rect{L(pic).x + 5, 16 + 6, L(pic).x + 15, 16 + 16}));
  EXPECT_FALSE(rects[0].hover);

  // With a hover picture each area gets its part of both pictures, at the shown scale.
  page.runs.Clear();
  // True keeps the names, so the link index in fmt stays valid.
  rects.ClearRects(true);
  fmt.scale = 200;
  // Taken before the picture is added, so it is the index the new one gets.
  fmt.hoverPicture = static_cast<int>(pictures.size());
  pictures.emplace_back(40, 30, RGBColor(0, 0, 255));
  const int shown = Picture(40, 30);
  // The area starts at 5, 6 of the doubled picture, which is pixel 2, 3 of the original, so the
  // part's corner shows this green.
  pictures.back().SetPixel(2, 3, RGBColor(0, 255, 0));
  page.layoutTop = 16;
  Layout();
  ASSERT_EQ(rects.Count(), 1);
  EXPECT_EQ(L(shown).width, 80);
  ASSERT_TRUE(rects[0].normal && rects[0].hover);
  EXPECT_EQ(rects[0].normal->Width(), 10);
  EXPECT_EQ(rects[0].normal->Pixel(0, 0), RGBColor(0, 255, 0));
  EXPECT_EQ(rects[0].normal->Pixel(9, 9), kWhite);
  EXPECT_EQ(rects[0].hover->Pixel(5, 5), RGBColor(0, 0, 255));
}

TEST_F(LayoutTest, FinishingMovesFloatingPictureLinksAndSizesBoxes) {
  fmt.linkIndex = LinkRectsOf(page).AddName("bild");
  fmt.pictureAlign = paCenter;
  Picture(100, 20);
  Add(rkLineBreak);
  fmt.pictureAlign = paRight;
  fmt.hoverPicture = 0;
  Picture(50, 20);
  fmt = {};
  fmt.box = 3;
  Add(rkLineBreak);
  Word("aa");
  Add(rkLineBreak);
  Word("bb");
  Layout();
  // Works on runs that are already laid out, so it must follow Layout. It moves the link
  // rectangles of centred and right-aligned pictures and reports box heights.
  FinishPageLayout(page);
  tNamed_rectangle_list& rects = LinkRectsOf(page);
  ASSERT_EQ(rects.Count(), 2);
  EXPECT_EQ(rects[0].rect.left, 8 + (768 - 100) / 2);
  EXPECT_EQ(rects[1].rect.left, 8 + 768 - 50);
  ASSERT_TRUE(rects[1].hover);
  // The hover picture is 100 wide, but its image gets the width of the shown one.
  EXPECT_EQ(rects[1].hover->Width(), 50);
  EXPECT_EQ(page.heights, (std::vector<std::pair<int, int>>{{3, L(6).baseline}}));
}

TEST_F(LayoutTest, ExtremeFormatValuesStayBounded) {
  const int big = 2147483647;
  tMap& map = page.maps.AddMap("m");
  auto area = std::make_unique<tArea>();
  area->left = -big;
  area->right = big;
  area->bottom = big;
  map.areas.push_back(std::move(area));
  fmt.linkIndex = LinkRectsOf(page).AddName("x");
  fmt.areaLeft = big;
  fmt.areaWidth = -big;
  fmt.xPos = big;
  Word("aa");
  fmt.xPos = -big - 1 + 1;
  fmt.alignment = alBlock;
  Word("bb");
  fmt.xPos = 0;
  fmt.lineSpacing = -big;
  fmt.elementSize = big;
  fmt.elementExtra = big;
  Add(rkCheckBox);
  fmt.lineSpacing = big;
  fmt.scale = big;
  fmt.base = -big;
  fmt.mapName = "m";
  fmt.pictureAlign = paCenter;
  Picture(100, 100);
  fmt.mapName.clear();
  fmt.alignment = alCenter;
  Picture(100, 100);
  Add(rkParagraph);
  Word("cc");
  Layout();
  FinishPageLayout(page);
  for (const TXText& run : *page.layoutRuns) {
    // Widened first, since the lowest int has no positive counterpart for abs.
    EXPECT_LE(std::abs(static_cast<long long>(run.x)), 1LL << 30);
    EXPECT_LE(std::abs(static_cast<long long>(run.baseline)), 1LL << 30);
  }
  EXPECT_GT(LinkRectsOf(page).Count(), 0);
}

// Markup through the scan: X and alignment tags as pages write them.
TEST_F(LayoutTest, ScannedMarkupIsLaidOut) {
  page.ClearPage();
  std::string text = "aa <X5>bb<BR><CENTER>mitte</CENTER><BR>x y";
  TPageDocument::EnsurePageEnding(text);
  page.ScanText(text, true);
  Layout();
  const tFormatted_text_list& runs = *page.layoutRuns;
  ASSERT_GE(runs.Count(), 8);
  int bb = -1, mitte = -1, x = -1;
  for (int i = 0; i < runs.Count(); ++i) {
    if (runs[i].text == "bb") bb = i;
    if (runs[i].text == "mitte") mitte = i;
    if (runs[i].text == "x") x = i;
  }
  ASSERT_NE(bb, -1);
  ASSERT_NE(mitte, -1);
  ASSERT_NE(x, -1);
  EXPECT_EQ(L(bb).x, 8 + 384);
  EXPECT_EQ(L(mitte).x, 8 + (768 - 50) / 2);
  EXPECT_GT(L(mitte).baseline, L(bb).baseline);
  EXPECT_EQ(L(x).x, 8);
}

TEST(NamedRectsTest, HitRectSplitsTheNameAndCountsEdges) {
  tNamed_rectangle_list list;
  const int plain = list.AddName("seite.htm@Ein Hinweis");
  const int lit = list.AddName("§cmd");
  list.AddRect(plain, -1, {10, 10, 20, 20});
  list.AddRectWithImages(lit, 5, {30, 10, 40, 20});
  std::string target = "x", label = "y";
  Rect r;
  // A rectangle without images gives -1 even when hit; target and label still change, so they tell
  // a hit from a miss. The point lies on the corner, which counts as inside.
  EXPECT_EQ(list.HitRect(20, 20, target, label, r), -1);
  EXPECT_EQ(target, "seite.htm");
  EXPECT_EQ(label, "Ein Hinweis");
  EXPECT_EQ(r, (Rect{10, 10, 20, 20}));
  EXPECT_EQ(list.HitRect(30, 15, target, label, r), 1);
  EXPECT_EQ(target, "§cmd");
  EXPECT_EQ(label, "");
  target = "unchanged";
  EXPECT_EQ(list.HitRect(25, 15, target, label, r), -1);
  EXPECT_EQ(target, "unchanged");
  EXPECT_EQ(list.FindRectOfRun(5), 1);
  EXPECT_EQ(list.FindRectOfRun(6), -1);
  list.ShiftRect(1, 7);
  EXPECT_EQ(list[1].rect, (Rect{37, 10, 47, 20}));
  // True clears the rectangles and keeps the names; false below drops both.
  list.ClearRects(true);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.NameCount(), 2);
  list.ClearRects(false);
  EXPECT_EQ(list.NameCount(), 0);
}

TEST(NamedRectsTest, ShowHoverLightsTheWholeLinkGroup) {
  tNamed_rectangle_list list;
  const int a = list.AddName("a");
  const int b = list.AddName("b");
  list.AddRectWithImages(a, 0, {0, 10, 10, 20});
  list.AddRectWithImages(a, 1, {10, 10, 14, 20});
  list.AddRectWithImages(a, 2, {14, 10, 24, 20});
  list.AddRectWithImages(b, 3, {30, 10, 40, 20});
  for (int i = 0; i < list.Count(); ++i) {
    list[i].normal->Fill(kBlack);
    list[i].hover->Fill(RGBColor(0, 0, 255));
  }
  Bitmap screen(50, 30, kWhite), second(50, 30, kWhite);
  Canvas canvas(screen), canvas2(second);
  // The 5 is taken off the rectangles' top, so their first row 10 lands on row 5 of either canvas.
  list.ShowHover(1, &canvas, 5, &canvas2);
  EXPECT_EQ(list.LitFirst(), 0);
  EXPECT_EQ(list.LitLast(), 2);
  for (int x : {0, 12, 23}) EXPECT_EQ(screen.Pixel(x, 5), RGBColor(0, 0, 255)) << x;
  EXPECT_EQ(second.Pixel(12, 5), RGBColor(0, 0, 255));
  EXPECT_EQ(screen.Pixel(35, 5), kWhite);
  // The same group again draws nothing.
  screen.Fill(kWhite);
  list.ShowHover(2, &canvas, 5, nullptr);
  EXPECT_EQ(screen.Pixel(12, 5), kWhite);
  // Another group: the old one gets its normal images back.
  list.ShowHover(3, &canvas, 5, nullptr);
  EXPECT_EQ(screen.Pixel(12, 5), kBlack);
  EXPECT_EQ(screen.Pixel(35, 5), RGBColor(0, 0, 255));
  list.ShowHover(-1, &canvas, 5, nullptr);
  EXPECT_EQ(screen.Pixel(35, 5), kBlack);
  EXPECT_EQ(list.LitFirst(), -1);
  list.ShowHover(0, nullptr, 0, nullptr);
  EXPECT_EQ(list.LitFirst(), -1);
}

TEST(WordListTest, PhrasesPiecesAndHits) {
  TWordList words;
  // The flag starts a new phrase. The result is the entry's index, -2 for a piece glued to the one
  // before, or -1 for a piece not kept.
  EXPECT_EQ(words.AddWord("(Guten", {0, 0, 50, 20}, true), 0);
  // This blank becomes entry 1, and the next two pieces are glued to it, which makes it Tage! from
  // 50 to 104.
  EXPECT_EQ(words.AddWord(" ", {50, 0, 54, 20}, false), 1);
  // Touching the piece before it: glued on (a word painted in parts).
  EXPECT_EQ(words.AddWord("Tag", {54, 0, 84, 20}, false), -2);
  EXPECT_EQ(words.AddWord("e!", {84, 0, 104, 20}, false), -2);
  EXPECT_EQ(words.AddWord("auch", {110, 0, 150, 20}, false), 2);
  EXPECT_EQ(words.AddWord(" ", {0, 30, 4, 50}, true), -1);
  EXPECT_EQ(words.AddWord("Haus.\")", {0, 30, 40, 50}, true), 3);
  // Hitting one word returns the whole phrase. The opening bracket is stripped, and auch is set
  // off by a blank though none was added.
  EXPECT_EQ(words.HitWord(60, 20), "Guten Tage! auch");
  EXPECT_EQ(words.LastHit(), (Rect{50, 0, 104, 20}));
  EXPECT_EQ(words.HitWord(40, 50), "Haus");
  EXPECT_EQ(words.HitWord(200, 200), "");
  // A miss leaves the last hit as it was.
  EXPECT_EQ(words.LastHit(), (Rect{0, 30, 40, 50}));
  words.ClearWords();
  // After clearing there is no phrase to go on with, so a piece without the flag is not kept.
  EXPECT_EQ(words.AddWord("x", {0, 0, 1, 1}, false), -1);
}

}  // namespace
}  // namespace kiv
