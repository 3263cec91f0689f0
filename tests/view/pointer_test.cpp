// Pointer, keys, hover, hints and dragging on a page shown on a headless form.
#include <gtest/gtest.h>

#include "page/word_list.h"
#include "view/hint_window.h"
#include "support/sound_files.h"
#include "view/interaction_test_support.h"

namespace {

using kiv::MouseButton;
using kivtest::InteractionFixture;

// Single bytes, not UTF-8. A link that starts with the section sign is a command and reaches the
// owner without the sign; the degree sign separates a hint's text from its sound file.
const std::string kSection = "\xA7";
const std::string kDegree = "\xB0";

// Counts ink that is mostly red. A glyph edge blended halfway into white, (255, 128, 128), does
// not pass.
bool Reddish(kiv::TColor c) { return kiv::RedOf(c) > 150 && kiv::GreenOf(c) < 100 && kiv::BlueOf(c) < 100; }

// Right and bottom are exclusive, as in Rect, so an 80 x 20 rectangle can give at most 1600.
int CountPixels(const kiv::Bitmap& b, kiv::Rect r, bool (*test)(kiv::TColor)) {
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (test(b.Pixel(x, y))) ++n;
  return n;
}

struct Pointer : InteractionFixture {
  // Null when no hint is up, and also when the page's window is of another type.
  kiv::THintWindow* Hint() { return dynamic_cast<kiv::THintWindow*>(page.hintWindow.get()); }
  void Move(kiv::Point p, int shift = 0) { form.InjectMouseMove(p.x, p.y, shift); }
};

TEST_F(Pointer, AThreeWordLinkLightsAndGoesOutAsAWholeWithoutRendering) {
  Show("start.html", "Vorher <A HREF=\"ziel.html\" FLASH=#FF0000>eins zwei drei</A> nachher");
  // Taken after the load, so that a later difference could only come from the pointer.
  const int rendersAfterLoad = renders;
  std::vector<kiv::Rect> rects;
  for (int i = 0; i < page.linkRects->Count(); ++i) {
    const kiv::tNamedRect& r = (*page.linkRects)[i];
    // A link has several rectangles, words and the blanks between them, which is why at least
    // three are expected below and not exactly three.
    if (page.linkRects->Name(r.nameIndex) == "ziel.html" && r.hover) rects.push_back(r.rect);
  }
  ASSERT_GE(rects.size(), 3u);
  const kiv::Bitmap bufferBefore = page.Buffer();
  for (const kiv::Rect& r : rects) EXPECT_EQ(CountPixels(form.Surface(), r, Reddish), 0);

  // Pointing at the first word has to light the other two as well.
  Move({rects.front().left + 2, (rects.front().top + rects.front().bottom) / 2});
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::Hand);
  int lit = 0;
  for (const kiv::Rect& r : rects) lit += CountPixels(form.Surface(), r, Reddish) > 0;
  EXPECT_EQ(lit, 3);  // three words; the blanks between them have no ink

  // From word to word inside the link nothing is drawn.
  const int presents = form.PresentCount();
  Move({rects.back().right - 2, (rects.back().top + rects.back().bottom) / 2});
  EXPECT_EQ(form.PresentCount(), presents);

  Move({700, 550});
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::Default);
  for (const kiv::Rect& r : rects) EXPECT_EQ(CountPixels(form.Surface(), r, Reddish), 0);
  // The lit words are drawn on the form's surface alone. If they went into the buffer, putting the
  // link out would need a new render.
  EXPECT_TRUE(page.Buffer() == bufferBefore);  // hover never touches the buffer
  EXPECT_EQ(renders, rendersAfterLoad);

  // Leaving the window puts the link out too.
  Move({rects.front().left + 2, rects.front().top + 2});
  // No move to an empty spot comes before this; the leave event alone has to put the link out and
  // reset the stored position to -1.
  form.InjectMouseLeave();
  for (const kiv::Rect& r : rects) EXPECT_EQ(CountPixels(form.Surface(), r, Reddish), 0);
  EXPECT_EQ(page.lastMouseX, -1);
}

