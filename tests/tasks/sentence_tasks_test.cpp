/*
 * Exercises sentence-building tasks, where word tiles are dragged into order, through tag text,
 * painted pixels and drags without a real mouse. The fixture holds one sentence list beside the
 * page. Build fills and renders it, and rendering shuffles the tiles, so a test that needs a known
 * row calls Arrange next. DragTile then takes the page's part in a drag and leaves both the list
 * and the page buffer changed for the checks. Tile rectangles have their final widths only after
 * rendering, so geometry is read from the tiles.
 */
#include "tasks/sentence_tasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "page/word_list.h"
#include "tasks/task_page_fixture.h"
#include "view/render.h"

namespace kivtest {
namespace {

using kiv::Point;
using kiv::Rect;
using kiv::tSatzbauListe;
using kiv::tSatzteilListe;

constexpr kiv::TColor kSilver = 0xC0C0C0;
constexpr kiv::TColor kWhite = 0xFFFFFF;

struct SentenceFixture : TaskPageFixture {
  tSatzbauListe list;

  // The SATZ handler is called directly, so the page does not run this list's render steps and
  // Render does. Show must come first: it lays out the text runs Render passes on, and the tiles
  // are painted over its picture. Afterwards the list can be empty, because a row with only one
  // possible reading turns into text at once.
  void Build(const std::vector<std::string>& satzTags) {
    list = tSatzbauListe();  // clearing the page ends its part
    Clear();
    for (const std::string& attributes : satzTags)
      Tag("SATZ", attributes, [this](kiv::TTagContext& c) { kiv::ReadSatzTag(c, list); });
    Show("Bilde den Satz:");
    Render(list);
  }
  std::vector<std::string> Order(int s) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Sentence(s).Count(); ++i) texts.push_back(list.Sentence(s).Tile(i).text);
    return texts;
  }
  // Puts the tiles of sentence 0 into the given order of texts.
  void Arrange(const std::vector<std::string>& order) {
    // Places one tile per round and searches only from p onwards, so a repeated text takes a tile
    // not yet placed. From "gehe", "ich" to "ich", "gehe", round 0 finds "ich" at 1 and swaps 0
    // with 1. The order needs an entry for each tile, and a text that matches none is passed over
    // silently.
    tSatzteilListe& s = list.Sentence(0);
    for (int p = 0; p < s.Count(); ++p)
      for (int q = p; q < s.Count(); ++q)
        if (s.Tile(q).text == order[static_cast<std::size_t>(p)]) {
          s.SwapTiles(p, q);
          break;
        }
    // Tiles differ in width, so a new order means new left edges, which must be set before
    // painting.
    s.Layout();
    s.PaintTiles(page.Buffer(), -1, page.ColorBGR());
  }
  // Drags tile `from` of sentence 0 with the pointer to `to` and releases it there, as the
  // page does: move, then drop where the part left the pointer.
  bool DragTile(int from, Point to) {
    const Rect r = list.Sentence(0).Tile(from).rect;
    const Point start{r.left + 5, r.top + 5};
    kiv::TDragStart drag;
    EXPECT_TRUE(list.StartDrag(page, start, drag));
    // The grab is the pointer's offset inside the lifted picture; subtracting it from a pointer
    // position gives the picture's corner.
    const Point grab{start.x - drag.corner.x, start.y - drag.corner.y};
    int x = to.x, y = to.y;
    list.DragMove(page, x, y, grab);
    const kiv::TDropAnswer answer = list.Drop(page, {x - grab.x, y - grab.y});
    const Point corner = answer.stays ? Point{x - grab.x, y - grab.y} : answer.home;
    // The picture goes down before AfterDrop, since a solved row ends as plain text and a later
    // copy would paint a tile over it.
    page.Buffer().CopyFrom(*drag.image, drag.image->Bounds(), corner.x, corner.y);
    list.AfterDrop(page, answer.stays);
    // False means the tile went to its home slot, not that the order is unchanged: a swap made
    // during the move remains.
    return answer.stays;
  }
};

