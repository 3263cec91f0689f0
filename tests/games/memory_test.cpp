/*
 * Plays the memory game through the object base: dealing fills the board's cells with object
 * indexes, turning cards changes cells and score, and the markup is built from that state. The
 * deal is random, so the tests first read the board back and then choose cards by object. A cell
 * whose object is -1 has been won and is empty.
 */
#include <gtest/gtest.h>

#include <map>

#include "games/objectbase.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;

// Members are initialized in declaration order, so world has to stand before base, which refers
// into it. The 25 objects are more than the 18 a deal needs.
struct Memory : ::testing::Test {
  GameWorld world;
  TXObjectbase& base = world.MakeMany(25);
  // Maps each object index to the cells that hold it. Won cells are skipped, so an empty map means
  // a cleared board.
  std::map<int, std::vector<std::pair<int, int>>> CardsByObject() {
    std::map<int, std::vector<std::pair<int, int>>> cards;
    for (int x = 0; x < kMemoryColumns; ++x)
      for (int y = 0; y < kMemoryRows; ++y)
        if (base.Cell(x, y).object >= 0) cards[base.Cell(x, y).object].push_back({x, y});
    return cards;
  }
};

TEST_F(Memory, DealsEighteenPairsOfPicturesWithSound) {
  base.DealMemory();
  auto cards = CardsByObject();
  EXPECT_EQ(cards.size(), 18u);
  for (const auto& [object, places] : cards) {
    EXPECT_EQ(places.size(), 2u);
    EXPECT_FALSE(base.SoundFileOf(object).empty());
    EXPECT_FALSE(base.Cell(places[0].first, places[0].second).faceUp);
  }
  base.ShowMemoryPage();
  EXPECT_EQ(world.page.GetVariable("ramscore"), "0");
  EXPECT_EQ(world.page.GetVariable("_cards"), "");  // set only while ram.htx was read
  std::string markup = base.MemoryMarkup();
  EXPECT_TRUE(markup.starts_with("<include href=\"ram.htx\"><box coords=10,10,120,80>"
                                 "<a href=\"\xA7mem=0/0\"><img src=\"img\\_mem.jpg\"></a>"));
}

TEST_F(Memory, TurnsScoresAndPenalties) {
  base.DealMemory();
  auto cards = CardsByObject();
  // Three different map keys give three different objects, so no two of the first cards a, b and c
  // can form a pair by chance.
  auto it = cards.begin();
  auto [a, aPlaces] = *it++;
  auto [b, bPlaces] = *it++;
  auto [c, cPlaces] = *it++;
  auto [ax, ay] = aPlaces[0];
  auto [bx, by] = bPlaces[0];
  auto [cx, cy] = cPlaces[0];
  // Starting at 2 leaves room to see a point taken off; at 0 a penalty would not show.
  base.SetMemoryScore(2);

  base.TurnCard(ax, ay);
  EXPECT_TRUE(base.Cell(ax, ay).faceUp);
  EXPECT_EQ(world.host.played.size(), 1u);  // its word is spoken
  // The link of a face-up card carries its object index after "@*", while a face-down card's link
  // has only the column and row.
  std::string link = "\xA7mem=" + std::to_string(ax) + "/" + std::to_string(ay) + "@*" + std::to_string(a);
  EXPECT_NE(base.MemoryMarkup().find(link), std::string::npos);
  base.TurnCard(ax, ay);  // the same card again changes nothing
  EXPECT_TRUE(base.Cell(ax, ay).faceUp);

  base.TurnCard(bx, by);  // no pair, never seen: no penalty
  EXPECT_EQ(base.MemoryScore(), 2);
  base.TurnCard(cx, cy);  // a third card turns the two back
  EXPECT_FALSE(base.Cell(ax, ay).faceUp);
  EXPECT_FALSE(base.Cell(bx, by).faceUp);
  EXPECT_TRUE(base.Cell(cx, cy).faceUp);
  base.TurnCard(bx, by);  // seen before and no pair: one point off
  EXPECT_EQ(base.MemoryScore(), 1);

  // This click is used up by turning the two cards back: c itself ends face down and no new turn
  // begins, so the next click is again a first card.
  base.TurnCard(cx, cy);  // a card of the failed turn only turns both back
  EXPECT_FALSE(base.Cell(cx, cy).faceUp);
  EXPECT_FALSE(base.Cell(bx, by).faceUp);

  base.TurnCard(ax, ay);
  base.TurnCard(aPlaces[1].first, aPlaces[1].second);  // the pair
  // The pair brings one point, from 1 back to 2, although the first card of a had been seen
  // before.
  EXPECT_EQ(base.MemoryScore(), 2);
  EXPECT_EQ(base.Cell(ax, ay).object, -1);
  EXPECT_EQ(base.Cell(aPlaces[1].first, aPlaces[1].second).object, -1);
  std::string pair = base.PairMarkup(a);
  EXPECT_NE(pair.find("<a href=\"\xA7memory\xB0" + base.SoundFileOf(a) + "\">"), std::string::npos);
  EXPECT_EQ(world.host.played.back(), base.SoundFileOf(a));
  base.TurnCard(ax, ay);  // a removed card: nothing
  EXPECT_EQ(base.Cell(ax, ay).object, -1);
  // No expectation follows; the call only has to return.
  base.TurnCard(9, 9);
}