TEST_F(Pointer, HintShowsAfterHalfASecondAndHidesTwoSecondsLater) {
  // Four letters and no playable sound: the test is about the hint, not about what is heard.
  dir.Write("baum.wav", "RIFF");
  const std::string link = "baum.html@Baum" + kDegree + "baum.wav";
  Show("start.html", "<A HREF=\"" + link + "\">Baum</A>");
  Move(LinkCentre(link));
  // The steps of 499 and 1 pin the delay to exactly 500 ms; 1999 and 1 below do the same for the
  // two seconds the hint stays up.
  Advance(499);
  EXPECT_EQ(Hint(), nullptr);
  Advance(1);
  ASSERT_NE(Hint(), nullptr);
  EXPECT_TRUE(Hint()->Visible());
  EXPECT_EQ(Hint()->HintText(), "Baum" + kDegree + "baum.wav");
  EXPECT_LE(Hint()->Width(), kiv::THintWindow::kMaxTextWidth + 10);
  const kiv::Point p = LinkCentre(link);
  // The hint sits 12 pixels right of the pointer and 16 below it, so the cursor does not cover its
  // text.
  EXPECT_EQ(Hint()->Left(), p.x + 12);
  EXPECT_EQ(Hint()->Top(), p.y + 16);
  Advance(1999);
  EXPECT_NE(Hint(), nullptr);
  Advance(1);
  EXPECT_EQ(Hint(), nullptr);
}

TEST_F(Pointer, ASoundOnlyLabelPlaysAndShowsNoHint) {
  dir.Write("baum.wav", "RIFF");
  // Nothing stands between "@" and the degree sign, so the label has a sound but no text to show.
  const std::string link = "baum.html@" + kDegree + "baum.wav";
  Show("start.html", "<A HREF=\"" + link + "\">Baum</A>");
  Move(LinkCentre(link));
  Advance(600);
  EXPECT_EQ(Hint(), nullptr);
}

TEST_F(Pointer, AHoverSoundLetsTheWordThatIsPlayingFinish) {
  // The word is far longer than the hover sound, 3000 against 40, so it is still playing when the
  // checks run.
  kiv::test::WriteSineWav(dir.Folder() + "wort.wav", 3000);
  kiv::test::WriteSineWav(dir.Folder() + "baum.wav", 40);
  const std::string link = "baum.html@Baum" + kDegree + "baum.wav";
  Show("start.html", "<A HREF=\"" + link + "\">Baum</A>");
  player.fileName = dir.Folder() + "wort.wav";
  ASSERT_TRUE(player.Play()) << "the dummy audio driver should always play";
  Move(LinkCentre(link));
  // The hover sound has played on a voice of its own; the page's player is untouched.
  EXPECT_EQ(player.fileName, dir.Folder() + "wort.wav");
  EXPECT_TRUE(player.Playing());
  // Handling the player's events must not end the word either, so its state is asked once more.
  player.HandleEvents();
  EXPECT_TRUE(player.Playing());
  player.Stop();
}

TEST_F(Pointer, HintWindowStaysInsideTheWindow) {
  kiv::THintWindow hint(&form);
  hint.SetHintText("Ein recht langer Hinweistext, der umbrochen werden muss");
  EXPECT_GT(hint.Lines().size(), 1u);
  EXPECT_LE(hint.Width(), kiv::THintWindow::kMaxTextWidth + 10);
  // The form is 800 x 600 and the hint is larger than the 10 x 5 pixels left at this spot, so it
  // has to be moved left and up.
  hint.PlaceAt(790, 595);
  EXPECT_LE(hint.Bounds().right, 800);
  EXPECT_LE(hint.Bounds().bottom, 600);
  // An unbreakable word is cut rather than left sticking out.
  hint.SetHintText(std::string(200, 'W'));
  EXPECT_LE(hint.Width(), kiv::THintWindow::kMaxTextWidth + 10);
}

