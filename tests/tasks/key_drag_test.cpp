// Drag blocks and sentence tiles carried by keys: the ring picks an item up, the keys move it
// from place to place, and the drop runs the pointer's own rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.h"
#include "tasks/drag_tags.h"
#include "tasks/drag_tasks.h"
#include "tasks/sentence_tasks.h"
#include "tasks/task_page_fixture.h"
#include "view/interaction.h"
#include "view/key_drag.h"
#include "view/key_focus.h"
#include "view/pointer.h"

namespace kivtest {
namespace {

using kiv::Rect;
using kiv::VK_ESCAPE;
using kiv::VK_LEFT;
using kiv::VK_RETURN;
using kiv::VK_RIGHT;
using kiv::VK_SPACE;
using kiv::VK_TAB;

constexpr kiv::TColor kSilver = 0xC0C0C0;
const kiv::TColor kLiftedRing = kiv::RGBColor(240, 120, 0);

const char* const kThreeHoles =
    "<A HREF=\"menu.htx\">Menu</A><BR>"
    "Der <a drag>Hund</a> sieht die <a drag>Katze</a> im <a drag>Garten</a>."
    "<KLOTZ FALSCH=\"das\">";

struct KeyDrag : TaskPageFixture {
  std::vector<std::string> dragged;
  int solved = 0;

  KeyDrag() {
    kiv::RegisterDragTags();
    page.OnDrag = [this](const std::string& text) { dragged.push_back(text); };
    page.OnSolved = [this](bool& doReact) {
      ++solved;
      doReact = false;
    };
    form.Show();
    page.SetFocus();
  }

  void Build(const std::string& markup) {
    Clear();
    Show(markup);
  }
  bool Key(int key, int shift = 0) { return kiv::FocusKey(page, key, shift); }
  kiv::tDragAufgabenListe& Blocks() { return *kiv::FindPart<kiv::tDragAufgabenListe>(page); }
  kiv::tSatzteilListe& Sentence() { return kiv::FindPart<kiv::tSatzbauListe>(page)->Sentence(0); }

