/*
 * Checks how a hint text such as "*12" is turned into a picture and a word on the page.
 * XPHintChange takes the object's index from the text, draws its symbol in the page's specialRect
 * and its translated word in destRect, both in the page buffer. The tests first paint the two
 * areas red, then send a hint and read pixels back, so red that is left shows what was not
 * touched. Text is judged by the columns it covers, not by exact glyphs.
 */
#include "app/hint_display.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/app_test_support.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/sprache.h"
#include "games/objectbase.h"
#include "view/xpage.h"
#include "platform/canvas.h"
#include "platform/image_io.h"

namespace kiv {
namespace {

using testing::BoxRecorder;
using testing::TempProgram;

// The lowest byte of a TColor is red and the third is blue, the reverse of the usual web notation.
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

// A star followed by digits up to the very end is needed. The optional keeps "*0", a valid first
// object, apart from "no object".
TEST(HintDisplay, ObjectIndexFromTheHintText) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"*12", 12}, {"*0", 0}, {"*", std::nullopt}, {"*abc", std::nullopt},
      {"12", std::nullopt}, {"", std::nullopt}, {"*1x", std::nullopt},
  };
  for (const auto& [text, index] : cases) EXPECT_EQ(HintObjectIndex(text), index) << text;
}

// Members are destroyed in reverse order, so the window goes first, then the app it refers to, and
// the program folder last.
class HintDisplayPage : public ::testing::Test {
 protected:
  void SetUp() override {
    prog.Write("hkiv/menu.htx", DeflateZlib("<title>menu</title>menu\r\n"));
    prog.Write("interface/english.txt", "welcome=Welcome\n");
    // The length is given because the text holds zero bytes and would otherwise end after
    // "ID=cat". The four entries with their end marks take 7 + 11 + 7 + 12 = 37 bytes, and the
    // closing zero makes 38.
    prog.Write("kiv.626", DeflateZlib(std::string("ID=cat\0IC=cat.bmp\0ID=dog\0IC=none.bmp\0\0", 38)));
    prog.Write("obj/Spanish.txt", "cat=gato\ndog=perro\n");
    prog.MakeDir("obj/Spanish/voc");
    prog.Write("sym/cat.bmp", EncodeBmp(Bitmap(20, 20, kBlue)));
    app = prog.MakeApp();
    ReadCommandLine(*app, {"i=english", "n=ANN"});
    ReadSettings(*app);
    // The interface language is known only after the command line and settings are read, and the
    // window is built on an app that already has its texts.
    app->sprache = std::make_unique<TSprache>(*app, app->settings.interfaceLanguage);
    fx = std::make_unique<TFX>(*app);
  }

  // Paints both areas red, as if something else had been drawn there.
  void Prefill(Rect dest, Rect special) {
    TXPage& page = fx->XP();
    page.destRect = dest;
    page.specialRect = special;
    Canvas canvas(page.Buffer());
    canvas.brush.color = kRed;
    canvas.FillRect(dest);
    canvas.FillRect(special);
  }

  // The columns of dark (text) pixels in r: first and last, or {-1, -1}.
  std::pair<int, int> DarkColumns(Rect r) {
    const Bitmap& b = fx->XP().Buffer();
    int first = -1, last = -1;
    for (int x = r.left; x < r.right; ++x)
      for (int y = r.top; y < r.bottom; ++y) {
        TColor c = b.Pixel(x, y);
        // A pixel is dark only if all three channels are below half. Red, blue and white each have
        // a full channel, so the prefill and the symbol are never taken for text.
        if ((c & 0xFF) < 0x80 && ((c >> 8) & 0xFF) < 0x80 && ((c >> 16) & 0xFF) < 0x80) {
          if (first < 0) first = x;
          last = x;
          break;
        }
      }
    return {first, last};
  }

  int Index(const char* id) { return fx->Objectbase().FindByID(id); }

  TempProgram prog;
  BoxRecorder boxes;
  std::unique_ptr<App> app;
  std::unique_ptr<TFX> fx;
};