TEST_F(Pointer, HintsGoToTheOwnerOnAPageWithADestination) {
  Show("start.html", "<A HREF=\"x.html@Haus\">Haus</A> <P><A HREF=\"y.html\">leer</A>");
  // A destination rectangle that is not empty turns the page's own hint window off and sends the
  // texts to OnHintChange.
  page.destRect = {10, 300, 200, 340};
  std::vector<std::string> hints, anchors;
  page.OnHintChange = [&](const std::string& t) { hints.push_back(t); };
  page.OnAnkerChange = [&](const std::string& a) { anchors.push_back(a); };
  Move(LinkCentre("x.html@Haus"));
  Advance(600);
  EXPECT_EQ(Hint(), nullptr);
  Move(LinkCentre("y.html"));
  Move({700, 550});
  // A hint is reported when it changes: y.html has no label and neither has the empty spot after
  // it, yet a single empty text follows "Haus". The anchors change at all three moves and come
  // without their label.
  EXPECT_EQ(hints, (std::vector<std::string>{"Haus", ""}));
  EXPECT_EQ(anchors, (std::vector<std::string>{"x.html", "y.html", ""}));
}

TEST_F(Pointer, CursorsAndMoveCommands) {
  Show("start.html", "<A HREF=\"@Baum\">Baum</A><P><A HREF=\"" + kSection + "[gap=haus]\">Bild</A>");
  // A link with a label but no target is listed under a "%" in front, and the pointer keeps its
  // default shape over it.
  Move(LinkCentre("%@Baum"));
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::Default);
  // The owner may rewrite a command for the pointer's sake: an empty one is no link yet.
  std::string value;
  page.OnMoveCommand = [&](std::string& code) { code = value; };
  Move(LinkCentre(kSection + "[gap=haus]"));
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::Default);
  value = "haus.mp3";
  // The pointer leaves the link and enters it again, so that the command is asked for with the new
  // value.
  Move({700, 550});
  Move(LinkCentre(kSection + "[gap=haus]"));
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::Hand);
}

TEST_F(Pointer, ClicksWhileLoadingAreIgnored) {
  WriteHtx("b.htx", "<A HREF=\"" + kSection + "b\">b</A>");
  Show("a.html", "<A HREF=\"b.htx\">a</A>");
  // Runs in the middle of loading b.htx, when input is switched off; the click made here must
  // neither run a command nor be saved up for later.
  page.OnFileChange = [&] {
    EXPECT_FALSE(page.InputEnabled());
    ClickLink(kSection + "b");
  };
  ClickLink("b.htx");
  EXPECT_EQ(page.XFile(), "b.htx");
  EXPECT_TRUE(commands.empty());
  page.OnFileChange = nullptr;
  // The same click now delivers its command, which shows that the link itself works.
  ClickLink(kSection + "b");
  EXPECT_EQ(commands, std::vector<std::string>{"b"});
}

TEST_F(Pointer, ThePageWideClickTargetComesFirst) {
  Show("start.html", "<ONCLICK HREF=\"" + kSection + "seite\"><A HREF=\"" + kSection + "link\">x</A>");
  int clicks = 0;
  page.OnClick = [&] { ++clicks; };
  ClickLink(kSection + "link");
  // One click runs two commands, the page's before the link's, but counts once for OnClick.
  EXPECT_EQ(commands, (std::vector<std::string>{"seite", "link"}));
  Click({700, 550});
  EXPECT_EQ(commands.back(), "seite");
  EXPECT_EQ(clicks, 2);
  // A release after a press outside the page is no click.
  commands.clear();
  // There is no press before this release, so even the page-wide target stays silent.
  form.InjectMouseUp(MouseButton::Left, 700, 550);
  EXPECT_TRUE(commands.empty());
}