TEST_F(Memory, TheLastPairShowsTheFinishedBoardUntilANewGameAndZeroNeverGoesBelow) {
  base.DealMemory();
  auto dealt = CardsByObject();
  // Each card is followed at once by its partner, so no turn fails and the score is exactly one
  // point for each of the 18 pairs.
  for (auto& [object, places] : dealt) {
    base.TurnCard(places[0].first, places[0].second);
    base.TurnCard(places[1].first, places[1].second);
  }
  EXPECT_EQ(base.MemoryScore(), 18);
  EXPECT_TRUE(CardsByObject().empty());
  for (int shown = 0; shown < 2; ++shown) {  // "memory" from the last pair page, and again
    base.ShowMemoryPage();
    EXPECT_TRUE(CardsByObject().empty());
    EXPECT_EQ(world.page.GetVariable("ramscore"), "18");
    std::string markup = base.MemoryMarkup();
    EXPECT_EQ(markup.find("\xA7mem="), std::string::npos);  // nothing left to turn
    // The finished board shows every picture at its dealt place, though the cells are already
    // empty. Cards lie 132 apart across and 88 down: column 1, row 2 gives the box 142,186.
    for (auto& [object, places] : dealt)
      for (auto [x, y] : places)
        EXPECT_NE(markup.find("<box coords=" + std::to_string(10 + 132 * x) + "," +
                              std::to_string(10 + 88 * y) + ",120,80><img src=\"img\\" +
                              base.Object(object).Picture + "\" scale=50%>"),
                  std::string::npos);
  }
  base.DealMemory();  // "newgame"
  EXPECT_EQ(CardsByObject().size(), 18u);
  EXPECT_EQ(base.MemoryMarkup().find("scale=50%"), std::string::npos);  // all face down again

  base.SetMemoryScore(0);
  auto cards = CardsByObject();
  // Cards of two different objects, so turning them together is a failed turn. The first failure
  // costs nothing because neither was seen; the second would cost a point, but the score stays at
  // 0.
  auto first = cards.begin()->second[0], second = std::next(cards.begin())->second[0];
  base.TurnCard(first.first, first.second);
  base.TurnCard(second.first, second.second);
  base.TurnCard(first.first, first.second);  // back
  base.TurnCard(second.first, second.second);
  base.TurnCard(first.first, first.second);  // seen, no pair, at 0
  EXPECT_EQ(base.MemoryScore(), 0);
}

TEST(MemoryNeeds, EighteenObjectsWithPictureAndSound) {
  GameWorld world;
  // One object short of the 18 pairs. The failed deal and the first page together give a single
  // message, and showing the page once more gives a second.
  TXObjectbase& base = world.MakeMany(17);
  base.DealMemory();
  base.ShowMemoryPage();
  EXPECT_EQ(world.host.messages, std::vector<std::string>{"#fewobjects"});  // told once
  base.ShowMemoryPage();
  EXPECT_EQ(world.host.messages.size(), 2u);
}

}  // namespace
}  // namespace kiv