  // The rectangle of the ring's stop, empty when the ring shows nothing.
  Rect RingRect() {
    const int i = kiv::FocusedStop(page);
    if (i < 0) return {};
    return kiv::FocusStops(page)[static_cast<std::size_t>(i)].rect;
  }
  // Tabs the ring onto the item with the rectangle; false when no Tab reaches it.
  bool RingTo(const Rect& item) {
    for (std::size_t i = 0; i <= kiv::FocusStops(page).size(); ++i) {
      if (RingRect() == item) return true;
      Key(VK_TAB);
    }
    return false;
  }
  int BlockOf(const std::string& text) {
    for (int i = 0; i < Blocks().BlockCount(); ++i)
      if (Blocks().Block(i).text == text) return i;
    return -1;
  }
  Rect HomeOf(const std::string& text) {
    const int i = BlockOf(text);
    return i < 0 ? Rect{} : Blocks().Block(i).home;
  }
  int TileOf(const std::string& text) {
    for (int i = 0; i < Sentence().Count(); ++i)
      if (Sentence().Tile(i).text == text) return i;
    return -1;
  }
  bool Carried() { return kiv::KeyLifted(page); }
  // Pixels of the colour on the window around the rectangle (document = client here).
  int RingPixels(const Rect& r, kiv::TColor colour) {
    form.Repaint();
    int n = 0;
    for (int y = std::max(0, r.top - 8); y < std::min(600, r.bottom + 8); ++y)
      for (int x = std::max(0, r.left - 8); x < std::min(800, r.right + 8); ++x)
        if (form.Surface().Pixel(x, y) == colour) ++n;
    return n;
  }
};

TEST_F(KeyDrag, BlocksAreStopsAfterTheTextsLinksInReadingOrder) {
  Build(kThreeHoles);
  const std::vector<kiv::TFocusStop> stops = kiv::FocusStops(page);
  ASSERT_EQ(stops.size(), 5u);  // the link, then four blocks
  EXPECT_EQ(stops[0].part, nullptr);
  for (std::size_t i = 1; i < stops.size(); ++i) {
    EXPECT_EQ(stops[i].part, &Blocks());
    EXPECT_GE(stops[i].rect.top, stops[i - 1].rect.top);
  }
}

// Blocks are taken to the holes in reading order (Hund, Katze, Garten), then home; Right
// from home goes to the first hole.
TEST_F(KeyDrag, CarriedBlocksAreDroppedByThePointersRules) {
  struct Case {
    const char* what;
    const char* block;
    std::vector<int> keys;  // after the pick
    const char* stays;      // the word dropped into its hole, "" for none
  };
  const Case cases[] = {
      {"right hole", "Katze", {VK_RIGHT, VK_RIGHT, VK_RETURN}, "Katze"},
      {"Tab and Space", "Garten", {VK_TAB, VK_TAB, VK_TAB, VK_SPACE}, "Garten"},
      {"Left from home wraps to the last hole", "Garten", {VK_LEFT, VK_RETURN}, "Garten"},
      {"wrong hole flies home", "Hund", {VK_RIGHT, VK_RIGHT, VK_RETURN}, ""},
      {"wrong block on any hole", "das", {VK_RIGHT, VK_RETURN}, ""},
      {"Escape on its own hole", "Hund", {VK_RIGHT, VK_ESCAPE}, ""},
      {"round to home and down", "Hund", {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_RETURN}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Build(kThreeHoles);
    dragged.clear();
    const Rect home = HomeOf(c.block);
    ASSERT_TRUE(RingTo(home));
    EXPECT_TRUE(Key(VK_RETURN));
    EXPECT_TRUE(Carried());
    EXPECT_GT(RingPixels(home, kLiftedRing), 100) << "the lifted ring";
    for (int key : c.keys) EXPECT_TRUE(Key(key));
    EXPECT_FALSE(Carried());
    const std::string stays = c.stays;
    if (stays.empty()) {
      EXPECT_TRUE(dragged.empty());
      EXPECT_EQ(Blocks().HoleCount(), 3);
      // Home again, drawn in the buffer, the ring on it.
      ASSERT_EQ(HomeOf(c.block), home);
      EXPECT_TRUE(HasDarkPixel(home));
      EXPECT_EQ(RingRect(), home);
      for (int h = 0; h < Blocks().HoleCount(); ++h) {
        const Rect r = Blocks().Hole(h).rect;
        EXPECT_EQ(Pixel((r.left + r.right) / 2, r.top + 1), kSilver) << "hole " << h << " empty";
      }
    } else {
      EXPECT_EQ(dragged, std::vector<std::string>{stays});
      EXPECT_EQ(Blocks().HoleCount(), 2);
      EXPECT_EQ(BlockOf(stays), -1);
      // The ring waits on another block.
      EXPECT_NE(RingRect(), Rect{});
      EXPECT_NE(RingRect(), home);
    }
  }
}

TEST_F(KeyDrag, TheHolesAreVisitedAsThePageReadsNotAsTheTextRuns) {
  // The text names the lower hole first.
  Build("<BOX COORDS=10,200,300,30><a drag>unten</a><BOX COORDS=10,100,300,30><a drag>oben</a>"
        "<KLOTZ Y=300>");
  ASSERT_TRUE(RingTo(HomeOf("oben")));
  Key(VK_RETURN);
  Key(VK_RIGHT);  // the first hole from the top
  Key(VK_RETURN);
  EXPECT_EQ(dragged, std::vector<std::string>{"oben"});
}

TEST_F(KeyDrag, TheLastBlockSolvesThePageAndTheWrongBlockGoes) {
  Build(kThreeHoles);
  int holes = 0;
  for (const char* word : {"Hund", "Katze", "Garten"}) {
    ASSERT_TRUE(RingTo(HomeOf(word)));
    Key(VK_RETURN);
    // The holes still open, in reading order: this word's is the first of them.
    Key(VK_RIGHT);
    Key(VK_RETURN);
    ++holes;
    EXPECT_EQ(Blocks().HoleCount(), 3 - holes);
  }
  EXPECT_EQ(dragged, (std::vector<std::string>{"Hund", "Katze", "Garten"}));
  EXPECT_EQ(solved, 1);
  EXPECT_EQ(Blocks().BlockCount(), 0);
}

TEST_F(KeyDrag, ThePointerTakesOverFromACarriedBlock) {
  Build(kThreeHoles);
  const Rect home = HomeOf("Katze");
  ASSERT_TRUE(RingTo(home));
  Key(VK_RETURN);
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  form.InjectMouseDown(kiv::MouseButton::Left, 790, 590);
  form.InjectMouseUp(kiv::MouseButton::Left, 790, 590);
  EXPECT_FALSE(Carried());
  EXPECT_TRUE(dragged.empty());
  EXPECT_EQ(HomeOf("Katze"), home);
  EXPECT_TRUE(HasDarkPixel(home));
  EXPECT_EQ(kiv::FocusedStop(page), -1);
}

TEST_F(KeyDrag, PageKeysStayThePagesWhileABlockIsCarried) {
  Build(kThreeHoles);
  ASSERT_TRUE(RingTo(HomeOf("Hund")));
  Key(VK_RETURN);
  EXPECT_FALSE(Key('A'));
  EXPECT_FALSE(Key(kiv::VK_F1));
  EXPECT_TRUE(Carried());
  Key(VK_ESCAPE);
  // Space on a link is the page's, as before.
  ASSERT_TRUE(RingTo(kiv::FocusStops(page)[0].rect));
  ASSERT_EQ(kiv::FocusStops(page)[0].part, nullptr);
  EXPECT_FALSE(Key(VK_SPACE));
}

const char* const kSentence = "<SATZ TEILE=\"wir / gehen / heute / nach Hause\" COORDS=100,200,500,30>";

TEST_F(KeyDrag, ASentenceIsBuiltByKeys) {
  Build(kSentence);
  const std::vector<std::string> words = {"wir", "gehen", "heute", "nach Hause"};
  ASSERT_NE(Sentence().Reading(), Sentence().Solution()) << "the shuffle left it solved";
  for (int place = 0; place < static_cast<int>(words.size()); ++place) {
    if (kiv::FindPart<kiv::tSatzbauListe>(page)->Count() == 0) break;
    const int at = TileOf(words[static_cast<std::size_t>(place)]);
    if (at == place) continue;
    ASSERT_TRUE(RingTo(Sentence().Tile(at).rect));
    EXPECT_TRUE(Key(VK_SPACE));
    // Each step left swaps with the neighbour: the tile moves in, the others make room.
    for (int i = at; i > place; --i) Key(VK_LEFT);
    EXPECT_TRUE(Carried());
    Key(VK_RETURN);
    EXPECT_FALSE(Carried());
  }
  ASSERT_EQ(kiv::FindPart<kiv::tSatzbauListe>(page)->Count(), 0) << "solved and shown as text";
  EXPECT_TRUE(HasDarkPixel({100, 200, 400, 230}));
  EXPECT_NE(Pixel(120, 215), kSilver);
}

TEST_F(KeyDrag, EscapePutsASentenceBackInItsOrder) {
  Build(kSentence);
  const std::string before = Sentence().Reading();
  const Rect first = Sentence().Tile(0).rect;
  ASSERT_TRUE(RingTo(first));
  Key(VK_RETURN);
  Key(VK_RIGHT);
  Key(VK_TAB);
  Key(kiv::VK_END);
  EXPECT_NE(Sentence().Reading(), before);
  EXPECT_TRUE(Key(VK_ESCAPE));
  EXPECT_FALSE(Carried());
  EXPECT_EQ(Sentence().Reading(), before);
  EXPECT_EQ(RingRect(), first);
  EXPECT_TRUE(HasDarkPixel(first));
}

TEST_F(KeyDrag, ADroppedTileKeepsTheRingWhereItLies) {
  Build(kSentence);
  const std::string second = Sentence().Tile(1).text;
  ASSERT_TRUE(RingTo(Sentence().Tile(0).rect));
  Key(VK_RETURN);
  Key(kiv::VK_HOME);  // already first: nothing moves
  Key(VK_RIGHT);
  Key(VK_RETURN);
  ASSERT_EQ(kiv::FindPart<kiv::tSatzbauListe>(page)->Count(), 1) << "the shuffle made this move solve it";
  EXPECT_EQ(Sentence().Tile(0).text, second);
  EXPECT_EQ(RingRect(), Sentence().Tile(1).rect);
}

}  // namespace
}  // namespace kivtest
