/*
 * Checks how a page turns attribute text into colours, coordinates and file paths. Most tests run
 * a table of inputs through one page method and print the input on failure. The colour tests
 * depend on state set beforehand: variables, the colour name table and, for a child page, the
 * parent.
 */
#include <gtest/gtest.h>

#include "page/page_test_support.h"

namespace {

struct ValuesTest : kivtest::PageFixture {};

TEST_F(ValuesTest, ColourValues) {
  page.SetVariable("bg", "#00FF00");
  page.colourNames = {{"red", "#FF0000"}, {"alias", "red"}, {"pal", "i7"}, {"bad", "i"}};
  struct Case { std::string text; kiv::TColor colour; };
  // Results hold red in the lowest byte, so #102030 becomes 0x302010. Palette colours carry
  // 0x01000000 plus the index: i12 gives 0x0100000C.
  const Case cases[] = {
      {"", 0xFFFFFF},
      {"#FF0000", 0x0000FF},
      {"\"#0000ff\"", 0xFF0000},
      {"#gg0000", 0xFF0000},   // digits that do not convert give 255
      {"#102030", 0x302010},
      {"red", 0x0000FF},
      {"RED", 0x0000FF},       // names are compared in lower case
      {"alias", 0x0000FF},     // a name may refer to another name
      {"blue", 0xFFFFFF},      // undefined names are white
      {"$bg", 0x00FF00},
      {"$nothing", 0xFFFFFF},
      {"pal", 0x01000007},
      {"bad", 0x01000080},     // palette number that does not convert counts as 128
      {"i12", 0x0100000C},
      {"?ff0000", 0x0000FF},
      {"xyz", 0xFFFFFF},
  };
  for (const Case& c : cases) EXPECT_EQ(page.ColorValue(c.text), c.colour) << c.text;
}

TEST_F(ValuesTest, RandomColoursUseStepsOf51) {
  for (int i = 0; i < 50; ++i) {
    kiv::TColor c = page.ColorValue("random");
    EXPECT_EQ(kiv::RedOf(c) % 51, 0);
    EXPECT_EQ(kiv::GreenOf(c) % 51, 0);
    EXPECT_EQ(kiv::BlueOf(c) % 51, 0);
    kiv::TColor q = page.ColorValue("?ff0000,00ff00,0000ff");
    EXPECT_TRUE(q == 0x0000FF || q == 0x00FF00 || q == 0xFF0000) << std::hex << q;
  }
}

// Looking up names that refer to each other must stop; a, b, c and back to a ends in white instead
// of looping.
TEST_F(ValuesTest, ColourNameCircleEndsAsUndefined) {
  page.colourNames = {{"a", "b"}, {"b", "c"}, {"c", "a"}, {"self", "self"}};
  EXPECT_EQ(page.ColorValue("a"), 0xFFFFFFu);
  EXPECT_EQ(page.ColorValue("self"), 0xFFFFFFu);
}

TEST_F(ValuesTest, ChildPageReadsTheParentsVariables) {
  kiv::TXPage child(&page);
  page.SetVariable("c", "#0000FF");
  child.SetVariable("c", "#FF0000");
  EXPECT_EQ(child.ColorValue("$c"), 0x0000FFu);
  // Until this call the child uses its own value of c; afterwards the parent's value wins.
  child.SetHTMLChild(true);
  EXPECT_EQ(child.ColorValue("$c"), 0xFF0000u);
}

TEST_F(ValuesTest, CoordinateLists) {
  page.SetAlias("#pos", "10,20,30,40");
  struct Case { std::string text; int x, y, w, h; };
  constexpr int N = kiv::kNotGiven;
  // The page is 800 by 600. "*" measures from the centre: 400 - 100 = 300. Values below -10000
  // measure from the far edge: -10050 gives 800 - 50 = 750. A width or height of 0 or less is a
  // margin to the far edge: 600 - 50 - 0 = 550, and 600 - 580 - 30 = -10, which is not clamped.
  const Case cases[] = {
      {"*-100, 50, 200, 0", 300, 50, 200, 550},
      {"10,20,30,40", 10, 20, 30, 40},
      {"\"1,2,3,4\"", 1, 2, 3, 4},
      {"#pos", 10, 20, 30, 40},
      {"-10050,-10020,-20,-30", 750, 580, 30, -10},
      {"", 800, 600, N, N},          // not given: X and Y at the far edges
      {"5", 5, 600, N, N},
      {"*,*10", 400, 310, N, N},
      {"x,y", 800, 600, N, N},
      {"*7,,5", 407, 600, 5, N},     // the "*" of X does not make the empty Y a number
      {"1,2,3,4,5", 1, 2, 3, 4},
  };
  for (const Case& c : cases) {
    kiv::TXPage::Coords r = page.CoordinateList(c.text);
    EXPECT_EQ(r.x, c.x) << c.text;
    EXPECT_EQ(r.y, c.y) << c.text;
    EXPECT_EQ(r.w, c.w) << c.text;
    EXPECT_EQ(r.h, c.h) << c.text;
  }
}

TEST_F(ValuesTest, PathResolution) {
  page.SetXPath(dir.Folder());
  std::string f = dir.Folder();
  // The folder ends in a slash, so the first parent_path only removes that slash and the second
  // one goes up a level.
  std::string parent = std::filesystem::path(dir.Folder()).parent_path().parent_path().string() + "/";
  struct Case { std::string name, path; };
  // A leading backslash stays inside the page's folder, but a leading slash is absolute. A label
  // after @ is dropped, a leading * is kept in front of the full path, and an "ex" line yields its
  // file= value or nothing.
  const Case cases[] = {
      {"", ""},
      {"a.htx", f + "a.htx"},
      {"sub\\b.htx", f + "sub/b.htx"},
      {"\\c.htx", f + "c.htx"},
      {"/abs/d.htx", "/abs/d.htx"},
      {"..\\x.wav", parent + "x.wav"},
      {"../x.wav@label", parent + "x.wav"},
      {"*pic.jpg", "*" + f + "pic.jpg"},
      {"ex pick=5 file=verben.kiv weiter=menu.htx", f + "verben.kiv"},
      {"ex pick=5", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(page.ResolvePath(c.name), c.path) << c.name;
}

}  // namespace
