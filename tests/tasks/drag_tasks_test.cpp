/*
 * Checks the drag exercise from markup to solved page: words marked as drag leave holes in the
 * text and come back as loose blocks, joined by wrong ones from the KLOTZ tag. Each test first
 * calls Build, then reads or drives the list that List() finds in the current page. A drag runs
 * StartDrag, DragMove, Drop and AfterDrop in that order, and the word of a correct drop arrives in
 * `dragged` through the page's OnDrag. Blocks lie in shuffled order, so the tests look them up by
 * text or sort them and don't count on an index.
 */
#include "tasks/drag_tasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "page/layout.h"
#include "tasks/drag_tags.h"
#include "tasks/task_page_fixture.h"

namespace kivtest {
namespace {

using kiv::Point;
using kiv::Rect;
using kiv::tDragAufgabenListe;

constexpr kiv::TColor kSilver = 0xC0C0C0;
constexpr kiv::TColor kWhite = 0xFFFFFF;

const char* const kThreeHoles =
    "Der <a drag>Hund</a> sieht die <a drag>Katze</a> im <a drag>Garten</a>.";

// The drag part of a page built from markup through the page's own tags.
struct DragFixture : TaskPageFixture {
  std::vector<std::string> dragged;

  // The tags are registered before any Build, so that the markup is read with them. OnDrag writes
  // into the fixture, and tests that build several pages have to empty `dragged` themselves.
  DragFixture() {
    kiv::RegisterDragTags();
    page.OnDrag = [this](const std::string& text) { dragged.push_back(text); };
    // The feedback of a solved page is not what these tests look at.
    page.OnSolved = [](bool& doReact) { doReact = false; };
  }

  // Clears the old page first, so a test can build one case after another. The settings go into a
  // KLOTZ tag in front of the text; with empty settings there is no tag at all and the defaults
  // apply. The ASSERT leaves only Build, not the calling test.
  void Build(const std::string& markup, const std::string& klotz = "") {
    Clear();
    Show((klotz.empty() ? "" : "<KLOTZ " + klotz + ">") + markup);
    ASSERT_NE(kiv::FindPart<tDragAufgabenListe>(page), nullptr);
  }
  // Looked up anew on each call, so no reference to the list of an earlier page is kept over a
  // Build. It needs a page that has a list, which Build asserts.
  tDragAufgabenListe& List() { return *kiv::FindPart<tDragAufgabenListe>(page); }
  // The first match wins when two blocks carry the same word. The index holds only until the list
  // changes, so look it up again after a drop or a shuffle.
  int FindBlock(const std::string& text) {
    for (int i = 0; i < List().BlockCount(); ++i)
      if (List().Block(i).text == text) return i;
    ADD_FAILURE() << "no block " << text;
    return -1;
  }
  int FindHole(const std::string& text) {
    for (int i = 0; i < List().HoleCount(); ++i)
      if (List().Hole(i).text == text) return i;
    ADD_FAILURE() << "no hole " << text;
    return -1;
  }
  // Drags a block by its centre to the pointer position `to` (client = document here) and
  // releases it there; true when it stayed.
  bool DragBlock(int block, Point to) {
    // Copied, not referenced: a drop that stays takes the block out of the list.
    const Rect home = List().Block(block).home;
    const Point from{(home.left + home.right) / 2, (home.top + home.bottom) / 2};
    kiv::TDragStart start;
    EXPECT_TRUE(List().StartDrag(page, from, start));
    // Where the pointer holds the block, counted from its corner. Pointer minus grab gives the
    // corner again, which is what Drop expects.
    const Point grab{from.x - start.corner.x, from.y - start.corner.y};
    int x = to.x, y = to.y;
    // DragMove may change x and y: near a hole they snap so that the block's corner meets the
    // hole's corner. Drop must therefore get the moved values, not `to`.
    List().DragMove(page, x, y, grab);
    const kiv::TDropAnswer answer = List().Drop(page, {x - grab.x, y - grab.y});
    // The caller paints a block that stays: its lifted image goes into the page buffer at the drop
    // corner. Without this the hole would stay empty on the page although the list counts it as
    // filled.
    if (answer.stays) page.Buffer().CopyFrom(*start.image, start.image->Bounds(), x - grab.x, y - grab.y);
    // Called for both outcomes; with false it ends a drag whose block goes home.
    List().AfterDrop(page, answer.stays);
    return answer.stays;
  }
  Point HoleCentre(int hole) {
    const Rect r = List().Hole(hole).rect;
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
};

TEST_F(DragFixture, ThreeHolesAndWrongBlocksMakeSixBlocks) {
  Build(kThreeHoles, "FALSCH=\"der/die/das\"");
  ASSERT_EQ(List().HoleCount(), 3);
  EXPECT_EQ(List().OpenTasks(), 3);
  ASSERT_EQ(List().BlockCount(), 6);
  std::vector<std::string> texts;
  for (int i = 0; i < List().BlockCount(); ++i) texts.push_back(List().Block(i).text);
  // The list is shuffled, so only the sorted words can be compared. Capitals sort before small
  // letters, hence "Garten" before "das".
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"Garten", "Hund", "Katze", "das", "der", "die"}));
  for (int i = 0; i < List().HoleCount(); ++i) {
    const Rect r = List().Hole(i).rect;
    EXPECT_EQ(r.Width(), 120);
    EXPECT_EQ(r.Height(), List().HoleHeight());
    // The hole is block-coloured; its word is not written.
    EXPECT_EQ(Pixel(r.left + 1, r.top + 1), kSilver);
    EXPECT_FALSE(HasDarkPixel(r));
  }
  for (int i = 0; i < List().BlockCount(); ++i) {
    const kiv::tDragKlotz& b = List().Block(i);
    EXPECT_EQ(b.home.Height(), List().HoleHeight());
    EXPECT_EQ(Pixel(b.home.left + 1, b.home.top + 1), kSilver);
    EXPECT_TRUE(HasDarkPixel(b.home)) << b.text;
  }
}

