/*
 * Takes scores through a ten-row list, onto the page and into the settings store. Entries() runs
 * from lowest to highest while the page ranks from the top, so list index 4 is rank 6. An entry
 * starts with its score padded to seven characters, which makes text order agree with score order.
 */
#include <gtest/gtest.h>

#include "games/highscores.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;

std::string Row(TXPage& page, int rank) {
  std::string r = std::to_string(rank);
  return page.GetVariable("highs" + r) + "|" + page.GetVariable("highn" + r) + "|" +
         page.GetVariable("highd" + r);
}

TEST(Highscores, FreshListHasTenDefaultRows) {
  GameWorld world;
  THighscores list(*world.scores, "L", "ram");
  list.Publish(world.page);
  EXPECT_EQ(Row(world.page, 1), "    100|*kiv|&nbsp;");
  EXPECT_EQ(Row(world.page, 10), "     10|*kiv|&nbsp;");
  EXPECT_EQ(list.NewEntry(), -1);
}

TEST(Highscores, EnteringOrdersMarksAndDropsTheLowest) {
  GameWorld world;
  THighscores list(*world.scores, "L", "ram");
  struct Case {
    int score;
    const char* name;
    int index;  // list index, -1: fell off
  };
  // After ANN the list starts 20, 30, 40, 50, 55. ZOE pushes out 20 and lands behind ANN, again at
  // index 4; the nameless 55 pushes out 30 and lands before both, at index 2.
  const Case cases[] = {
      {55, "ANN", 4},    // 10 drops out; rank 6
      {5, "BEA", -1},    // lower than all ten
      {55, "ZOE", 4},    // a tie: the later name ranks higher; 20 drops out
      {55, "", 2},       // "???" sorts before "ANN"
  };
  for (const Case& c : cases) EXPECT_EQ(list.AddScore(c.score, c.name, "15.12.2026"), c.index) << c.name;
  EXPECT_EQ(list.Entries().size(), 10u);
  EXPECT_EQ(list.Entries()[0], "     40*kiv");

  // Same score and name, one day later: the newer date ranks above the older one, and 40 drops
  // out.
  list.AddScore(55, "ANN", "16.12.2026");
  list.Publish(world.page);
  EXPECT_EQ(Row(world.page, 5), "     60|*kiv|&nbsp;");
  EXPECT_EQ(Row(world.page, 6), "     55|ZOE|15.12.2026");
  EXPECT_EQ(Row(world.page, 7), "<inv>     55</inv>|<inv>ANN</inv>|<inv>16.12.2026</inv>");
  EXPECT_EQ(Row(world.page, 8), "     55|ANN|15.12.2026");
  EXPECT_EQ(Row(world.page, 9), "     55|???|15.12.2026");

  std::string longName(40, 'X');
  list.AddScore(1000, longName, "1/2/27");  // a short local date form
  list.Publish(world.page);
  EXPECT_EQ(Row(world.page, 1), "<inv>   1000</inv>|<inv>" + longName + "</inv>|<inv>1/2/27</inv>");
}

TEST(Highscores, KeptPerGameAndLanguageInTheSettingsFile) {
  GameWorld world;
  {
    // The block ends this list before the store is read again, since its entry has to be written
    // by then.
    THighscores list(*world.scores, "L", "ram");
    list.AddScore(77, "\xD5SA", "d");  // a name whose complement holds control bytes
  }
  {
    THighscores other(*world.scores, "M", "ram");
    EXPECT_EQ(other.Entries().back(), "    100*kiv");
    THighscores senso(*world.scores, "L", "senso");
    EXPECT_EQ(senso.Entries().back(), "    100*kiv");
  }
  SettingsStore reread(world.Program() + "settings.ini");
  reread.Load();
  EXPECT_TRUE(reread.ValueExists("Software\\kiv\\kiv626\\L\\ram", "10"));
  THighscores again(*world.scores, "L", "ram");
  // 77 pushes out 10, so 20 to 70 fill indexes 0 to 5 and it lands at 6.
  EXPECT_EQ(again.Entries()[6], "     77\xD5SA$d]");
  // A damaged value is shown as it reads.
  world.scores->WriteString("Software\\kiv\\kiv626\\L\\ram", "3", "\xCE");
  world.scores->Save();
  THighscores damaged(*world.scores, "L", "ram");
  // The complement of 0xCE is 0x31, the digit 1. Having no leading spaces, it sorts behind the
  // padded scores and becomes the last entry.
  EXPECT_EQ(damaged.Entries().back(), "1");
}

TEST(Highscores, TheObjectBaseEntersUnderTheUserAndPublishes) {
  GameWorld world;
  TXObjectbase& base = world.MakeMany(3);
  base.EnterScore(50, "ANN");  // no open list: nothing happens
  EXPECT_EQ(world.page.GetVariable("highs1"), "");
  base.OpenHighScores("ram");
  base.EnterScore(500, "ANN");
  EXPECT_EQ(world.page.GetVariable("highs1"), "<inv>    500</inv>");
  base.OpenHighScores("senso");  // writes "ram" back
  base.OpenHighScores("ram");
  EXPECT_EQ(base.HighScores()->Entries().back().substr(0, 10), "    500ANN");
}

}  // namespace
}  // namespace kiv