TEST_F(Pointer, RightClickOnAWordAsksTheOwner) {
  Show("start.html", "Ein Haus steht");
  std::vector<std::string> texts;
  kiv::Rect got{};
  page.OnRightClick = [&](const kiv::Rect& r, const std::string& t) {
    got = r;
    texts.push_back(t);
  };
  // The click itself makes the word list.
  ASSERT_FALSE(page.words);
  // The expected rectangle is built from the laid-out run: from baseline minus ascent down to
  // baseline plus descent. The page is not scrolled, so it can serve as a window position too.
  kiv::Rect haus{};
  for (const kiv::TXText& run : *page.layoutRuns)
    if (run.text == "Haus") haus = {run.x, run.baseline - run.ascent, run.x + run.width, run.baseline + run.descent};
  ASSERT_FALSE(haus.IsEmpty());
  Click({(haus.left + haus.right) / 2, (haus.top + haus.bottom) / 2}, MouseButton::Right);
  EXPECT_EQ(texts, std::vector<std::string>{"Haus"});
  EXPECT_EQ(got, haus);
}

TEST_F(Pointer, ThePointerIsReplayedAfterAPageLoad) {
  WriteHtx("b.htx", "<A HREF=\"" + kSection + "b\">Zweite</A>");
  Show("a.html", "<A HREF=\"b.htx\">Erste</A>");
  std::vector<std::string> anchors;
  page.OnAnkerChange = [&](const std::string& a) { anchors.push_back(a); };
  ClickLink("b.htx");
  ASSERT_EQ(page.XFile(), "b.htx");
  // The pointer did not move; the new link under it is reported all the same.
  EXPECT_EQ(anchors, (std::vector<std::string>{"b.htx", kSection + "b"}));
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::Hand);
}

// A drag part of one block and two holes, as the drag tasks are built on the protocol.
struct OneBlock : kiv::TPagePart {
  // TColor keeps blue in the high byte, so 0xFF0000 is blue.
  kiv::Bitmap image{80, 20, 0xFF0000};
  kiv::Bitmap background{80, 20, 0xFFFFFF};
  // In document coordinates; what goes to the page as a corner has the scroll offset taken off.
  kiv::Rect home = kiv::MakeRect(100, 400, 80, 20);
  bool removed = false;

  kiv::TPartKind Kind() const override { return kiv::TPartKind::DragTasks; }
  bool At(kiv::Point doc) const { return !removed && home.Contains(doc.x, doc.y); }
  bool DraggableAt(kiv::TXPage&, kiv::Point doc) override { return At(doc); }
  bool StartDrag(kiv::TXPage& page, kiv::Point doc, kiv::TDragStart& start) override {
    if (!At(doc)) return false;
    // The block is wiped from the buffer before the drag begins, or it would show at home and
    // under the pointer at once.
    page.Buffer().CopyFrom(background, background.Bounds(), home.left, home.top);
    start.image = &image;
    start.corner = {home.left, home.top - page.scrollOffset};
    return true;
  }
  // Holes: corner y 100..139, left of x 400 "haus" (the block's word), right of it "maus".
  kiv::TDropAnswer Drop(kiv::TXPage& page, kiv::Point corner) override {
    const bool ownHole = corner.y >= 100 && corner.y < 140 && corner.x < 400;
    // The second value is the window position the block travels back to when it may not stay.
    return {ownHole, {home.left, home.top - page.scrollOffset}};
  }
  void AfterDrop(kiv::TXPage& page, bool stayed) override {
    if (!stayed) return;
    if (page.OnDrag) page.OnDrag("haus");
    removed = true;
  }
};

struct Dragging : Pointer {
  OneBlock* block = nullptr;
  std::vector<std::string> dropped;
  Dragging() {
    Show("start.html", "Start");
    // Made after Show, because showing a page clears the parts of the one before. The page owns
    // the part, so this pointer holds until the next clear.
    block = &kiv::PartOf<OneBlock>(page);
    page.OnDrag = [this](const std::string& t) { dropped.push_back(t); };
    page.Buffer().FillRect(block->home, 0xFF0000);  // the block as the render left it
  }
  static bool Blue(kiv::TColor c) { return c == 0xFF0000; }
};