// Without LEFT, RIGHT or COORDS the row is centred on 800 pixels with gaps of 20: four blocks of
// 120 take 4 * 120 + 3 * 20 = 540, so the first starts at (800 - 540) / 2 = 130 and the step is
// 140.
TEST_F(DragFixture, GridFollowsTheKlotzSettings) {
  struct Case {
    const char* klotz;
    int width;
    int left;
    int step;
    int columns;
    int top;
  };
  // Settings act in the order written: NR=5 sets the width to 100, so a WIDTH before it is lost
  // and one after it counts. Given edges spread the columns: 50 to 650 with three blocks of 120
  // gives a step of (600 - 120) / 2 = 240. The third COORDS number is a width: (600 - 120) / 3 =
  // 160. NR=0 becomes one column, and values that are no numbers leave the defaults.
  const Case cases[] = {
      {"FALSCH=\"der/die/das\"", 120, 130, 140, 4, 350},
      {"FALSCH=\"der/die/das\" NR=1", 120, 340, 0, 1, 350},
      {"FALSCH=\"der/die/das\" NR=5", 100, 110, 120, 5, 350},
      {"FALSCH=\"der/die/das\" NR=5 WIDTH=90", 90, 135, 110, 5, 350},
      {"FALSCH=\"der/die/das\" WIDTH=90 NR=5", 100, 110, 120, 5, 350},
      {"FALSCH=\"der/die/das\" NR=3 WIDTH=100", 100, 230, 120, 3, 350},
      {"FALSCH=\"der/die/das\" NR=0", 120, 340, 0, 1, 350},
      {"FALSCH=\"der/die/das\" LEFT=50 RIGHT=650 NR=3 Y=200", 120, 50, 240, 3, 200},
      {"FALSCH=\"der/die/das\" COORDS=20,400,600,10", 120, 20, 160, 4, 400},
      {"FALSCH=\"der/die/das\" Y=abc NR=x", 120, 130, 140, 4, 350},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.klotz);
    Build(kThreeHoles, c.klotz);
    EXPECT_EQ(List().Columns(), c.columns);
    ASSERT_EQ(List().BlockCount(), 6);
    for (int k = 0; k < List().BlockCount(); ++k) {
      const Rect home = List().Block(k).home;
      // Blocks fill row by row. In four columns block 5 is in column 1 of row 1, at left 130 + 140
      // = 270 and top 350 + 30 = 380.
      EXPECT_EQ(home.left, c.left + c.step * (k % c.columns)) << k;
      EXPECT_EQ(home.top, c.top + 30 * (k / c.columns)) << k;
      EXPECT_EQ(home.Width(), c.width) << k;
    }
  }
}

