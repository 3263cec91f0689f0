/*
 * Draws Windows-1252 text onto bitmaps and checks the pixels and measurements that come back.
 * InkBox turns a bitmap into the box of its non-white pixels, which the tests compare with
 * TextExtent, TextWidth and Metrics, so drawing and measuring have to agree. The canvas goes by
 * the current values of its font and charExtra fields, so tests set these before they measure or
 * draw. The expected family names and some comparisons depend on the fonts installed on the
 * machine.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/canvas.h"
#include "platform/encoding.h"
#include "platform/font_engine.h"
#include "support/param_names.h"

namespace kiv {
namespace {

// "Hamburgefonstiv ÄÖÜäöüéß" in Windows-1252.
const std::string kSample = "Hamburgefonstiv \xC4\xD6\xDC\xE4\xF6\xFC\xE9\xDF";

// The bounding box of every pixel that is not white.
Rect InkBox(const Bitmap& b) {
  // Starts inside out, so the first ink pixel sets all four sides: a single one at (3, 4) gives
  // left 3, top 4, right 4, bottom 5, with right and bottom exclusive. An all-white 400 by 60
  // bitmap leaves 400, 60, 0, 0, which callers must treat as empty.
  Rect box{b.Width(), b.Height(), 0, 0};
  for (int y = 0; y < b.Height(); ++y) {
    for (int x = 0; x < b.Width(); ++x) {
      if (b.Pixel(x, y) != kWhite) {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x + 1);
        box.bottom = std::max(box.bottom, y + 1);
      }
    }
  }
  return box;
}

struct FaceCase {
  const char* name;
  int style;
  int height = -16;
};

// GoogleTest finds this by the argument's type and prints the case with it in failure messages.
void PrintTo(const FaceCase& c, std::ostream* os) {
  *os << c.name << (c.style & fsBold ? " bold " : " ") << c.height;
}

class TextInk : public ::testing::TestWithParam<FaceCase> {};

TEST_P(TextInk, InkStaysInsideTheMeasuredExtent) {
  Bitmap bmp(400, 60, kWhite);
  Canvas c(bmp);
  c.font.name = GetParam().name;
  c.font.style = GetParam().style;
  c.font.height = GetParam().height;
  const TextSize size = c.TextExtent(kSample);
  ASSERT_GT(size.cx, 100);
  // Drawn at x 10, a text below 380 wide ends before 390, so an overrun of some pixels still shows
  // on the 400 pixel bitmap.
  ASSERT_LT(size.cx, 380);
  c.TextOut(10, 10, kSample);
  const Rect ink = InkBox(bmp);
  ASSERT_FALSE(ink.IsEmpty());
  const Rect extent = MakeRect(10, 10, size.cx, size.cy);
  EXPECT_EQ(ink.Intersect(extent), ink) << "ink " << ink.left << "," << ink.top << "-"
                                        << ink.right << "," << ink.bottom << " extent "
                                        << extent.right << "," << extent.bottom;
  // The text really fills its cell: umlauts reach near the top, descenders near the bottom.
  EXPECT_LE(ink.top, extent.top + size.cy / 3);
  EXPECT_GE(ink.bottom, extent.bottom - size.cy / 3);
  EXPECT_GE(ink.right, extent.right - 10);
}

INSTANTIATE_TEST_SUITE_P(Faces, TextInk,
                         ::testing::Values(FaceCase{"Arial", 0}, FaceCase{"Times New Roman", 0},
                                           FaceCase{"Courier New", 0}, FaceCase{"Arial", fsBold},
                                           FaceCase{"Unknown Face 123", 0},
                                           FaceCase{"DejaVu Sans", fsBold}, FaceCase{"Arial", 0, 16},
                                           FaceCase{"Times New Roman", 0, 13},
                                           FaceCase{"Arial", fsBold, -13}),
                         test::ParamName());

TEST(Text, CharExtraWidensByItsValuePerCharacter) {
  Bitmap bmp(10, 10);
  Canvas c(bmp);
  c.font.height = -16;
  const int plain = c.TextExtent(kSample).cx;
  c.charExtra = 3;
  // One byte is one character here: 24 bytes widen the text by 72, the last character included.
  EXPECT_EQ(c.TextExtent(kSample).cx, plain + 3 * static_cast<int>(kSample.size()));
  EXPECT_EQ(c.TextWidth(""), 0);
}

TEST(Text, CharExtraMovesTheDrawnCharacters) {
  Bitmap plain(400, 40, kWhite), spaced(400, 40, kWhite);
  Canvas a(plain), b(spaced);
  b.charExtra = 3;
  a.TextOut(0, 0, "ll");
  b.TextOut(0, 0, "ll");
  // Only the second letter moves; the 3 added after it are blank, so the ink grows by 3 and not 6.
  EXPECT_EQ(InkBox(spaced).Width(), InkBox(plain).Width() + 3);
}

TEST(Text, MetricsForNegativeAndPositiveHeights) {
  Bitmap bmp(10, 10);
  Canvas c(bmp);
  c.font.name = "Arial";
  c.font.height = -16;
  FontMetrics em = c.Metrics();
  EXPECT_EQ(em.height, em.ascent + em.descent);
  EXPECT_EQ(em.height - em.internalLeading, 16);  // negative = em height
  EXPECT_GT(em.internalLeading, 0);
  EXPECT_GT(em.ascent, 3 * em.descent);
  EXPECT_GE(em.descent, 2);

  c.font.height = 16;
  FontMetrics cell = c.Metrics();
  EXPECT_EQ(cell.height, 16);  // positive = cell height
  EXPECT_EQ(cell.ascent + cell.descent, 16);
  EXPECT_LT(cell.height - cell.internalLeading, 16);
  EXPECT_EQ(c.TextExtent("x").cy, 16);

  c.font.height = 0;  // the default size
  EXPECT_EQ(c.Metrics().height - c.Metrics().internalLeading, 16);
}

TEST(Text, BaselineAndTopAgree) {
  Bitmap a(200, 40, kWhite), b(200, 40, kWhite);
  Canvas ca(a), cb(b);
  ca.TextOut(5, 3, "Hg");
  // TextOut takes the top of the cell, so the baseline lies one ascent lower.
  cb.TextOutBaseline(5, 3 + cb.Metrics().ascent, "Hg");
  EXPECT_EQ(a, b);
  // The baseline sits under "H": its bottom row is the row just above the baseline.
  Rect ink = InkBox(a);
  EXPECT_GT(ink.bottom, 3 + ca.Metrics().ascent);  // "g" descends
}

TEST(Text, ArialResolvesToLiberationSans) {
  auto& engine = fonts::FontEngine::Instance();
  EXPECT_EQ(engine.ResolvedFamily("Arial"), "Liberation Sans");
  EXPECT_EQ(engine.ResolvedFamily("arial"), "Liberation Sans");
  EXPECT_EQ(engine.ResolvedFamily("Times New Roman"), "Liberation Serif");
  EXPECT_EQ(engine.ResolvedFamily("Courier New"), "Liberation Mono");
  EXPECT_EQ(engine.ResolvedFamily("No Such Face"), "DejaVu Sans");
  EXPECT_EQ(engine.ResolvedFamily("DejaVu Serif"), "DejaVu Serif");
}

TEST(Text, InstalledFonts) {
  const auto& families = InstalledFontFamilies();
  ASSERT_FALSE(families.empty());
  for (std::size_t i = 1; i < families.size(); ++i) {
    // Strictly below zero, so the list is sorted and has no two names that CompareText takes as
    // equal.
    EXPECT_LT(CompareText(families[i - 1], families[i]), 0) << families[i];
  }
  EXPECT_TRUE(IsFontInstalled("Arial"));
  EXPECT_TRUE(IsFontInstalled("times new roman"));
  EXPECT_TRUE(IsFontInstalled("Courier New"));
  EXPECT_TRUE(IsFontInstalled("DejaVu Sans"));
  EXPECT_FALSE(IsFontInstalled("Verdana"));
  EXPECT_FALSE(IsFontInstalled(""));
}

TEST(Text, MonospacedFaceHasEqualAdvances) {
  Bitmap bmp(10, 10);
  Canvas c(bmp);
  c.font.name = "Courier New";
  c.font.height = -20;
  EXPECT_EQ(c.TextWidth("iiii"), c.TextWidth("WWWW"));
  EXPECT_EQ(c.TextWidth("\xC4\xDF"), c.TextWidth("ab"));
}

TEST(Text, BoldIsWiderAndDarker) {
  Bitmap plain(300, 40, kWhite), bold(300, 40, kWhite);
  Canvas a(plain), b(bold);
  b.font.style = fsBold;
  EXPECT_GT(b.TextWidth(kSample), a.TextWidth(kSample));
  a.TextOut(0, 0, "Hamburg");
  b.TextOut(0, 0, "Hamburg");
  // Counts pixels with green below 128, which leaves out the faint blended edges of the letters.
  auto dark = [](const Bitmap& bm) {
    int n = 0;
    for (int y = 0; y < bm.Height(); ++y)
      for (int x = 0; x < bm.Width(); ++x) n += bm.Pixel(x, y) != kWhite && GreenOf(bm.Pixel(x, y)) < 128;
    return n;
  };
  // Bold must have over a quarter more dark pixels: for 100 plain ones, at least 126.
  EXPECT_GT(dark(bold), dark(plain) * 5 / 4);
}

TEST(Text, StylesAreSynthesisedForAFaceWithOnlyARegularStyle) {
  // fonts-dejavu-extra ships this family in one style only.
  if (!IsFontInstalled("DejaVu Math TeX Gyre")) GTEST_SKIP() << "no face with a single style";
  Bitmap upright(200, 100, kWhite), slanted(200, 100, kWhite), bold(200, 100, kWhite);
  Canvas a(upright), b(slanted), c(bold);
  a.font.name = b.font.name = c.font.name = "DejaVu Math TeX Gyre";
  a.font.height = b.font.height = c.font.height = -40;
  b.font.style = fsItalic;
  c.font.style = fsBold;
  // The letter l is close to a plain upright stroke, so a slant or a thicker stroke shows directly
  // in the width of its ink.
  a.TextOutBaseline(10, 60, "l");
  b.TextOutBaseline(10, 60, "l");
  c.TextOutBaseline(10, 60, "l");
  EXPECT_GE(InkBox(slanted).Width(), InkBox(upright).Width() + 3);
  EXPECT_GT(InkBox(bold).Width(), InkBox(upright).Width());
  EXPECT_GT(c.TextWidth("lll"), a.TextWidth("lll"));
}

TEST(Text, UnderlineAndStrikeOutSpanTheWholeExtent) {
  Bitmap plain(300, 40, kWhite), lined(300, 40, kWhite);
  Canvas a(plain), b(lined);
  b.font.style = fsUnderline | fsStrikeOut;
  b.charExtra = 2;
  a.charExtra = 2;
  a.TextOut(10, 5, "a b");
  b.TextOut(10, 5, "a b");
  const int width = b.TextWidth("a b");
  int lineRows = 0;
  for (int y = 0; y < 40; ++y) {
    bool full = true;
    // A row counts only if it is black over the whole width, the space and charExtra included;
    // letters alone leave gaps, so such rows are the underline and the strike-out.
    for (int x = 10; x < 10 + width; ++x) full = full && lined.Pixel(x, y) == kBlack;
    if (full) {
      ++lineRows;
      EXPECT_EQ(lined.Pixel(9, y), kWhite);
      EXPECT_EQ(lined.Pixel(10 + width, y), kWhite);
    }
  }
  EXPECT_GE(lineRows, 2);
  const Rect ink = InkBox(lined);
  EXPECT_LE(ink.bottom, 5 + b.Metrics().height);
}

TEST(Text, ColourClipAndOrigin) {
  Bitmap bmp(100, 40, kWhite);
  Canvas c(bmp);
  c.font.color = RGBColor(255, 0, 0);
  c.font.height = -20;
  c.SetOrigin(20, 5);
  // The origin moves the text to (20, 5) but not the clip, which keeps its right edge at 40;
  // shifted along, it would let ink reach 60.
  c.SetClip({0, 0, 40, 40});
  c.TextOut(0, 0, "MMMMMM");
  const Rect ink = InkBox(bmp);
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 40);
  EXPECT_GE(ink.top, 5);
  // Blended edge pixels are paler, so one pixel of pure red shows that the colour was used in
  // full.
  bool sawRed = false;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) sawRed = sawRed || bmp.Pixel(x, y) == RGBColor(255, 0, 0);
  EXPECT_TRUE(sawRed);
}

TEST(Text, EveryByteDrawsWithoutHarm) {
  Bitmap bmp(50, 50, kWhite);
  Canvas c(bmp);
  std::string all;
  // Built byte by byte because the null at the front would end a C string.
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
  // The first text begins left of and above the bitmap, the second runs off its right and bottom,
  // so clipping is tried on every side.
  c.TextOut(-1000, -10, all);
  c.TextOut(0, 45, all);
  EXPECT_GT(c.TextWidth(all), 0);
  c.font.height = 100000;  // absurd sizes are limited
  EXPECT_LE(c.Metrics().height, 2000);
  c.font.height = -1;
  c.TextOut(0, 0, all);
}

TEST(Text, ManySizesEmptyTheCacheSafely) {
  Bitmap bmp(60, 30, kWhite);
  Canvas early(bmp), other(bmp);
  early.font.height = -12;
  const int width = early.TextWidth("Hamburg");
  for (int h = 1; h <= 450; ++h) {  // more instances than the cache keeps
    // The heights 1, -2, 3, -4 and so on never repeat, so each round asks for a font not used
    // before in this loop.
    other.font.height = h % 2 ? h : -h;
    other.font.name = h % 3 ? "Arial" : "Courier New";
    other.TextWidth("x");
  }
  EXPECT_EQ(early.TextWidth("Hamburg"), width);  // the old instance is not used after release
  early.TextOut(0, 0, "Hamburg");
}

}  // namespace
}  // namespace kiv
