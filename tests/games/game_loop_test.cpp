#include <gtest/gtest.h>

#include "games/objectbase.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;

TEST(GameLoop, WaitRunsByTheClockAndScalesBySpeed) {
  const std::pair<int, int> cases[] = {{1, 200}, {2, 150}, {3, 100}, {4, 80}, {5, 60}};
  for (const auto& [speed, waited] : cases) {
    GameWorld world;
    TXObjectbase& base = world.MakeMany(1);
    base.superSpeed = speed;
    std::uint32_t start = world.clock.now;
    base.Wait(100, true);
    EXPECT_GE(world.clock.now - start, static_cast<std::uint32_t>(waited)) << speed;
    EXPECT_LE(world.clock.now - start, static_cast<std::uint32_t>(waited) + 2) << speed;
  }
  GameWorld world;
  TXObjectbase& base = world.MakeMany(1);
  world.clock.now = 0xFFFFFFF0u;  // across the clock's wrap
  base.WaitSince(world.clock.now, 50);
  EXPECT_EQ(world.clock.now, 0x22u);
  base.Halt();
  int rounds = world.clock.messageRounds;
  base.Wait(10000);  // ends at once while the stop flag is set
  EXPECT_EQ(world.clock.messageRounds, rounds);
}

// The window closing arrives as a message while the game waits or animates; it sets the
// stop flag, and the loop must return soon after (in clock time, not measured time).
TEST(GameLoop, ClosingTheWindowEndsWaitsAndTheTripMove) {
  struct Case {
    const char* title;
    std::uint32_t closeAfter;
  };
  const Case cases[] = {{"during the spreading", 30}, {"during the pause", 250},
                        {"during the clearing", 480}, {"during the appearing", 700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    GameWorld world;
    TXObjectbase& base = world.MakeMany(20);
    base.TripAround("o1");
    std::uint32_t start = world.clock.now;
    std::uint32_t closedAt = 0;
    world.clock.onMessages = [&] {
      if (closedAt == 0 && world.clock.now - start >= c.closeAfter) {
        closedAt = world.clock.now;
        base.Halt();
      }
    };
    base.TripMove(0, base.Object(base.Trip()[0]).ID);
    ASSERT_NE(closedAt, 0u);
    EXPECT_LE(world.clock.now - closedAt, 200u);
  }

  GameWorld world;
  TXObjectbase& base = world.MakeMany(1);
  std::uint32_t start = world.clock.now;
  world.clock.onMessages = [&] {
    if (world.clock.now - start >= 40) base.Halt();
  };
  base.Wait(60000);
  EXPECT_LE(world.clock.now - start, 45u);
}

}  // namespace
}  // namespace kiv