TEST_F(SentenceFixture, PartsAreTrimmedAndJoinedIntoTheSolution) {
  struct Case {
    const char* teile;
    std::vector<std::string> tiles;
    const char* solution;
  };
  // Empty pieces vanish, spaces inside a part stay, and equal parts remain separate tiles. The
  // second case splits into four pieces, one of them empty, and gives three tiles.
  const Case cases[] = {
      {"ich / gehe / nach Hause", {"ich", "gehe", "nach Hause"}, "ich gehe nach Hause"},
      {" Der/Hund //bellt ", {"Der", "Hund", "bellt"}, "Der Hund bellt"},
      {"a/a/b", {"a", "a", "b"}, "a a b"},
  };
  for (const Case& c : cases) {
    tSatzbauListe l;
    ASSERT_EQ(l.AddSentence({10, 10, 500, 40}, c.teile), 0) << c.teile;
    std::vector<std::string> texts;
    for (int i = 0; i < l.Sentence(0).Count(); ++i) {
      texts.push_back(l.Sentence(0).Tile(i).text);
      // Before painting: 100 wide, 116 apart, as high as the area.
      EXPECT_EQ(l.Sentence(0).Tile(i).rect, Rect(10 + 116 * i, 10, 110 + 116 * i, 40));
    }
    EXPECT_EQ(texts, c.tiles);
    EXPECT_EQ(l.Sentence(0).Solution(), c.solution);
    // A sentence just added is still in its right order; the shuffle comes with rendering.
    EXPECT_TRUE(l.Sentence(0).IsSolved());
  }
}

TEST_F(SentenceFixture, TilePicturesAreTextWidePlusEightAndLaidOutThreeApart) {
  Build({"TEILE=\"ich / gehe / nach Hause\" COORDS=50,300,600,30"});
  ASSERT_EQ(list.Count(), 1);
  tSatzteilListe& s = list.Sentence(0);
  // Text widths depend on the font, so each left edge is chained from the tile before. A text 20
  // wide gives a tile from 50 to 78, and the next starts at 81.
  int x = 50;
  for (int i = 0; i < s.Count(); ++i) {
    const kiv::tSatzteil& t = s.Tile(i);
    SCOPED_TRACE(t.text);
    EXPECT_EQ(t.picture.Width(), t.textWidth + 8);
    EXPECT_EQ(t.picture.Height(), 30);
    EXPECT_EQ(t.textX, 4);
    EXPECT_EQ(t.rect, Rect(x, 300, x + t.textWidth + 8, 330));
    // One pixel inside the corner is still left of the text, which starts at 4, so the tile colour
    // shows.
    EXPECT_EQ(Pixel(t.rect.left + 1, t.rect.top + 1), kSilver);
    EXPECT_TRUE(HasDarkPixel(t.rect));
    EXPECT_EQ(Pixel(t.rect.right + 1, t.rect.top + 1), kWhite);  // the gap
    x = t.rect.right + 3;
  }
  // Shuffled with the page's random numbers.
  EXPECT_FALSE(s.IsSolved());
}

TEST_F(SentenceFixture, HitAndSlotTests) {
  Build({"TEILE=\"ich / gehe / nach Hause\" COORDS=50,300,600,30"});
  Arrange({"ich", "gehe", "nach Hause"});
  tSatzteilListe& s = list.Sentence(0);
  const Rect a = s.Tile(0).rect, b = s.Tile(1).rect, c = s.Tile(2).rect;
  EXPECT_TRUE(list.HitTest(a.right, a.bottom));  // edges count
  EXPECT_EQ(list.CurrentTile(), 0);
  EXPECT_FALSE(list.HitTest(a.right + 2, a.top + 1));
  EXPECT_EQ(list.CurrentTile(), -1);
  // Dragging the middle tile: w is the smaller width of the two.
  ASSERT_TRUE(list.HitTest(b.left + 1, b.top + 1));
  // The hit just before made the middle tile current, and the slot widths below are worked out
  // against it.
  const Point grab{2, 2};
  struct Case {
    Point pointer;
    int slot;
    Point moved;
  };
  // Slot 0 is measured from its left edge and slot 2 from its right, with 4 pixels of tolerance.
  // With a.left 50 and wa 20, pointers from 46 to 74 snap to slot 0. A snapped pointer is the slot
  // corner plus the grab, hence 302 for a row at 300; a miss leaves it alone.
  const int wa = std::min(a.Width(), b.Width());
  const int wc = std::min(c.Width(), b.Width());
  const Case cases[] = {
      {{a.left - 4, 310}, 0, {a.left + 2, 302}},
      {{a.left + wa + 4, 310}, 0, {a.left + 2, 302}},
      {{a.left - 5, 310}, -1, {a.left - 5, 310}},
      {{b.left, 299}, -1, {b.left, 299}},  // above the row
      {{b.left + 2, 330}, 1, {b.left + 2, 302}},
      {{c.right + 4, 305}, 2, {c.right - wc + 2, 302}},
      {{c.right - wc - 4, 305}, 2, {c.right - wc + 2, 302}},
      {{c.right + 5, 305}, -1, {c.right + 5, 305}},
  };
  for (const Case& k : cases) {
    // SlotTest writes the snapped position back, so it gets copies.
    int x = k.pointer.x, y = k.pointer.y;
    EXPECT_EQ(list.SlotTest(x, y, grab), k.slot) << k.pointer.x << "," << k.pointer.y;
    EXPECT_EQ(Point(x, y), k.moved) << k.pointer.x << "," << k.pointer.y;
    EXPECT_EQ(list.Snapped(), k.slot != -1);
  }
}

