// The page by keyboard: the focus ring over links and controls, Return, the arrows and the
// scrolling keys, and the keys the page binds itself.
#include <gtest/gtest.h>

#include "view/interaction_test_support.h"
#include "view/key_focus.h"

namespace {

using kiv::VK_DOWN;
using kiv::VK_END;
using kiv::VK_HOME;
using kiv::VK_LEFT;
using kiv::VK_NEXT;
using kiv::VK_PRIOR;
using kiv::VK_RETURN;
using kiv::VK_RIGHT;
using kiv::VK_SPACE;
using kiv::VK_TAB;
using kiv::VK_UP;

const std::string kSection = "\xA7";

// A control on the page that takes the keyboard (like a field) or is pressed (a button).
struct Probe : kiv::Control {
  Probe(kiv::Control* parent, bool field) : Control(parent), field(field) {}
  bool field;
  int presses = 0;
  std::vector<int> keys;
  bool WantsFocus() const override { return field; }
  bool Pressable() const override { return !field; }
  void Press() override { ++presses; }
  void KeyDown(int& key, int) override { keys.push_back(key); }
};

struct Keyboard : kivtest::InteractionFixture {
  Keyboard() {
    // The main window hands every key to the ring first.
    form.OnKeyDown = [this](int& key, int shift) {
      if (kiv::FocusKey(page, key, shift)) key = 0;
    };
    form.Show();
    page.SetFocus();
  }
  // Presses a key; whether the ring used it.
  bool Press(int key, int shift = 0) {
    int k = key;
    form.OnKeyDown(k, shift);
    if (k != 0) form.InjectKeyDown(key, shift);  // as the form would go on
    return k == 0;
  }
  std::string RingName() {
    const int i = kiv::FocusedStop(page);
    if (i < 0) return "-";
    const kiv::TFocusStop stop = kiv::FocusStops(page)[static_cast<std::size_t>(i)];
    if (stop.control) return stop.control->name;
    return page.linkRects->Name((*page.linkRects)[stop.linkRect].nameIndex);
  }
  void Link(std::string& markup, const std::string& name) {
    markup += "<A HREF=\"" + kSection + name + "\">" + name + "</A> ";
  }
};

TEST_F(Keyboard, TabWalksTheLinksInReadingOrderAndReturnFollowsThem) {
  std::string m;
  Link(m, "a");
  Link(m, "b");
  Link(m, "c");
  m += "<BR><BR>";
  Link(m, "d");
  m += "<A HREF=\"%\">no link</A> ";
  Link(m, "e");
  Show("start.html", m);
  EXPECT_EQ(RingName(), "-");

  const std::vector<std::string> forward = {"\xA7" "a", "\xA7" "b", "\xA7" "c", "\xA7" "d", "\xA7" "e", "\xA7" "a"};
  for (const std::string& name : forward) {
    EXPECT_TRUE(Press(VK_TAB));
    EXPECT_EQ(RingName(), name);
  }
  EXPECT_TRUE(Press(VK_TAB, kiv::ssShift));
  EXPECT_EQ(RingName(), "\xA7" "e");

  EXPECT_TRUE(Press(VK_RETURN));
  EXPECT_EQ(commands, (std::vector<std::string>{"e"}));
}

TEST_F(Keyboard, APageInColumnsIsReadPanelByPanel) {
  // Two panels side by side under a band across the page; a link outside both at the bottom.
  auto link = [](const std::string& name) { return "<A HREF=\"" + kSection + name + "\">" + name + "</A>"; };
  Show("start.html", "<BOX COORDS=0,0,800,40>" + link("top") +
                         "<BOX COORDS=20,60,300,200>" + link("a") + "<BR>" + link("b") +
                         "<BOX COORDS=400,60,300,200>" + link("c") + "<BR>" + link("d") +
                         "<BOX COORDS=20,400,300,40>" + link("e"));
  std::vector<std::string> order;
  for (int i = 0; i < 6; ++i) {
    Press(VK_TAB);
    order.push_back(RingName());
  }
  const std::vector<std::string> expected = {kSection + "top", kSection + "a", kSection + "b",
                                             kSection + "c",   kSection + "d", kSection + "e"};
  EXPECT_EQ(order, expected);
}

TEST_F(Keyboard, ArrowsMoveToTheNeighbourInTheLineOrColumn) {
  std::string m;
  Link(m, "a");
  Link(m, "b");
  Link(m, "c");
  m += "<BR><BR>";
  Link(m, "d");
  m += "<BR><BR>";
  Show("start.html", m);
  struct Step {
    int key;
    const char* ring;
  };
  const Step steps[] = {
      {VK_TAB, "a"},   {VK_RIGHT, "b"}, {VK_RIGHT, "c"}, {VK_RIGHT, "c"},  // the end of the line
      {VK_LEFT, "b"},  {VK_DOWN, "d"},  {VK_DOWN, "d"},  {VK_UP, "a"},     // back to the nearest above
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(Press(s.key));
    EXPECT_EQ(RingName(), kSection + s.ring) << s.key;
  }
}

TEST_F(Keyboard, ArrowsGoToTheNearestStopInTheirDirection) {
  // The menu's shape: three columns of different line spacing; on the line of "sea" only
  // the far "quit" lies, while "rec" stands just above it in the middle column.
  auto at = [](const std::string& coords, const std::string& name) {
    return "<BOX COORDS=" + coords + "><A HREF=\"" + kSection + name + "\">" + name + "</A>";
  };
  Show("start.html", at("20,100,150,24", "fruit") + at("20,200,150,24", "sea") +
                         at("250,150,150,24", "rec") + at("250,300,150,24", "mem") +
                         at("500,205,150,24", "quit"));
  struct Step {
    int key;
    const char* ring;
  };
  const Step steps[] = {
      {VK_TAB, "fruit"}, {VK_DOWN, "sea"},  {VK_RIGHT, "rec"}, {VK_RIGHT, "quit"},
      {VK_LEFT, "rec"},  {VK_DOWN, "mem"},  {VK_LEFT, "sea"},  {VK_UP, "fruit"},
      {VK_RIGHT, "rec"}, {VK_UP, "fruit"},  {VK_LEFT, "fruit"},  // nothing further left
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(Press(s.key));
    EXPECT_EQ(RingName(), kSection + s.ring) << s.key << " to " << s.ring;
  }
}

TEST_F(Keyboard, TheContextKeysTakeTheRightClickPartOfALink) {
  // A trip picture: a left click plays the word, a right click moves to the object.
  Show("start.html", "<A HREF=\"" + kSection + "snd=0\xB0" + kSection + "obj=9cat\">gato</A>");
  ASSERT_TRUE(Press(VK_TAB));
  struct Case {
    int key;
    int shift;
    const char* command;  // nullptr: the key is not the ring's
  };
  const Case cases[] = {
      {VK_RETURN, 0, "snd=0"},
      {VK_RETURN, kiv::ssShift, "obj=9cat"},
      {kiv::VK_F1 + 9, kiv::ssShift, "obj=9cat"},
      {93, 0, "obj=9cat"},  // the menu key
      {kiv::VK_F1 + 9, 0, nullptr},
  };
  for (const Case& c : cases) {
    commands.clear();
    EXPECT_EQ(Press(c.key, c.shift), c.command != nullptr) << c.key;
    EXPECT_EQ(commands, c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{}) << c.key;
  }
}

TEST_F(Keyboard, TheRingSaysWhatPointingAtTheLinkSays) {
  std::vector<std::string> anchors;
  page.OnAnkerChange = [&](const std::string& a) { anchors.push_back(a); };
  Show("start.html", "<A HREF=\"" + kSection + "a@the word\">a</A>");
  Probe button(&page, false);
  button.SetBounds(200, 300, 80, 30);
  ASSERT_TRUE(Press(VK_TAB));
  EXPECT_EQ(anchors, std::vector<std::string>{kSection + "a"});
  EXPECT_EQ(kiv::InteractionOf(page).hintText, "the word");
  // On to the button: the anchor is left.
  ASSERT_TRUE(Press(VK_TAB));
  EXPECT_EQ(anchors, (std::vector<std::string>{kSection + "a", ""}));
}

TEST_F(Keyboard, WithoutTheRingThePagesOwnKeysKeepTheirMeaning) {
  Show("start.html", "<BOX COORDS=0,0,10,10 HREF=\"" + kSection + "enter\" RETURN></BOX>" +
                         "<A HREF=\"" + kSection + "link\">link</A>");
  for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) EXPECT_FALSE(Press(key)) << key;
  EXPECT_FALSE(Press(VK_RETURN));
  EXPECT_EQ(commands, (std::vector<std::string>{"enter"}));  // the RETURN target
  // Nothing to scroll on a short page: the scrolling keys stay free.
  for (int key : {VK_PRIOR, VK_NEXT, VK_HOME, VK_END}) EXPECT_FALSE(Press(key)) << key;
}

