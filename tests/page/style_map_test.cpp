/*
 * Scans short pieces of markup into a page and checks the text runs, messages and image maps that
 * result. Runs are counted from 0 again after the next Scan, while styles stay known, so later
 * steps of a test rely on definitions made by earlier ones.
 */
#include <gtest/gtest.h>

#include "page/page_test_support.h"

namespace {

struct StyleMapTest : kivtest::PageFixture {};

TEST_F(StyleMapTest, StyleDefinedBeforeOrAfterId) {
  // Attributes before ID go into the style and leave the text alone.
  Scan("<FONT SIZE=6 ID=BIG>a<+BIG>b");
  EXPECT_EQ(page.runs[0].format->size, 3);
  EXPECT_EQ(page.runs[1].format->size, 6);
  // Attributes after ID change the text, not the style.
  Scan("<FONT ID=SMALL SIZE=6>a<FONT SIZE=2><+SMALL>b");
  EXPECT_EQ(page.runs[0].format->size, 6);
  // Using the style gives size 3, not the 2 set just before it, because a style replaces the size
  // even when it was defined without one.
  EXPECT_EQ(page.runs[1].format->size, 3);
}

TEST_F(StyleMapTest, StyleLineSpacingAndTracking) {
  Scan("<FONT LINESPACE=5 TRACKING=2 ID=LS>a<+LS>b");
  EXPECT_EQ(page.runs[0].format->lineSpacing, 1);
  EXPECT_EQ(page.runs[0].format->tracking, 0);
  EXPECT_EQ(page.runs[1].format->lineSpacing, 5);
  EXPECT_EQ(page.runs[1].format->tracking, 2);
  // A LINESPACE of FONT in force wins over the style's.
  Scan("<FONT LINESPACE=7><+LS>b");
  // A directly written 7 is held as 2007, whereas the style's 5 is held as plain 5.
  EXPECT_EQ(page.runs[0].format->lineSpacing, 2007);
}

TEST_F(StyleMapTest, StylesSurvivePagesAndNeedUpperCaseNames) {
  // The two IDs differ in case and stay separate: the upper-cased tag name matches LATER, which
  // gives 5, not 7.
  Scan("<FONT SIZE=7 ID=Later><FONT SIZE=5 ID=LATER>");
  Scan("<+LATER>x");
  EXPECT_EQ(page.runs[0].format->size, 5);
  EXPECT_TRUE(messages.calls.empty());
  Scan("<FONT SIZE=1 ID=small><+small>x");  // the tag name is upper-cased: no match
  EXPECT_EQ(page.runs[0].format->size, 3);
  ASSERT_EQ(messages.calls.size(), 1u);
  EXPECT_EQ(messages.calls[0].text, "KEIN + gefunden! +SMALL");
  EXPECT_EQ(messages.calls[0].caption, "*kiv");
  EXPECT_EQ(messages.calls[0].flags, kiv::MB_OK | kiv::MB_ICONINFORMATION);
}

TEST_F(StyleMapTest, TransparentStyleKeepsTheBackgroundColourValue) {
  Scan("<FONT ID=PLAIN><FONT BCOLOR=#0000FF><+PLAIN>x");
  EXPECT_TRUE(page.runs[0].format->transparent);
  EXPECT_EQ(page.runs[0].format->bgColor, 0xFF0000u);
}

TEST_F(StyleMapTest, MapsAndAreas) {
  Scan("<AREA SHAPE=rect COORDS=\"1,2,3,4\" HREF=\"lost.htx\">"
       "<MAP NAME=\"m\"><AREA SHAPE=rect COORDS=\"1,2,3,4\" HREF=\"a.htx\">"
       "<AREA SHAPE=circle COORDS=\"1,2,3\" HREF=\"b.htx\">"
       "<area shape=RECT coords=\"10,20,30,40\" junk href=\"c.htx\"></MAP>"
       "<MAP NAME=\"m\"><MAP NAME=\"\"><MAP>");
  // The two entries are both named m. The MAP tags with an empty or missing name add nothing, and
  // FindMap returns the later duplicate.
  ASSERT_EQ(page.maps.Count(), 2);
  EXPECT_EQ(page.maps.FindMap("m"), 1);
  EXPECT_EQ(page.maps.FindMap("M"), -1);
  const kiv::tMap& m = page.maps[0];
  // The circle is skipped, and so is the area that came before any MAP.
  ASSERT_EQ(m.areas.size(), 2u);
  EXPECT_EQ(m.areas[0]->target, "a.htx");
  EXPECT_EQ(m.areas[0]->left, 1);
  EXPECT_EQ(m.areas[0]->bottom, 4);
  EXPECT_EQ(m.areas[1]->target, "c.htx");
  EXPECT_EQ(m.areas[1]->right, 30);
  page.ClearPage();
  EXPECT_EQ(page.maps.Count(), 0);
}

}  // namespace
