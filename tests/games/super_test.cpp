/*
 * Runs the picture show in a test world and checks its pace, its modes and the ways it ends. The
 * call that runs the show returns only when the show is over, so the tests act on it from the
 * clock's message hook, which reads the test time, steps speed or mode and halts it. The page file
 * and the pictures are written beforehand; leaving the pictures out produces the failure case.
 */
#include <gtest/gtest.h>

#include "games/objectbase.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;

// The returned reference belongs to world, so world must stay alive as long as it is used.
TXObjectbase& SuperWorld(GameWorld& world, int n) {
  world.Write("hkiv/super.htx", DeflateZlib("<b></b>"));
  TXObjectbase& base = world.MakeMany(n);
  world.WritePictures();
  return base;
}

TEST(Super, SpeedAndModeSteps) {
  GameWorld world;
  TXObjectbase& base = SuperWorld(world, 3);
  // No show runs in this test, so the page is loaded by hand for the labels to be drawn on.
  world.page.SetXFile(world.Program() + "hkiv/super.htx");
  struct Step {
    char speedStep, modeStep;
    int speed, mode;
  };
  // Starts from speed 3 and mode 1. Speed stops at its ends, 5 and 1, while '+' takes mode 6 round
  // to 1. Mode ignores '-', and other characters change nothing.
  const Step steps[] = {{'+', '+', 4, 2}, {'+', '+', 5, 3}, {'+', 'x', 5, 3}, {'-', '+', 4, 4},
                        {'-', '+', 3, 5}, {'\0', '+', 3, 6}, {'-', '+', 2, 1}, {'-', '-', 1, 1},
                        {'-', '\0', 1, 1}};
  for (const Step& s : steps) {
    base.SuperSpeedStep(s.speedStep);
    base.SuperModeStep(s.modeStep);
    EXPECT_EQ(base.superSpeed, s.speed);
    EXPECT_EQ(base.SuperMode(), s.mode);
  }
  // Both labels are drawn in their colour with their text.
  const Bitmap& buffer = world.page.Buffer();
  EXPECT_EQ(buffer.Pixel(112, 468), RGBColor(0xCC, 0xCC, 0x99));
  bool text = false;
  for (int x = 112; x < 200; ++x)
    for (int y = 451; y < 470; ++y) text = text || buffer.Pixel(x, y) == kBlack;
  EXPECT_TRUE(text);
}

// One object's turn is the script of its mode: the fades take their own time, the pauses the
// time of the speed. The word is spoken once per object; its spacing measures the turn.
TEST(Super, ScriptsRunAtTheSpeedAndModeChangesWithTheNextObject) {
  struct Case {
    int speedSteps;  // from 3
    int modeSteps;   // from 1
    std::uint32_t turn;
  };
  // Mode 1 pauses 4000 ms at speed 3: 200 % at speed 1, 60 % at speed 5 (P20 becomes 1200).
  const Case cases[] = {{-2, 0, 1000 + 8000}, {0, 0, 1000 + 4000}, {2, 0, 1000 + 2400},
                        {0, 4, 1000 + 3000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed steps " << c.speedSteps << " mode steps " << c.modeSteps);
    GameWorld world;
    TXObjectbase& base = SuperWorld(world, 6);
    std::vector<std::uint32_t> spoken;
    bool set = false;
    world.clock.onMessages = [&] {
      if (!set) {
        // The steps are made once, in the first message round, while the first object is still
        // being shown.
        set = true;
        for (int i = 0; i < std::abs(c.speedSteps); ++i) base.SuperSpeedStep(c.speedSteps > 0 ? '+' : '-');
        for (int i = 0; i < c.modeSteps; ++i) base.SuperModeStep('+');
      }
      if (world.host.played.size() > spoken.size()) spoken.push_back(world.clock.now);
      if (spoken.size() == 4) base.Halt();
    };
    base.RunSuper();
    ASSERT_EQ(spoken.size(), 4u);
    // The first object still has the script of mode 1.
    for (std::size_t i = 2; i < spoken.size(); ++i) {
      // With two steps down, the gap between two words must lie from 9000 to 9040 ms.
      EXPECT_GE(spoken[i] - spoken[i - 1], c.turn);
      EXPECT_LE(spoken[i] - spoken[i - 1], c.turn + 40);
    }
    EXPECT_EQ(world.page.XFile(), "super.htx");
    EXPECT_EQ(world.host.musicStarts, 1);
    EXPECT_EQ(world.host.musicStops, 1);
  }
}

TEST(Super, ClosingTheWindowEndsTheShowAtOnce) {
  // One turn at the starting speed takes 5000 ms, so each of these times asks the show to break
  // off inside a turn.
  for (std::uint32_t closeAfter : {250u, 900u, 2200u, 4000u}) {
    SCOPED_TRACE(closeAfter);
    GameWorld world;
    TXObjectbase& base = SuperWorld(world, 6);
    std::uint32_t start = world.clock.now, closedAt = 0;
    world.clock.onMessages = [&] {
      // Zero stands for "not closed yet". It cannot be a real closing time, because at least 250
      // ms have passed by then.
      if (closedAt == 0 && world.clock.now - start >= closeAfter) {
        closedAt = world.clock.now;
        base.Halt();
      }
    };
    base.RunSuper();
    ASSERT_NE(closedAt, 0u);
    EXPECT_LE(world.clock.now - closedAt, 25u);
    EXPECT_EQ(world.host.musicStops, 1);
  }
}

TEST(Super, PicturesThatDoNotLoadEndTheShowWithAMessage) {
  GameWorld world;
  world.Write("hkiv/super.htx", DeflateZlib("<b></b>"));
  TXObjectbase& base = world.MakeMany(3);
  base.RunSuper();
  EXPECT_EQ(world.host.messages, std::vector<std::string>{kFewObjectsKey});
  EXPECT_EQ(world.host.musicStops, 1) << "the music does not outlive the show";
}

}  // namespace
}  // namespace kiv