TEST_F(Keyboard, TheRingIsDrawnAroundItsLinkAndGoesWithThePage) {
  std::string m;
  Link(m, "a");
  Show("start.html", m);
  Press(VK_TAB);
  form.Repaint();
  const kiv::Point c = LinkCentre(kSection + "a");
  int ring = 0;
  for (int y = c.y - 20; y < c.y + 20; ++y)
    for (int x = 0; x < 200; ++x)
      if (form.Surface().Pixel(x, y) == kiv::RGBColor(0, 90, 200)) ++ring;
  EXPECT_GT(ring, 40);
  // A press of the pointer on the page puts the ring away until the next Tab.
  form.InjectMouseDown(kiv::MouseButton::Left, 700, 500);
  form.InjectMouseUp(kiv::MouseButton::Left, 700, 500);
  EXPECT_EQ(kiv::FocusedStop(page), -1);
  EXPECT_FALSE(Press(VK_RETURN));
  EXPECT_TRUE(Press(VK_TAB));
  EXPECT_EQ(RingName(), kSection + "a");
  Show("other.html", "plain");
  EXPECT_EQ(kiv::FocusedStop(page), -1);
}

TEST_F(Keyboard, TheRingStaysInItsPlaceWhenTheNextPageHasAStopThere) {
  std::string board;
  Link(board, "card1");
  Link(board, "card2");
  Show("board.html", board);
  Press(VK_TAB);
  Press(VK_TAB);
  // The game builds its board anew: the ring is where it was.
  std::string turned;
  Link(turned, "card1");
  Link(turned, "card2");
  Show("board2.html", turned);
  EXPECT_EQ(RingName(), kSection + "card2");
  // A page with nothing in that place starts without a ring.
  Show("other.html", "<BR><BR><BR><A HREF=\"" + kSection + "x\">x</A>");
  EXPECT_EQ(RingName(), "-");
  // After the pointer took over the next page starts without one too.
  Show("board.html", board);
  Press(VK_TAB);
  form.InjectMouseDown(kiv::MouseButton::Left, 700, 500);
  form.InjectMouseUp(kiv::MouseButton::Left, 700, 500);
  Show("board2.html", turned);
  EXPECT_EQ(RingName(), "-");
  // Nor when a field has the keys on the next page.
  Show("board.html", board);
  Press(VK_TAB);
  Probe field(&page, true);
  field.SetBounds(10, 300, 100, 24);
  field.SetFocus();
  Show("board2.html", turned);
  EXPECT_EQ(RingName(), "-");
}

