/*
 * Scans short markup and checks the format the last word ends up with. Opening tags change a
 * running format that the runs after them carry; closing tags clear their own part or bring back a
 * saved one. Where one saved slot takes the place of a stack, nested tags do not unwind fully. The
 * last test leaves markup aside and checks how a size becomes a font height.
 */
#include <gtest/gtest.h>

#include "page/page_test_support.h"

namespace {

struct FormatTagsTest : kivtest::PageFixture {
  // The format of the last run of a scan ending in the word "w".
  kiv::tHTML_format Last(const std::string& markup) {
    Scan(markup + "w");
    EXPECT_FALSE(page.runs.Empty()) << markup;
    // Returned as a copy, so it stays usable after the next scan. An empty page yields a default
    // format instead of reading a missing last run.
    return page.runs.Empty() ? kiv::tHTML_format() : *page.runs.Last().format;
  }
};

TEST_F(FormatTagsTest, Defaults) {
  kiv::tHTML_format f = Last("");
  EXPECT_EQ(f.face, "Times New Roman");
  EXPECT_EQ(f.size, 3);
  EXPECT_EQ(f.color, kiv::kColorPageText);
  EXPECT_EQ(f.linkColor, kiv::kColorNone);
  EXPECT_TRUE(f.transparent);
  EXPECT_EQ(f.areaLeft, 8);
  EXPECT_EQ(f.areaWidth, -1);
  EXPECT_EQ(f.lineSpacing, 1);
  EXPECT_EQ(f.taskIndex, -1);
  EXPECT_EQ(f.scale, 100);
}

TEST_F(FormatTagsTest, StyleBits) {
  struct Case { std::string markup; int style; };
  // A closing tag clears just its own bits: /B leaves italic and underline, /EM takes away both
  // bold and italic.
  const Case cases[] = {
      {"<B>", kiv::stBold},
      {"<STRONG><I>", kiv::stBold | kiv::stItalic},
      {"<B><I><U></B>", kiv::stItalic | kiv::stUnderline},
      {"<cite>", kiv::stItalic},
      {"<EM>", kiv::stBold | kiv::stItalic},
      {"<U><EM></EM>", kiv::stUnderline},
      {"<H1>", kiv::stBold},
      {"<I><H2></H2>", kiv::stItalic},
  };
  for (const Case& c : cases) EXPECT_EQ(Last(c.markup).style, c.style) << c.markup;
}

TEST_F(FormatTagsTest, Headings) {
  struct Case { std::string markup; int size; };
  // The size is 7 less the level, so H1 gives 6 and H6 gives 1. Levels outside 1 to 6 change
  // nothing, neither opening nor closing.
  const Case cases[] = {{"<H1>", 6}, {"<H6>", 1}, {"<H7>", 3}, {"<HX>", 3},
                        {"<H12>", 3}, {"<H1></H7>", 6}, {"<H2></H2>", 3}};
  for (const Case& c : cases) EXPECT_EQ(Last(c.markup).size, c.size) << c.markup;
}

TEST_F(FormatTagsTest, TeletypeSlotDoesNotNest) {
  kiv::tHTML_format f = Last("<TT>");
  EXPECT_EQ(f.face, "Courier New");
  EXPECT_EQ(f.size, 2);
  // The inner TT overwrites the slot: the first /TT restores the inner start's face.
  f = Last("<TT><TT></TT>");
  EXPECT_EQ(f.face, "Courier New");
  EXPECT_EQ(f.size, 2);
  f = Last("<TT><TT></TT></TT>");
  EXPECT_EQ(f.face, "Courier New");
  // The size returns to 3 although the face is lost, so the two are not restored alike.
  EXPECT_EQ(f.size, 3);
}

TEST_F(FormatTagsTest, Pre) {
  kiv::tHTML_format f = Last("<FONT SIZE=5><PRE>");
  EXPECT_TRUE(f.pre);
  EXPECT_EQ(f.size, 2);
  f = Last("<FONT SIZE=5><PRE></PRE>");
  EXPECT_FALSE(f.pre);
  EXPECT_EQ(f.size, 5);
  EXPECT_EQ(f.face, "Times New Roman");
}

TEST_F(FormatTagsTest, FontSize) {
  struct Case { std::string markup; int size; };
  // A plus counts from size 3, so +2 gives 5. An unreadable size leaves 3, and 900 is cut to 720.
  const Case cases[] = {
      {"<FONT SIZE=5>", 5},  {"<FONT SIZE=+2>", 5},  {"<FONT SIZE=-2>", 3},
      {"<FONT SIZE=900>", 720}, {"<FONT SIZE=abc>", 3}, {"<font size=\"4\">", 4},
      {"<FONT SIZE=5></FONT>", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(Last(c.markup).size, c.size) << c.markup;
}

TEST_F(FormatTagsTest, FontSlotHoldsTheStateBeforeTheLastSave) {
  // SIZE and COLOR: /FONT restores colour and face of before the tag, keeps the new size.
  kiv::tHTML_format f = Last("<COLORS red=#FF0000 blue=#0000FF><FONT SIZE=6 COLOR=red></FONT>");
  // SIZE saves size 3 and sets 6, then COLOR saves that 6 with the old colour. /FONT therefore
  // brings back 6, not 3.
  EXPECT_EQ(f.size, 6);
  EXPECT_EQ(f.color, kiv::kColorPageText);
  f = Last("<COLORS red=#FF0000 blue=#0000FF><FONT COLOR=red><FONT COLOR=blue></FONT>");
  // The second tag saved red over the page colour, and red sits in the lowest byte of a colour
  // number.
  EXPECT_EQ(f.color, 0x0000FFu);
}

TEST_F(FormatTagsTest, FontAttributes) {
  kiv::tHTML_format f = Last("<FONT BCOLOR=#000000>");
  EXPECT_EQ(f.bgColor, 0u);
  EXPECT_FALSE(f.transparent);
  f = Last("<FONT BCOLOR=#000000><FONT BCOLOR=off>");
  EXPECT_TRUE(f.transparent);
  f = Last("<FONT FLASH=#FF0000 LINK=#00FF00 CHARSET=greek>");
  EXPECT_EQ(f.hoverColor, 0x0000FFu);
  EXPECT_EQ(f.linkColor, 0x00FF00u);
  EXPECT_EQ(f.charset, 161);
  EXPECT_EQ(Last("<FONT CHARSET=klingon>").charset, 0);
  // Negative spacing is stored as 2000 plus the value, so -30 becomes 1970; plain values stop at
  // 2500.
  EXPECT_EQ(Last("<FONT LINESPACE=-30>").lineSpacing, 1970);
  EXPECT_EQ(Last("<FONT LINESPACE=0>").lineSpacing, 0);
  EXPECT_EQ(Last("<FONT LINESPACE=9999>").lineSpacing, 2500);
  EXPECT_EQ(Last("<FONT TRACKING=3>").tracking, 3);
  // The loop stops at the first unknown attribute.
  EXPECT_EQ(Last("<FONT SIZE=5 BOGUS=1 TRACKING=3>").tracking, 0);
}

TEST_F(FormatTagsTest, FontFaceNeedsAnInstalledFont) {
  // The list is tried in order and the first installed face is taken, so this test relies on Arial
  // being installed.
  kiv::tHTML_format f = Last("<FONT FACE=\"NoSuchFontAtAll, Arial\">");
  EXPECT_EQ(f.face, "Arial");
  f = Last("<FONT SIZE=5><FONT FACE=\"NoSuchFontAtAll\"></FONT>");
  EXPECT_EQ(f.face, "Times New Roman");
  EXPECT_EQ(f.size, 3);  // nothing saved by the face: the slot still holds size 3
}

TEST_F(FormatTagsTest, InverseColours) {
  // White on white: the background first becomes black, then the two are exchanged.
  kiv::tHTML_format f = Last("<FONT COLOR=#FFFFFF BCOLOR=#FFFFFF><INV>");
  EXPECT_EQ(f.color, 0u);
  EXPECT_EQ(f.bgColor, 0xFFFFFFu);
  EXPECT_FALSE(f.transparent);
  f = Last("<INV></INV>");
  EXPECT_EQ(f.color, kiv::kColorPageText);
  EXPECT_TRUE(f.transparent);
  f = Last("<INV><CLEAR>");
  EXPECT_TRUE(f.transparent);
}

TEST_F(FormatTagsTest, AlignmentAndPhrases) {
  EXPECT_EQ(Last("<CENTER>").alignment, kiv::alCenter);
  EXPECT_EQ(Last("<CENTER></CENTER>").alignment, kiv::alLeft);
  EXPECT_EQ(Last("<RIGHT>").alignment, kiv::alRight);
  EXPECT_EQ(Last("<BLOCK>").alignment, kiv::alBlock);
  // The number itself is left open: a word in a phrase has one from 0 to 99, a word outside has
  // -1.
  int phrase = Last("<W>").phrase;
  EXPECT_GE(phrase, 0);
  EXPECT_LT(phrase, 100);
  EXPECT_EQ(Last("<W></W>").phrase, -1);
}

TEST_F(FormatTagsTest, XTags) {
  struct Case { std::string markup; int xPos; int alignment; };
  // One digit n from 1 to 9 is stored as 100 + n, so X5 gives 105, while longer or negative
  // numbers stay as written.
  const Case cases[] = {
      {"<X5>", 105, kiv::alLeft},  {"<X!5>", 105, kiv::alBlock}, {"<X50>", 50, kiv::alLeft},
      {"<X-20>", -20, kiv::alLeft}, {"<X0>", 0, kiv::alLeft},     {"<XA>", 0, kiv::alCenter},
      {"<X5a>", 0, kiv::alCenter},  {"<X->", 0, kiv::alCenter},
  };
  for (const Case& c : cases) {
    // Starting centred shows whether the tag was accepted: a valid one sets left or block, a bad
    // one leaves the centring.
    kiv::tHTML_format f = Last("<CENTER>" + c.markup);
    EXPECT_EQ(f.xPos, c.xPos) << c.markup;
    EXPECT_EQ(f.alignment, c.alignment) << c.markup;
  }
  Scan("<X5>a b");
  EXPECT_EQ(page.runs[0].format->xPos, 105);
  EXPECT_EQ(page.runs[2].format->xPos, 0);  // only the next word
}

TEST_F(FormatTagsTest, ParagraphsAndTitle) {
  Scan("a<P>b<BR>c</P>d");
  EXPECT_EQ(kivtest::Dump(page.runs), "a|<P>|b|<BR>|c|d");
  Scan("<TITLE>Mein Titel</TITLE>text");
  EXPECT_EQ(page.title, "Mein Titel");
  EXPECT_EQ(kivtest::Dump(page.runs), "text");
  Scan("no title");
  // A page without a title must not keep the one scanned before.
  EXPECT_EQ(page.title, "ohne Titel");
}

TEST(FontFormat, SizesToHeights) {
  // Sizes above 7 are pixels, up to the tallest font a format asks for.
  const int heights[] = {-11, -11, -11, -13, -16, -19, -24, -32, -48, 8, 30, 1000, 1000, 1000};
  const int sizes[] = {-3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 30, 1000, 1001, 2147483647};
  // The 14 is the length of both tables, which pair up by index; a new pair needs a higher count.
  for (int i = 0; i < 14; ++i) EXPECT_EQ(kiv::FontHeightForSize(sizes[i]), heights[i]);
  kiv::Font font;
  kiv::tStylePart s;
  s.style = kiv::stBold | kiv::stUnderline;
  s.size = 5;
  s.face = "Arial";
  kiv::ApplyFontFormat(font, s);
  EXPECT_EQ(font.height, -24);
  EXPECT_EQ(font.style, kiv::fsBold | kiv::fsUnderline);
  EXPECT_EQ(font.name, "Arial");
}

}  // namespace
