/*
 * Checks the arithmetic that turns picture sizes into a wall of cells. The sizes give one cell
 * size, a zone is cut into cells of it, and each cell is then planned as one picture or as smaller
 * pieces. Plans depend on a random generator passed in, so those tests check which results are
 * allowed, not their order.
 */
#include "view/lomo_cells.h"

#include <gtest/gtest.h>

#include <set>

namespace kiv {
namespace {

TEST(LomoCells, CellSizeFromThePictures) {
  // Here r is two thirds of the cell's width. A height within 3 of r snaps to it, plus 1 if the
  // division left a remainder: width 100 gives 66 remainder 2, so 65 becomes 67.
  struct Case {
    std::vector<TLomoSize> pictures;
    int previousHeight;
    TLomoSize cell;
  } cases[] = {
      {{{150, 100}}, 0, {150, 100}},           // r = 100: exactly 3:2
      {{{120, 90}}, 0, {120, 90}},             // r = 80: 90 is outside 77..83
      {{{100, 65}}, 0, {100, 67}},             // r = 66, remainder: 67
      {{{40, 30}}, 0, {50, 34}},               // at least 50 wide, snapped to r = 33, plus 1
      {{{150, 100}, {75, 50}}, 0, {150, 100}},
      {{{150, 50}}, 120, {150, 120}},          // a second box keeps the taller height
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LomoCellSize(c.pictures, c.previousHeight), c.cell)
        << c.pictures[0].width << "x" << c.pictures[0].height;
  }
}

TEST(LomoCells, ZonesOfWholeCells) {
  // Cells run down each column before the next begins. 450 / 150 gives 3 columns and 200 / 100
  // gives 2 rows, so the last of 6 starts at 10 + 2 * 150 = 310 and 20 + 100 = 120.
  auto cells = LomoZoneCells({10, 20, 450, 200}, {150, 100});
  ASSERT_EQ(cells.size(), 6u);
  EXPECT_EQ(cells[0], (TLomoRect{10, 20, 150, 100}));
  EXPECT_EQ(cells[1], (TLomoRect{10, 120, 150, 100}));
  EXPECT_EQ(cells[5], (TLomoRect{310, 120, 150, 100}));
}

TEST(LomoCells, ZonesWithoutCells) {
  EXPECT_TRUE(LomoZoneCells({0, 0, 160, 200}, {150, 100}).empty());  // not a multiple
  EXPECT_TRUE(LomoZoneCells({0, 0, 150, 250}, {150, 100}).empty());  // 2 + 1 = 3 rows
  EXPECT_TRUE(LomoZoneCells({0, 0, 0, 100}, {150, 100}).empty());
  EXPECT_TRUE(LomoZoneCells({0, 0, 150 * 20000, 100}, {150, 100}).empty());  // too large
}

TEST(LomoCells, HalvingSplitsColumnsUntilCellsFit) {
  // 150 / 100 leaves a remainder, so 1 + 1 = 2 rows share the height at 75 each.
  auto cells = LomoZoneCells({0, 0, 300, 150}, {150, 100});
  std::vector<TLomoRect> expected = {
      {0, 0, 150, 75}, {0, 75, 150, 75}, {150, 0, 150, 75}, {150, 75, 150, 75}};
  EXPECT_EQ(cells, expected);

  // 350 / 100 = 3, 3 + 1 = 4: 350 -> 175 + 175 -> 87 + 88 each.
  auto quarters = LomoZoneCells({0, 0, 150, 350}, {150, 100});
  std::vector<TLomoRect> expectedQuarters = {
      {0, 0, 150, 87}, {0, 87, 150, 88}, {0, 175, 150, 87}, {0, 262, 150, 88}};
  EXPECT_EQ(quarters, expectedQuarters);
}

TEST(LomoCells, ACellShowsOneFullWidthPictureOrFourQuarters) {
  std::vector<TLomoSize> pictures = {{150, 100}, {75, 50}};
  // The generator stays outside the loop; seeded anew each round, it would repeat one plan and
  // never show both shapes.
  std::mt19937 random(4);
  bool sawWhole = false;
  bool sawQuarters = false;
  for (int i = 0; i < 50; ++i) {
    auto plan = PlanLomoCell({0, 0, 150, 100}, pictures, random);
    if (plan.size() == 1) {
      sawWhole = true;
      EXPECT_EQ(plan[0], (TLomoPlacement{0, {0, 0, 150, 100}, false}));
    } else {
      sawQuarters = true;
      std::vector<TLomoPlacement> expected = {{1, {0, 0, 75, 50}, false},
                                              {1, {75, 0, 75, 50}, false},
                                              {1, {0, 50, 75, 50}, false},
                                              {1, {75, 50, 75, 50}, false}};
      EXPECT_EQ(plan, expected);
    }
  }
  EXPECT_TRUE(sawWhole);
  EXPECT_TRUE(sawQuarters);
}

TEST(LomoCells, ACellNarrowerThanEveryPictureGetsTheNarrowestScaled) {
  std::vector<TLomoSize> pictures = {{200, 100}, {120, 80}, {160, 90}};
  std::mt19937 random(1);
  auto plan = PlanLomoCell({5, 5, 100, 60}, pictures, random);
  ASSERT_EQ(plan.size(), 1u);
  // The narrowest picture is the 120 wide one at index 1, whatever its place in the list.
  EXPECT_EQ(plan[0], (TLomoPlacement{1, {5, 5, 100, 60}, true}));

  // 150-wide pictures and a 100-wide one: quarters of 50 fit none and end scaled.
  std::vector<TLomoSize> uneven = {{150, 100}, {100, 60}};
  for (int i = 0; i < 20; ++i) {
    for (const TLomoPlacement& p : PlanLomoCell({0, 0, 150, 100}, uneven, random)) {
      EXPECT_GT(p.target.width, 0);
      // A placement not marked as scaled must have exactly its picture's width.
      EXPECT_TRUE(p.scaled || uneven[p.picture].width == p.target.width);
    }
  }
  EXPECT_TRUE(PlanLomoCell({0, 0, 150, 100}, {}, random).empty());
}

TEST(LomoCells, RefreshInterval) {
  EXPECT_EQ(LomoRefreshInterval(std::nullopt), 500);
  EXPECT_EQ(LomoRefreshInterval(0), 0);  // SPEED 0: the wall stays as rendered
  EXPECT_EQ(LomoRefreshInterval(-5), 0);
  EXPECT_EQ(LomoRefreshInterval(90000), 60000);
}

}  // namespace
}  // namespace kiv
