// The gap game played the way the learner plays it: the generated page on a page control
// of its own window, the words dragged by the pointer into the gaps under the pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/objectbase.h"
#include "games_test_support.h"
#include "tasks/drag_tags.h"
#include "tasks/drag_tasks.h"
#include "platform/form.h"

namespace kiv {
namespace {

using test::GameWorld;

struct GapsGame {
  GameWorld world;
  Form form{800, 600, true};
  TXPage page{&form};
  std::vector<std::string> dragged;
  int solved = 0;

  GapsGame() {
    RegisterDragTags();
    // The blocks wait below the two rows of pictures, as on the real page.
    world.Write("hkiv/gaps.htx", "<klotz coords=70,440,660 nr=3 width=200>\r\n");
    page.SetBounds(0, 0, 800, 600);
    page.SetProgramFolder(world.Program());
    page.OnDrag = [this](const std::string& text) { dragged.push_back(text); };
    page.OnSolved = [this](bool&) { ++solved; };
    world.MakeMany(12);
    world.base->SetPage(&page);
    world.base->StartGaps();
  }
  tDragAufgabenListe& Drag() {
    tDragAufgabenListe* list = FindPart<tDragAufgabenListe>(page);
    EXPECT_NE(list, nullptr);
    return *list;
  }
  std::string WordOfSlot(int slot) { return world.base->Object(world.base->Trip()[slot]).CurrentWord(); }
  Rect HoleOf(const std::string& word) {
    for (int i = 0; i < Drag().HoleCount(); ++i)
      if (Drag().Hole(i).text == word) return Drag().Hole(i).rect;
    ADD_FAILURE() << "no gap for " << word;
    return {};
  }
  // Presses on the word's block, moves it over the gap and lets go.
  void DragWordTo(const std::string& word, Rect gap) {
    Rect home{};
    for (int i = 0; i < Drag().BlockCount(); ++i)
      if (Drag().Block(i).text == word) home = Drag().Block(i).home;
    ASSERT_NE(home.right, 0) << "no block " << word;
    form.InjectMouseMove(home.left + 5, home.top + 5);
    form.InjectMouseDown(MouseButton::Left, home.left + 5, home.top + 5);
    form.InjectMouseMove(gap.left + 20, gap.top + 5, ssLeft);
    form.InjectMouseMove(gap.left + 5, gap.top + 5, ssLeft);
    form.InjectMouseUp(MouseButton::Left, gap.left + 5, gap.top + 5);
  }
};

TEST(Gaps, EachWordHasItsGapUnderItsPicture) {
  GapsGame game;
  ASSERT_EQ(game.Drag().HoleCount(), 6);
  ASSERT_EQ(game.Drag().BlockCount(), 6);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 2; ++j) {
      SCOPED_TRACE(i + 3 * j);
      const Rect gap = game.HoleOf(game.WordOfSlot(i + 3 * j));
      // The word's box under the picture: 212 x 29 from (39 + 270 i, 170 + 220 j).
      EXPECT_GE(gap.left, 39 + 270 * i);
      EXPECT_LE(gap.right, 39 + 270 * i + 212);
      EXPECT_GE(gap.top, 170 + 220 * j);
      EXPECT_LE(gap.bottom, 170 + 220 * j + 29);
    }
  }
  // The bottom row has pictures on the board but no words on the page.
  for (int slot = 6; slot < 9; ++slot)
    for (int i = 0; i < game.Drag().BlockCount(); ++i)
      EXPECT_NE(game.Drag().Block(i).text, game.WordOfSlot(slot));
}

TEST(Gaps, AWordStaysOnlyInItsOwnGap) {
  GapsGame game;
  const std::string first = game.WordOfSlot(0), second = game.WordOfSlot(1);
  game.DragWordTo(first, game.HoleOf(second));
  EXPECT_TRUE(game.dragged.empty());
  EXPECT_EQ(game.Drag().HoleCount(), 6);

  std::vector<std::string> order;
  for (int slot : {0, 4, 2, 3, 1, 5}) {
    const std::string word = game.WordOfSlot(slot);
    order.push_back(word);
    game.DragWordTo(word, game.HoleOf(word));
    EXPECT_EQ(game.dragged, order);
    EXPECT_EQ(game.solved, slot == 5 ? 1 : 0);
  }
  EXPECT_EQ(game.Drag().HoleCount(), 0);
  EXPECT_EQ(game.page.OpenTasks(), 0);
}

}  // namespace
}  // namespace kiv