TEST_F(HintDisplayPage, ObjectWithSymbolAndBigWord) {
  ASSERT_EQ(fx->XP().Buffer().Width(), 800);
  // The special area is 40 wide and the symbol 20, so it starts at 500 + (40 - 20) / 2 = 510 and
  // its last column is 529. The right edge is exclusive: dest shrunk by one ends at 399, so 398 is
  // the last cleared column.
  Rect dest{100, 100, 400, 160}, special{500, 100, 540, 140};
  Prefill(dest, special);
  fx->XPHintChange("*" + std::to_string(Index("cat")));
  const Bitmap& b = fx->XP().Buffer();
  // The symbol: unscaled, in the 20 x 20 square centred in the special rectangle.
  EXPECT_EQ(b.Pixel(510, 110), kBlue);
  EXPECT_EQ(b.Pixel(529, 129), kBlue);
  EXPECT_EQ(b.Pixel(509, 110), kRed);  // outside the square nothing changes
  EXPECT_EQ(b.Pixel(530, 129), kRed);
  // The destination shrunk by one pixel is cleared; its edge keeps what was there.
  EXPECT_EQ(b.Pixel(100, 100), kRed);
  EXPECT_EQ(b.Pixel(101, 101), kWhite);
  EXPECT_EQ(b.Pixel(398, 158), kWhite);
  // The word, bold and large, centred.
  auto [first, last] = DarkColumns(dest);
  ASSERT_GE(first, 0);
  EXPECT_GT(last - first, 60);  // height 32 is wide for four letters
  EXPECT_NEAR((first + last) / 2, 250, 4);
}

// The area is 30 high instead of 60. The same word that covers more than 60 columns in the high
// area must now stay under 40.
TEST_F(HintDisplayPage, LowAreaWritesTheWordSmallAtTheLeft) {
  Rect dest{100, 100, 400, 130}, special{500, 100, 540, 140};
  Prefill(dest, special);
  fx->XPHintChange("*" + std::to_string(Index("cat")));
  auto [first, last] = DarkColumns(dest);
  ASSERT_GE(first, 0);
  EXPECT_LE(first, 106);
  EXPECT_LT(last - first, 40);
}

TEST_F(HintDisplayPage, WordShrinksToFitANarrowArea) {
  Rect dest{100, 100, 150, 160}, special{500, 100, 540, 140};
  Prefill(dest, special);
  fx->XPHintChange("*" + std::to_string(Index("cat")));
  // The search reaches 10 pixels beyond the area on both sides, so a word that ran over the edge
  // would be found. Only columns 101 to 148, the area without its one-pixel border, may hold text.
  auto [first, last] = DarkColumns({90, 100, 160, 160});
  ASSERT_GE(first, 0);
  EXPECT_GE(first, 101);
  EXPECT_LE(last, 148);
}

TEST_F(HintDisplayPage, NoObjectClearsBothAreas) {
  Rect dest{100, 100, 400, 160}, special{500, 100, 540, 140};
  // "*999" is well formed but beyond the two objects, and "cat" is a valid ID without the star;
  // both must act like an empty hint.
  for (std::string text : {"*abc", "", "*999", "cat"}) {
    SCOPED_TRACE(text);
    Prefill(dest, special);
    fx->XPHintChange(text);
    const Bitmap& b = fx->XP().Buffer();
    EXPECT_EQ(b.Pixel(510, 110), kWhite);
    EXPECT_EQ(b.Pixel(520, 120), kWhite);
    EXPECT_EQ(DarkColumns({101, 101, 399, 159}).first, -1);
  }
}

// none.bmp is named in the object data but never written. The word must still appear.
TEST_F(HintDisplayPage, MissingSymbolLeavesTheSquareWhite) {
  Rect dest{100, 100, 400, 160}, special{500, 100, 540, 140};
  Prefill(dest, special);
  fx->XPHintChange("*" + std::to_string(Index("dog")));
  EXPECT_EQ(fx->XP().Buffer().Pixel(520, 120), kWhite);
  EXPECT_GE(DarkColumns(dest).first, 0);
}

}  // namespace
}  // namespace kiv