TEST_F(SentenceFixture, EveryOrderOfThreePartsIsSortedByDraggingAndBecomesText) {
  std::vector<std::string> order = {"gehe", "ich", "nach Hause"};
  // next_permutation reaches all six orders only from the sorted one.
  std::sort(order.begin(), order.end());
  const std::vector<std::string> right = {"ich", "gehe", "nach Hause"};
  do {
    SCOPED_TRACE(order[0] + "|" + order[1] + "|" + order[2]);
    Build({"TEILE=\"ich / gehe / nach Hause\" COORDS=50,300,600,30"});
    Arrange(order);
    EXPECT_EQ(list.Sentence(0).IsSolved(), order == right);
    // Read now, because the sentence has left the list by the time its area is checked.
    const Rect span = list.Sentence(0).Span();
    if (order == right) {
      // Already in order: taking a tile and putting it back solves it.
      const Rect r = list.Sentence(0).Tile(0).rect;
      EXPECT_TRUE(DragTile(0, {r.left + 5, r.top + 5}));
    }
    // Sorts by dragging the wanted tile to slot p. From "gehe", "nach Hause", "ich", the first
    // drag fetches "ich" and the second "gehe", which solves the row. The sentence is then gone,
    // so the count must be tested before Sentence(0) is used again.
    for (int p = 0; p < 3 && list.Count() == 1; ++p) {
      tSatzteilListe& s = list.Sentence(0);
      int q = p;
      while (s.Tile(q).text != right[static_cast<std::size_t>(p)]) ++q;
      if (q == p) continue;
      // The tile comes from the right, and the left edge of slot p depends only on the tiles
      // before it. It therefore lands exactly on its place and stays.
      const Rect target = s.Tile(p).rect;
      EXPECT_TRUE(DragTile(q, {target.left + 5, target.top + 5}));
    }
    ASSERT_EQ(list.Count(), 0);
    // The row is text now: no tile colour left, the words are on the page.
    bool silver = false;
    for (int y = span.top; y < span.bottom; ++y)
      for (int x = span.left; x < span.right; ++x) silver |= Pixel(x, y) == kSilver;
    EXPECT_FALSE(silver);
    EXPECT_TRUE(HasDarkPixel(span));
    std::vector<std::string> phrases = kiv::WordsOf(page).Phrases();
    // "nach Hause" is one tile but two words once it is page text.
    for (const char* w : {"ich", "gehe", "nach", "Hause"})
      EXPECT_NE(std::find(phrases.begin(), phrases.end(), w), phrases.end()) << w;
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(SentenceFixture, TheShuffleNeverLeavesARowInOrder) {
  struct Case {
    const char* parts;
    bool standsAsText;
  };
  const Case cases[] = {
      {"ja / nein", false},
      {"ich / gehe / nach Hause", false},
      {"ja / ja", true},  // no order spoils it
      {"Hallo", true},
  };
  for (const Case& c : cases) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
      SCOPED_TRACE(std::string(c.parts) + ", seed " + std::to_string(seed));
      // Seeded before Build, which does the shuffling. A plain shuffle of two parts would often
      // come out in order, so a single seed would prove little.
      page.Randomize(seed);
      Build({std::string("TEILE=\"") + c.parts + "\" COORDS=50,300,600,30"});
      if (c.standsAsText) {
        EXPECT_EQ(list.Count(), 0);
        continue;
      }
      ASSERT_EQ(list.Count(), 1);
      EXPECT_FALSE(list.Sentence(0).IsSolved());
    }
  }
}

TEST_F(SentenceFixture, SwapRepaintsTheRowWithTheDraggedSlotEmpty) {
  Build({"TEILE=\"ich / gehe / nach Hause\" COORDS=50,300,600,30"});
  Arrange({"gehe", "ich", "nach Hause"});
  const Rect first = list.Sentence(0).Tile(0).rect;
  const Rect second = list.Sentence(0).Tile(1).rect;
  kiv::TDragStart drag;
  ASSERT_TRUE(list.StartDrag(page, {second.left + 3, second.top + 3}, drag));
  // Lifted: the slot shows the page background.
  EXPECT_EQ(Pixel(second.left + 1, second.top + 1), kWhite);
  int x = first.left + 3, y = first.top + 3;
  list.DragMove(page, x, y, {3, 3});
  EXPECT_EQ(Order(0), (std::vector<std::string>{"ich", "gehe", "nach Hause"}));
  // The current index follows the dragged tile from 1 to 0.
  EXPECT_EQ(list.CurrentTile(), 0);
  const Rect lifted = list.Sentence(0).Tile(0).rect;
  EXPECT_EQ(lifted.left, first.left);
  EXPECT_FALSE(HasDarkPixel(lifted));                        // the dragged tile's slot is empty
  EXPECT_TRUE(HasDarkPixel(list.Sentence(0).Tile(1).rect));  // "gehe" moved right
}