TEST_F(DragFixture, ShuffleKeepsEveryBlockAndChangesTheOrder) {
  // Three words and seven wrong ones give ten different blocks. With 3,628,800 possible orders, a
  // shuffle that happens to change nothing is very unlikely to fail the test.
  Build(kThreeHoles, "FALSCH=\"a/b/c/d/e/f/g\"");
  std::vector<std::string> first;
  for (int i = 0; i < List().BlockCount(); ++i) first.push_back(List().Block(i).text);
  List().Shuffle(page);
  std::vector<std::string> second;
  for (int i = 0; i < List().BlockCount(); ++i) second.push_back(List().Block(i).text);
  EXPECT_NE(first, second);
  // Sorted, both lists must be equal: the shuffle neither loses nor doubles a block.
  std::sort(first.begin(), first.end());
  std::sort(second.begin(), second.end());
  EXPECT_EQ(first, second);
}

// The pointer decides, not the block's corner. The hole grows by 8 pixels on each side and its
// right and bottom edges are exclusive: left - 8 and right + 7 still snap, left - 9 and right + 8
// don't.
TEST_F(DragFixture, PointerWithinEightPixelsOfAHoleSnaps) {
  Build(kThreeHoles);
  const Rect r = List().Hole(0).rect;
  // Different in x and y, so that mixed-up axes would show.
  const Point grab{5, 3};
  struct Case {
    Point pointer;
    bool snaps;
  };
  const Case cases[] = {
      {{r.left + 10, r.top + 2}, true},          {{r.left - 8, r.top}, true},
      {{r.left - 9, r.top}, false},              {{r.left, r.top - 8}, true},
      {{r.left, r.top - 9}, false},              {{r.right + 7, r.bottom + 7}, true},
      {{r.right + 8, r.bottom}, false},          {{r.left, r.bottom + 8}, false},
  };
  for (const Case& c : cases) {
    int x = c.pointer.x, y = c.pointer.y;
    // Changes x and y in place: to the hole's corner plus the grab on a hit, not at all on a miss.
    List().Snap(x, y, grab.x, grab.y);
    if (c.snaps) {
      EXPECT_EQ(Point(x, y), Point(r.left + grab.x, r.top + grab.y)) << c.pointer.x << "," << c.pointer.y;
    } else {
      EXPECT_EQ(Point(x, y), c.pointer) << c.pointer.x << "," << c.pointer.y;
    }
  }
}

TEST_F(DragFixture, OnlyTheHoleOfTheBlocksWordKeepsIt) {
  struct Case {
    const char* block;
    const char* hole;
    bool stays;
  };
  const Case cases[] = {
      {"Hund", "Hund", true},
      {"Hund", "Katze", false},
      {"der", "Garten", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.block) + " -> " + c.hole);
    dragged.clear();
    Build(kThreeHoles, "FALSCH=\"der\"");
    const int block = FindBlock(c.block);
    // Both rectangles are copied before the drop, because a correct one removes block and hole
    // from the list.
    const Rect home = List().Block(block).home;
    const Rect hole = List().Hole(FindHole(c.hole)).rect;
    EXPECT_EQ(DragBlock(block, HoleCentre(FindHole(c.hole))), c.stays);
    if (c.stays) {
      EXPECT_EQ(dragged, std::vector<std::string>{c.block});
      EXPECT_EQ(List().HoleCount(), 2);
      EXPECT_EQ(List().BlockCount(), 3);
      EXPECT_TRUE(HasDarkPixel(hole));  // the block now shows in the hole
      // The old home is free again, so a press there finds no block.
      EXPECT_EQ(List().BlockAt((home.left + home.right) / 2, home.top + 1), -1);
    } else {
      EXPECT_TRUE(dragged.empty());
      EXPECT_EQ(List().HoleCount(), 3);
      EXPECT_EQ(List().BlockCount(), 4);
    }
  }
}

TEST_F(DragFixture, WrongDropFliesHomeAndFarReleaseIsWrongEvenOverTheHole) {
  Build(kThreeHoles);
  const int block = FindBlock("Katze");
  const Rect home = List().Block(block).home;
  kiv::TDragStart start;
  ASSERT_TRUE(List().StartDrag(page, {home.left + 3, home.top + 3}, start));
  EXPECT_EQ(start.corner, Point(home.left, home.top));
  // Lifted: the buffer shows the page under the block.
  EXPECT_EQ(Pixel(home.left + 1, home.top + 1), kWhite);
  // Released 12 pixels left of the hole: no snap, the block overlaps its hole but goes home.
  const Rect hole = List().Hole(FindHole("Katze")).rect;
  // With the grab of 3 the block's corner lies 15 pixels left of the hole and level with it, so
  // 105 of its 120 pixels cover the hole. The pointer is still outside the 8 pixel margin, and
  // that decides.
  int x = hole.left - 12, y = hole.top + 3;
  List().DragMove(page, x, y, {3, 3});
  EXPECT_EQ(x, hole.left - 12);
  const kiv::TDropAnswer answer = List().Drop(page, {x - 3, y - 3});
  EXPECT_FALSE(answer.stays);
  EXPECT_EQ(answer.home, Point(home.left, home.top));
  List().AfterDrop(page, false);
  EXPECT_EQ(List().HoleCount(), 3);
  // After AfterDrop the block can be grabbed at its home again, under its old index.
  EXPECT_EQ(List().BlockAt(home.left + 1, home.top + 1), block);
}

