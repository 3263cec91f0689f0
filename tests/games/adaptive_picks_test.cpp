// The object base's draws with the learner's memory choosing: off, exactly the draws of
// chance; on, words due again come up far more often than new ones.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "games/objectbase.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;

std::vector<int> Draws(GameWorld& world, int n) {
  std::vector<int> draws;
  for (int i = 0; i < n; ++i) draws.push_back(world.base->PickRandomObject());
  return draws;
}

TEST(AdaptivePicks, OffDrawsExactlyAsChanceDoes) {
  GameWorld plain;
  plain.MakeMany(20);
  GameWorld remembered;
  remembered.MakeMany(20);
  TLearnerMemory& memory = remembered.Remember();
  memory.Record(memory.Item(TItemKind::Word, "o3", "word3", "k"), TOutcome::GapDropWrong);
  remembered.answers.SetAdaptive(false);
  EXPECT_EQ(Draws(remembered, 200), Draws(plain, 200));
}

TEST(AdaptivePicks, OnBringsDueWordsBackMoreOftenThanNewOnes) {
  GameWorld world;
  world.MakeMany(20);
  TLearnerMemory& memory = world.Remember();
  world.answers.SetAdaptive(true);
  // o0 was missed yesterday: due today. The others are new.
  memory.Record(memory.Item(TItemKind::Word, "o0", "word0", "k"), TOutcome::GapDropWrong);
  world.learnClock.AdvanceDays(1);
  std::map<int, int> counts;
  for (int d : Draws(world, 2000)) ++counts[d];
  int fresh = 0;
  for (int i = 1; i < 20; ++i) fresh = std::max(fresh, counts[i]);
  EXPECT_GE(counts[0], 3 * fresh) << counts[0] << " against at most " << fresh;
  // Never the same object twice in a row, as with chance.
  std::vector<int> draws = Draws(world, 200);
  for (std::size_t i = 1; i < draws.size(); ++i) EXPECT_NE(draws[i], draws[i - 1]);
}

}  // namespace
}  // namespace kiv