TEST_F(SentenceFixture, TileDroppedOutsideTheRowGoesBackAndKeepsTheOrder) {
  Build({"TEILE=\"ich / gehe / nach Hause\" COORDS=50,300,600,30"});
  Arrange({"nach Hause", "gehe", "ich"});
  const Rect r = list.Sentence(0).Tile(2).rect;
  EXPECT_FALSE(DragTile(2, {400, 500}));
  EXPECT_EQ(Order(0), (std::vector<std::string>{"nach Hause", "gehe", "ich"}));
  EXPECT_EQ(list.CurrentTile(), -1);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_TRUE(HasDarkPixel(r));  // drawn back at home
}

TEST_F(SentenceFixture, WideTileSwappedOntoANarrowSlotEndsOnItsOwnSlot) {
  Build({"TEILE=\"ich / gehe / heute / nach Hause\" COORDS=50,300,600,30"});
  Arrange({"nach Hause", "heute", "gehe", "ich"});
  const Rect span = list.Sentence(0).Span();
  // "nach Hause" reaches the slot of "ich" with the narrow width of "ich": its corner then
  // lies right of where the wide tile goes after the swap.
  EXPECT_FALSE(DragTile(0, {span.right + 2, span.top + 5}));
  ASSERT_EQ(list.Count(), 1);
  // The swap holds although the drop was refused. With "ich" 28 wide and "nach Hause" 88, the
  // snapped corner is 28 left of the row's end but the tile belongs 88 left of it, so it is sent
  // to its new slot.
  EXPECT_EQ(Order(0), (std::vector<std::string>{"ich", "heute", "gehe", "nach Hause"}));
  EXPECT_EQ(list.CurrentTile(), 3);
  const Rect placed = list.Sentence(0).Tile(3).rect;
  EXPECT_EQ(placed.right, span.right);
  EXPECT_TRUE(HasDarkPixel(placed));
  // Nothing of the tile beyond the row.
  bool silver = false;
  // Two pixels below the top edge is tile colour, so a picture left at the snapped corner would
  // show here.
  for (int x = span.right; x < span.right + 60; ++x) silver |= Pixel(x, span.top + 2) == kSilver;
  EXPECT_FALSE(silver);
}

TEST_F(SentenceFixture, BadSatzInputGivesASensiblePage) {
  std::string many, more;
  // The slash after the last word leaves an empty piece, which adds no tile.
  for (int i = 0; i < 200; ++i) many += "w" + std::to_string(i) + "/";
  for (int i = 0; i < 1000; ++i) more += "w" + std::to_string(i) + "/";
  struct Case {
    std::string satz;
    int sentences;
    int tiles;
  };
  // A missing area, a left edge of 0 or no usable part gives no sentence, while too many parts or
  // too great a height are cut to the limits. In the last case left plus width exceeds a 32-bit
  // int, and two tiles are still expected.
  const Case cases[] = {
      {"TEILE=\"" + many + "\" COORDS=10,300,700,30", 1, 200},
      {"TEILE=\"" + more + "\" COORDS=10,300,700,30", 1, tSatzbauListe::kMaxParts},
      {"TEILE=\"allein\" COORDS=10,300,700,30", 0, 0},  // stands as text at once
      {"TEILE=\"a/b\"", 0, 0},
      {"TEILE=\"a/b\" COORDS=0,300,700,30", 0, 0},
      {"TEILE=\" / \" COORDS=10,300,700,30", 0, 0},
      {"COORDS=10,300,700,30", 0, 0},
      {"TEILE=\"a/b\" COORDS=10,300,700,99999999", 1, 2},
      {"TEILE=\"a/b\" COORDS=2147483647,2147483647,2147483647,5", 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.satz.substr(0, 60));
    Build({c.satz});
    ASSERT_EQ(list.Count(), c.sentences);
    if (c.sentences) {
      EXPECT_EQ(list.Sentence(0).Count(), c.tiles);
      EXPECT_LE(list.Sentence(0).Tile(0).picture.Height(), tSatzbauListe::kMaxTileHeight);
    }
  }
  // Built again because the loop ended on another page; the single part must be both painted and
  // listed among the page's words.
  Build({"TEILE=\"allein\" COORDS=10,300,700,30"});
  EXPECT_TRUE(HasDarkPixel({10, 300, 200, 330}));
  EXPECT_NE(kiv::WordsOf(page).Phrases().size(), 0u);
}

}  // namespace
}  // namespace kivtest