TEST_F(Dragging, ABlockStopsAtTheRightEdge) {
  Move({110, 405});
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::Grip);
  form.InjectMouseDown(MouseButton::Left, 110, 405);
  EXPECT_EQ(page.Buffer().Pixel(120, 410), 0xFFFFFFu);  // lifted out of the buffer
  Move({2000, 405}, kiv::ssLeft);
  // The block was gripped 10 pixels right of its corner, so the pointer at 2000 asks for corner
  // 1990; it is held at 720, where the right edge meets the window's.
  EXPECT_EQ(page.dragX, 800 - 80);
  EXPECT_EQ(form.Surface().Pixel(799, 410), 0xFF0000u);
  EXPECT_EQ(form.Surface().Pixel(120, 410), 0xFFFFFFu);
  EXPECT_TRUE(page.Buffer().Pixel(799, 410) != 0xFF0000u);  // the image is not in the buffer
}

TEST_F(Dragging, AWrongHoleSendsTheBlockHomeOnItsOwnHoleItStays) {
  form.InjectMouseDown(MouseButton::Left, 110, 405);
  Move({530, 115}, kiv::ssLeft);  // corner (520, 110): the hole of "maus"
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::Grip);
  const int presents = form.PresentCount();
  form.InjectMouseUp(MouseButton::Left, 530, 115);
  EXPECT_GE(form.PresentCount() - presents, 100);  // one frame per step home
  EXPECT_EQ(page.dragX, -1);
  // The full 1600 pixels are back at home and none were left at the wrong hole.
  EXPECT_EQ(CountPixels(page.Buffer(), block->home, Blue), 80 * 20);
  EXPECT_EQ(CountPixels(page.Buffer(), kiv::MakeRect(520, 110, 80, 20), Blue), 0);
  EXPECT_TRUE(dropped.empty());
  EXPECT_FALSE(block->removed);

  form.InjectMouseDown(MouseButton::Left, 110, 405);
  // With the grip at (10, 5) inside the block, this puts the corner at (310, 110): y lies within
  // 100 to 139 and x is below 400, so the block stays.
  Move({320, 115}, kiv::ssLeft);
  form.InjectMouseUp(MouseButton::Left, 320, 115);
  EXPECT_EQ(dropped, std::vector<std::string>{"haus"});
  EXPECT_TRUE(block->removed);
  // A block that stays is painted into the buffer, so later redraws of the window keep it.
  EXPECT_EQ(CountPixels(page.Buffer(), kiv::MakeRect(310, 110, 80, 20), Blue), 80 * 20);
  EXPECT_EQ(CountPixels(form.Surface(), kiv::MakeRect(310, 110, 80, 20), Blue), 80 * 20);
}

}  // namespace

namespace {

// A sentence part of two tiles: dragging a tile over the other swaps them.
struct TwoTiles : kiv::TPagePart {
  kiv::Bitmap tile{60, 20, 0x00FFFF};
  // The slots cover x 100 to 159 and 170 to 229 and do not move; a swap changes only which slot
  // counts as current.
  std::vector<kiv::Rect> rects = {kiv::MakeRect(100, 300, 60, 20), kiv::MakeRect(170, 300, 60, 20)};
  // The slot of the dragged tile, or -1 when the last press hit none.
  int current = -1;
  std::vector<std::pair<int, int>> swaps;
  bool solvedShown = false;