TEST_F(Keyboard, FieldsTakeTheKeysButTabAndButtonsArePressed) {
  std::string m;
  Link(m, "a");
  Show("start.html", m);
  Probe field(&page, true), button(&page, false);
  field.name = "field";
  button.name = "button";
  field.SetBounds(10, 300, 100, 24);
  button.SetBounds(200, 300, 80, 30);

  EXPECT_TRUE(Press(VK_TAB));
  EXPECT_EQ(RingName(), kSection + "a");
  EXPECT_TRUE(Press(VK_TAB));
  EXPECT_EQ(RingName(), "field");
  EXPECT_EQ(form.FocusedControl(), &field);
  // The field keeps Home, End, the arrows and Return.
  for (int key : {VK_HOME, VK_END, VK_LEFT, VK_RETURN}) EXPECT_FALSE(Press(key));
  EXPECT_EQ(field.keys, (std::vector<int>{VK_HOME, VK_END, VK_LEFT, VK_RETURN}));
  EXPECT_TRUE(Press(VK_TAB));
  EXPECT_EQ(RingName(), "button");
  EXPECT_EQ(form.FocusedControl(), &page);  // the page keeps its shortcuts
  EXPECT_TRUE(Press(VK_RETURN));
  EXPECT_EQ(button.presses, 1);
  EXPECT_TRUE(Press(VK_TAB, kiv::ssShift));
  EXPECT_EQ(form.FocusedControl(), &field);
  // A field clicked into: Tab goes on from there.
  page.SetFocus();
  field.SetFocus();
  EXPECT_TRUE(Press(VK_TAB));
  EXPECT_EQ(RingName(), "button");
}

TEST_F(Keyboard, SpaceSwitchesACheckBoxButLeavesOtherLinksToThePage) {
  Show("start.html", "<A HREF=\"+remember\">remember</A> <A HREF=\"" + kSection + "go\">go</A>");
  EXPECT_FALSE(Press(VK_SPACE));  // no ring yet: Space is the page's
  EXPECT_TRUE(Press(VK_TAB));
  ASSERT_EQ(RingName(), "+remember");
  EXPECT_TRUE(Press(VK_SPACE));
  EXPECT_TRUE(Press(VK_SPACE));
  EXPECT_TRUE(Press(VK_TAB));
  EXPECT_EQ(RingName(), kSection + "go");
  EXPECT_FALSE(Press(VK_SPACE));
  // No check-box part on this page: each switch reports the box as off.
  EXPECT_EQ(commands, (std::vector<std::string>{"-remember", "-remember"}));
}

TEST_F(Keyboard, ScrollingKeysAndTheRingScrollALongPage) {
  std::string m;
  for (int i = 0; i < 60; ++i) m += "line " + std::to_string(i) + "<BR>";
  Link(m, "bottom");
  Show("start.html", m);
  ASSERT_TRUE(page.ScrollBar().Visible());
  EXPECT_TRUE(Press(VK_NEXT));
  const int onePage = page.scrollOffset;
  EXPECT_GT(onePage, 300);
  EXPECT_TRUE(Press(VK_END));
  EXPECT_EQ(page.scrollOffset, page.ScrollBar().Max());
  EXPECT_TRUE(Press(VK_HOME));
  EXPECT_EQ(page.scrollOffset, 0);
  EXPECT_TRUE(Press(VK_PRIOR));
  EXPECT_EQ(page.scrollOffset, 0);
  // Tab to the link far down brings it into view.
  EXPECT_TRUE(Press(VK_TAB));
  const kiv::Point c = LinkCentre(kSection + "bottom");
  EXPECT_GE(c.y, 0);
  EXPECT_LT(c.y, 600);
  EXPECT_TRUE(Press(VK_RETURN));
  EXPECT_EQ(commands, (std::vector<std::string>{"bottom"}));
}

}  // namespace