TEST_F(DragFixture, TwoHolesForOneWordTakeEitherBlock) {
  Build("<a drag>ja</a> oder <a drag>ja</a> oder <a drag>nein</a>");
  ASSERT_EQ(List().HoleCount(), 3);
  const int secondHole = 1;
  ASSERT_EQ(List().Hole(secondHole).text, "ja");
  // The first "ja" block in the list goes into the second "ja" hole.
  EXPECT_TRUE(DragBlock(FindBlock("ja"), HoleCentre(secondHole)));
  // Both indexes are looked up again, since the first drop shortened both lists; the "ja" hole
  // left over is the first one.
  EXPECT_TRUE(DragBlock(FindBlock("ja"), HoleCentre(FindHole("ja"))));
  EXPECT_EQ(List().HoleCount(), 1);
  EXPECT_EQ(dragged, (std::vector<std::string>{"ja", "ja"}));
}

TEST_F(DragFixture, WrongBlockVanishesWhenTheLastHoleIsFilled) {
  Build("Ein <a drag>Baum</a>.", "FALSCH=\"Haus\"");
  const int wrong = FindBlock("Haus");
  const Rect wrongHome = List().Block(wrong).home;
  EXPECT_TRUE(HasDarkPixel(wrongHome));
  ASSERT_TRUE(DragBlock(FindBlock("Baum"), HoleCentre(0)));
  EXPECT_EQ(List().OpenTasks(), 0);
  // The page has no other task: it is solved, and the wrong block has no use left.
  EXPECT_EQ(List().BlockCount(), 0);
  // Leaving the list isn't enough: the block must also be wiped from the page buffer, down to the
  // white ground.
  EXPECT_FALSE(HasDarkPixel(wrongHome));
  EXPECT_EQ(Pixel(wrongHome.left + 1, wrongHome.top + 1), kWhite);
}

TEST_F(DragFixture, BadKlotzInputGivesASensiblePage) {
  struct Case {
    const char* markup;
    const char* klotz;
    int blocks;
    int columns;
  };
  // Empty entries between slashes make no block, so "//" leaves only "Baum". Zero or negative NR
  // gives one column, an empty COORDS keeps the four of the default, and numbers far out of range
  // must not upset the layout.
  const Case cases[] = {
      // No drag words: the wrong blocks have no size and show nowhere.
      {"Nur Text.", "FALSCH=\"der/die/das\"", 3, 4},
      {"Ein <a drag>Baum</a>.", "FALSCH=\"\"", 1, 4},
      {"Ein <a drag>Baum</a>.", "FALSCH=\"//\" NR=0", 1, 1},
      {"Ein <a drag>Baum</a>.", "NR=-5 WIDTH=99999 LEFT=-3 COORDS=2147483647,9,2147483647,1", 1, 1},
      {"Ein <a drag>Baum</a>.", "COORDS=", 1, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.markup) + " " + c.klotz);
    Build(c.markup, c.klotz);
    EXPECT_EQ(List().BlockCount(), c.blocks);
    EXPECT_EQ(List().Columns(), c.columns);
  }
  // Built again because the loop ended on another page. The strip checked below surrounds the
  // default top of 350, where blocks with a size would lie.
  Build("Nur Text.", "FALSCH=\"der/die/das\"");
  EXPECT_EQ(List().OpenTasks(), 0);
  EXPECT_EQ(List().BlockAt(400, 350), -1);
  EXPECT_FALSE(HasDarkPixel({0, 340, 800, 420}));
}

TEST_F(DragFixture, ManyWrongBlocksAreBounded) {
  std::string falsch;
  for (int i = 0; i < 5000; ++i) falsch += "w" + std::to_string(i) + "/";
  Build(kThreeHoles, "FALSCH=\"" + falsch + "\"");
  // The limit counts wrong blocks alone; the three that belong to holes come on top, or the page
  // could not be solved.
  EXPECT_EQ(List().BlockCount(), 3 + tDragAufgabenListe::kMaxWrongBlocks);
  EXPECT_EQ(List().HoleCount(), 3);
}

}  // namespace
}  // namespace kivtest