  kiv::TPartKind Kind() const override { return kiv::TPartKind::SentenceTasks; }
  int TileAt(kiv::Point doc) const {
    for (int i = 0; i < 2; ++i)
      if (rects[static_cast<std::size_t>(i)].Contains(doc.x, doc.y)) return i;
    return -1;
  }
  bool DraggableAt(kiv::TXPage&, kiv::Point doc) override { return TileAt(doc) != -1; }
  bool StartDrag(kiv::TXPage& page, kiv::Point doc, kiv::TDragStart& start) override {
    current = TileAt(doc);
    if (current == -1) return false;
    const kiv::Rect r = rects[static_cast<std::size_t>(current)];
    page.Buffer().FillRect(r, page.kbgrColor);
    start.image = &tile;
    start.corner = {r.left, r.top - page.scrollOffset};
    return true;
  }
  // The coordinates are those of the dragged corner, passed by reference so that a part may change
  // them; this one leaves them alone.
  void DragMove(kiv::TXPage&, int& x, int&, kiv::Point) override {
    const int target = x > 200 ? 1 : -1;
    // After the swap the current slot is 1, so moving on to the right does not record it again.
    if (target == -1 || target == current) return;
    swaps.emplace_back(current, target);
    current = target;
  }
  // The tile snapped into its slot: it stays where it was let go.
  kiv::TDropAnswer Drop(kiv::TXPage&, kiv::Point) override { return {true, {}}; }
  void AfterDrop(kiv::TXPage&, bool) override { solvedShown = !swaps.empty(); }
};

TEST_F(Pointer, SentenceTilesSwapWhileDraggedAndTheSolvedSentenceIsShown) {
  Show("start.html", "<BODY KBGR=#FF00FF>Start");
  TwoTiles& tiles = kiv::PartOf<TwoTiles>(page);
  std::vector<std::pair<int, int>>& swaps = tiles.swaps;
  int& current = tiles.current;
  bool& solvedShown = tiles.solvedShown;

  Move({110, 305});
  EXPECT_EQ(form.CurrentCursor(), kiv::CursorKind::Grip);
  form.InjectMouseDown(MouseButton::Left, 110, 305);
  EXPECT_EQ(page.Buffer().Pixel(120, 310), 0xFF00FFu);  // the lifted-tile colour
  Move({150, 305}, kiv::ssLeft);
  EXPECT_TRUE(swaps.empty());
  // The grip is 10 pixels inside the tile: pointer 150 gave corner 140, short of the limit of 200,
  // while 220 gives 210 and swaps.
  Move({220, 305}, kiv::ssLeft);
  EXPECT_EQ(swaps, (std::vector<std::pair<int, int>>{{0, 1}}));
  EXPECT_EQ(current, 1);
  form.InjectMouseUp(MouseButton::Left, 220, 305);
  // The tile was let go with its corner at x 210, so it now covers 210 to 269.
  EXPECT_EQ(page.Buffer().Pixel(215, 310), 0x00FFFFu);  // dropped where it was let go
  EXPECT_TRUE(solvedShown);
  EXPECT_EQ(page.dragX, -1);
}

}  // namespace

namespace {

TEST_F(Pointer, AliasLinksAreLookedUpWhenUsed) {
  Show("start.html", "<ALIAS #w=\"" + kSection + "go@Hinweis\" #fest=\"*fest.htx\">"
                     "<A HREF=\"#w\">w</A> <A HREF=\"#fest\">f</A>");
  // An alias whose value starts with "*" is replaced while the page is built; the other keeps its
  // own name in the link list until it is used.
  EXPECT_EQ(LinkNames(), (std::vector<std::string>{"#w", "fest.htx"}));
  std::vector<std::string> anchors;
  page.OnAnkerChange = [&](const std::string& a) { anchors.push_back(a); };
  ClickLink("#w");
  // On use the alias gives its target with the label cut off, and the label comes back as the hint
  // below.
  EXPECT_EQ(anchors, std::vector<std::string>{kSection + "go"});
  EXPECT_EQ(commands, std::vector<std::string>{"go"});
  Advance(500);
  ASSERT_NE(Hint(), nullptr);
  EXPECT_EQ(Hint()->HintText(), "Hinweis");
}

}  // namespace
