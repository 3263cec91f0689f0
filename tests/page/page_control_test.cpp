/*
 * Checks the page control's own state: its defaults, what clearing resets, how folders and history
 * are kept, and how it reacts to colour and input changes. Most tests use the fixture's page,
 * which has no form. The PageOnForm tests build a form of their own, because pointer input reaches
 * the page through it.
 */
#include <gtest/gtest.h>

#include "page/page_test_support.h"
#include "platform/event_loop.h"
#include "platform/files.h"
#include "platform/form.h"

namespace {

struct PageControlTest : kivtest::PageFixture {};

TEST_F(PageControlTest, Defaults) {
  // The fixture has already changed the bounds and program folder of its own page, so defaults are
  // read from a new one.
  kiv::TXPage fresh;
  EXPECT_EQ(fresh.ColorBGR(), 0xFFFFFFu);
  EXPECT_EQ(fresh.ColorTXT(), 0u);
  EXPECT_EQ(fresh.linkColor, 0x008000u);
  EXPECT_EQ(fresh.klotzColor, 0xC0C0C0u);
  EXPECT_EQ(fresh.kbgrColor, 0x00FF00u);
  EXPECT_EQ(fresh.dragTop, 350);
  EXPECT_TRUE(fresh.AutoJump());
  EXPECT_TRUE(fresh.TabStop());
  EXPECT_EQ(fresh.TabOrder(), -1);
  EXPECT_FALSE(fresh.HTMLChild());
  EXPECT_EQ(fresh.XPlayer(), nullptr);
  EXPECT_EQ(fresh.Aufgaben(), 0);
  EXPECT_TRUE(fresh.InputEnabled());
  EXPECT_FALSE(fresh.ScrollBar().Visible());
  EXPECT_EQ(fresh.ProgramFolder(), kiv::ExecutableFolder());
}

// Values that belong to one page go back to their defaults, while variables, conditions and XPath
// survive so that they carry over to the next page.
TEST_F(PageControlTest, ClearPageResetsThePageButKeepsState) {
  page.SetVariable("v", "1");
  page.SetCondition("c", true);
  page.SetXPath(dir.Folder());
  page.linkColor = 1;
  page.layoutTop = 99;
  page.clickTarget = "x";
  page.composeMode = true;
  // Scan calls ClearPage before it reads, so the fields set above are reset here already. The
  // explicit call below has to remove what this markup adds: title, style, run, map and colour
  // name.
  Scan("<TITLE>t</TITLE><FONT ID=S>a<MAP NAME=\"m\"><COLORS q=#000000>");
  page.ClearPage();
  EXPECT_EQ(page.title, "ohne Titel");
  EXPECT_EQ(page.linkColor, 0x008000u);
  EXPECT_EQ(page.layoutTop, 16);
  EXPECT_EQ(page.clickTarget, "");
  EXPECT_FALSE(page.composeMode);
  EXPECT_EQ(page.runs.Count(), 0);
  EXPECT_EQ(page.maps.Count(), 0);
  EXPECT_TRUE(page.colourNames.empty());
  EXPECT_EQ(page.GetVariable("v"), "1");
  EXPECT_TRUE(page.HasCondition("c"));
  EXPECT_EQ(page.XPath(), dir.Folder());
  EXPECT_EQ(page.styles.FindStyle("S"), 0);
}

// A folder that is missing or empty is replaced by the program folder, which the fixture sets to
// dir. An existing folder is taken and gets its closing slash.
TEST_F(PageControlTest, XPathFallsBackToTheProgramFolder) {
  page.SetXPath(dir.Folder() + "no/such/folder/");
  EXPECT_EQ(page.XPath(), dir.Folder());
  page.SetXPath("");
  EXPECT_EQ(page.XPath(), dir.Folder());
  std::string sub = dir.Folder() + "sub";
  std::filesystem::create_directories(sub);
  page.SetXPath(sub);
  EXPECT_EQ(page.XPath(), sub + "/");
}

// Only a repeat of the latest entry is dropped; "/a" is added again once "/b" lies between.
TEST_F(PageControlTest, History) {
  page.PushHistory("/a");
  page.PushHistory("/a");
  page.PushHistory("/b");
  page.PushHistory("/a");
  EXPECT_EQ(page.History(), (std::vector<std::string>{"/a", "/b", "/a"}));
}

TEST_F(PageControlTest, ColorBGRFillsTheBufferOnlyWhenItChanges) {
  // A colour unlike both backgrounds shows whether the buffer was filled.
  page.Buffer().SetSize(10, 10, 0x123456);
  page.SetColorBGR(0xFFFFFF);  // unchanged: the buffer stays
  EXPECT_EQ(page.Buffer().Pixel(5, 5), 0x123456u);
  page.SetColorBGR(0x0000FF);
  EXPECT_EQ(page.ColorBGR(), 0x0000FFu);
  EXPECT_EQ(page.Buffer().Pixel(5, 5), 0x0000FFu);
}

TEST(PageOnForm, PointerInputIsDroppedWhileDisabled) {
  // Declared before the page, so the page is destroyed first, while its form still exists.
  kiv::Form form(800, 600, true);
  struct CountingPage : kiv::TXPage {
    using TXPage::TXPage;
    int downs = 0;
    void MouseDown(kiv::MouseButton, int, int, int) override { ++downs; }
  } page(&form);
  page.SetBounds(0, 0, 800, 600);
  form.InjectMouseDown(kiv::MouseButton::Left, 100, 100);
  form.InjectMouseUp(kiv::MouseButton::Left, 100, 100);
  EXPECT_EQ(page.downs, 1);
  page.DisableInput();
  form.InjectMouseDown(kiv::MouseButton::Left, 100, 100);
  form.InjectMouseUp(kiv::MouseButton::Left, 100, 100);
  EXPECT_EQ(page.downs, 1);
  page.EnableInput();
  form.InjectMouseDown(kiv::MouseButton::Left, 100, 100);
  // The count is 2 and not 3: the press made while input was disabled is lost, not delivered
  // later.
  EXPECT_EQ(page.downs, 2);
}

// The page is narrower than the form, so the bar must follow the page's edge: 640 - 16 = 624, over
// the full height of 480.
TEST(PageOnForm, ScrollBarFollowsTheRightEdge) {
  kiv::Form form(800, 600, true);
  kiv::TXPage page(&form);
  page.SetBounds(0, 0, 640, 480);
  EXPECT_EQ(page.ScrollBar().Bounds(), kiv::MakeRect(624, 0, 16, 480));
  EXPECT_EQ(page.ScrollBar().Parent(), &page);
}

}  // namespace
