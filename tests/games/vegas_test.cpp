#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "games/highscores.h"
#include "games/objectbase.h"
#include "games/vegas.h"
#include "games_test_support.h"
#include "platform/canvas.h"

namespace kiv {
namespace {

using test::GameWorld;

struct VegasWorld {
  GameWorld world;
  int speed;
  std::unique_ptr<TVegas> game;

  explicit VegasWorld(int speed = 100, int objects = 25) : speed(speed) {
    world.Write("hkiv/vegas.htx",
                DeflateZlib("<box coords=110,551,140,20 special><box coords=660,544,120,48 dest>"));
    world.Write("hkiv/vegasscore.htx", DeflateZlib("<b></b>"));
    world.MakeMany(objects);
    world.WritePictures();
    game = std::make_unique<TVegas>(*world.base, this->speed, "ANN");
    game->SetPage(&world.page);
  }
  bool PairShown() const { return game->TopText().empty() && !game->BottomText().empty(); }
  // Runs the game with `each` called at every message round.
  void Run(std::function<void()> each) {
    world.clock.onMessages = std::move(each);
    game->Run();
  }
};

TEST(Vegas, NeverFiveWrongPairsInARow) {
  std::mt19937 random(3);
  int falseInARow = 0, longest = 0, fits = 0;
  const int pairs = 100000;
  for (int i = 0; i < pairs; ++i) {
    if (DecideVegasPair(random, falseInARow)) {
      falseInARow = 0;
      ++fits;
    } else {
      longest = std::max(longest, ++falseInARow);
    }
  }
  EXPECT_EQ(longest, 4);
  EXPECT_GT(fits, pairs * 45 / 100);
  EXPECT_LT(fits, pairs * 60 / 100);
}

// Never clicking: two energy points per pair, so the game ends after 50 pairs with nothing
// scored, and a score that low does not enter the list.
TEST(Vegas, TimeRunsTheEnergyOut) {
  VegasWorld v(240);
  int lastEnergy = 100, pairs = 0;
  std::string lastWord;
  v.Run([&] {
    EXPECT_TRUE(v.game->Energy() == lastEnergy || v.game->Energy() == lastEnergy - 1);
    lastEnergy = v.game->Energy();
    if (v.PairShown() && v.game->BottomText() != lastWord) ++pairs;
    lastWord = v.PairShown() ? v.game->BottomText() : "";
  });
  EXPECT_EQ(v.game->Energy(), 0);
  EXPECT_EQ(v.game->Score(), 0);
  EXPECT_EQ(pairs, 50);
  EXPECT_EQ(v.game->TopText(), "text of #TIMEUP");
  EXPECT_EQ(v.game->BottomText(), "text of #GAMEOVER");
  EXPECT_EQ(v.world.page.XFile(), "vegasscore.htx");
  EXPECT_EQ(v.world.page.GetVariable("highs10").find("<inv>"), std::string::npos);
  EXPECT_EQ(v.world.page.GetVariable("vegasscore"), "0");  // the learner's own, outside the ten best
}

// Clicking every fitting pair: six points of energy (up to 100) and a point each; a round
// ends after 14 evaluated clicks, and the score goes into the list.
TEST(Vegas, RightClicksScoreAndRaiseTheEnergy) {
  VegasWorld v;
  int lastEnergy = 100;
  bool pairClicked = false;
  v.Run([&] {
    TVegas& g = *v.game;
    // Time costs a point after the fade-in and one after the pause (both at once when a
    // click ended the fade); a right click gives six, up to 100.
    if (g.Energy() > lastEnergy) {
      EXPECT_LE(g.Energy(), std::min(lastEnergy + 6, 100));
      EXPECT_TRUE(g.Energy() == 100 || g.Energy() >= lastEnergy + 4) << lastEnergy << " -> " << g.Energy();
      EXPECT_EQ(g.TopText(), "text of #welldone");
      EXPECT_EQ(g.BottomText(), ":-)");
    } else {
      EXPECT_LE(lastEnergy - g.Energy(), 2);
    }
    lastEnergy = g.Energy();
    if (v.PairShown() && g.TruePair() && g.ClickAllowed() && !g.Clicked()) g.Click();
    // Once a click was taken, more clicks count only after half of the next fade-in.
    if (g.TopText() == "text of #welldone") {
      pairClicked = true;
      g.Click();
      EXPECT_FALSE(g.Clicked());
    }
    if (g.TopText() == "text of #ROUND 2") g.Stop();
  });
  EXPECT_TRUE(pairClicked);
  EXPECT_EQ(v.game->Score(), 14);
  EXPECT_EQ(v.game->TopText(), "text of #BYEBYE");
  EXPECT_EQ(v.game->BottomText(), "text of #SCORE 14");
  EXPECT_EQ(v.world.page.XFile(), "vegasscore.htx");
  // 14 beats the defaults 10: rank 10, marked, under the player's name.
  EXPECT_EQ(v.world.page.GetVariable("highs10"), "<inv>     14</inv>");
  EXPECT_NE(v.world.page.GetVariable("highn10").find("ANN"), std::string::npos);
  EXPECT_EQ(v.world.page.GetVariable("vegasscore"), "14");
  v.world.base->OpenHighScores("other");  // writes the list back
  THighscores stored(*v.world.scores, "L", "vegas");
  EXPECT_NE(stored.Entries().front().find("ANN"), std::string::npos);
}

TEST(Vegas, WrongClicksCostTwelveAndEndTheGame) {
  VegasWorld v(200);
  int lastEnergy = 100, wrongClicks = 0;
  v.Run([&] {
    TVegas& g = *v.game;
    if (g.Energy() < lastEnergy - 2) {
      ++wrongClicks;
      EXPECT_EQ(g.Energy(), std::max(lastEnergy - 12, 0));
      EXPECT_EQ(g.TopText(), "text of #noway");
      EXPECT_EQ(g.TextColour(), RGBColor(0xCC, 0, 0));
    }
    lastEnergy = g.Energy();
    if (v.PairShown() && !g.TruePair() && g.ClickAllowed() && !g.Clicked()) g.Click();
  });
  EXPECT_GE(wrongClicks, 5);
  EXPECT_EQ(v.game->Score(), 0);
  EXPECT_EQ(v.game->Energy(), 0);
  EXPECT_EQ(v.game->TopText(), "text of #TIMEUP");
}

// A click during the fade-in ends it and the pause: the answer shows at once.
TEST(Vegas, AClickDuringTheFadeInIsAnsweredAtOnce) {
  VegasWorld v;
  std::uint32_t clickedAt = 0, answeredAt = 0;
  v.Run([&] {
    TVegas& g = *v.game;
    if (clickedAt == 0 && v.PairShown()) {
      ASSERT_TRUE(g.ClickAllowed());
      g.Click();
      clickedAt = v.world.clock.now;
    }
    if (answeredAt == 0 && (g.TopText() == "text of #welldone" || g.TopText() == "text of #noway")) {
      answeredAt = v.world.clock.now;
      g.Stop();
    }
  });
  ASSERT_NE(answeredAt, 0u);
  EXPECT_LE(answeredAt - clickedAt, 30u);
}

// Every fade and pause lasts its time times 100 / speed: "ROUND 1" shows for 4000 ms at 100.
TEST(Vegas, SpeedScalesEveryDuration) {
  for (int speed : {50, 100, 200}) {
    SCOPED_TRACE(speed);
    VegasWorld v(speed);
    std::uint32_t start = v.world.clock.now, firstPair = 0;
    v.Run([&] {
      if (firstPair == 0 && v.PairShown()) {
        firstPair = v.world.clock.now;
        v.game->Stop();
      }
    });
    std::uint32_t expected = static_cast<std::uint32_t>(4000 * 100 / speed);
    EXPECT_GE(firstPair - start, expected);
    EXPECT_LE(firstPair - start, expected + 60);
  }
}

TEST(Vegas, SpeedStepsStayBetween50And120) {
  struct Case {
    int speed, step, after;
  };
  const Case cases[] = {{120, 10, 120}, {110, 10, 120}, {50, -10, 50}, {60, -10, 50},
                        {240, 10, 240}, {240, -10, 230}, {85, 10, 95}};
  for (const Case& c : cases) {
    VegasWorld v(c.speed, 3);
    v.world.page.SetXFile(v.world.Program() + "hkiv/vegas.htx");
    v.game->ChangeSpeed(c.step);
    EXPECT_EQ(v.speed, c.after) << c.speed << " " << c.step;
    // The label is drawn again in any case.
    bool text = false;
    for (int x = 403; x < 500; ++x)
      for (int y = 552; y < 569; ++y) text = text || v.world.page.Buffer().Pixel(x, y) == kBlack;
    EXPECT_TRUE(text);
  }
}

TEST(Vegas, LabelsShowScoreAndEnergy) {
  VegasWorld v;
  v.Run([&] {
    if (v.game->Energy() == 97) v.game->Abort();
  });
  // The energy bar: as many pixels as the energy from the left of the DEST box, from 20
  // below its top, green with as much red as energy is missing.
  const Bitmap& buffer = v.world.page.Buffer();
  int energy = v.game->Energy();  // a tick may follow the stop
  EXPECT_EQ(buffer.Pixel(661 + 50, 590), RGBColor((100 - energy) * 255 / 100, energy * 255 / 100, 0));
  EXPECT_EQ(buffer.Pixel(661 + energy, 590), kWhite);
  EXPECT_EQ(buffer.Pixel(661 + 50, 563), kWhite) << "the bar begins 20 pixels below the top";
  for (const std::string& font : v.game->Fonts()) EXPECT_TRUE(IsFontInstalled(font)) << font;
}

TEST(Vegas, ClosingTheWindowEndsTheGameAtOnce) {
  for (std::uint32_t closeAfter : {100u, 1000u, 4200u, 5000u, 6300u}) {
    SCOPED_TRACE(closeAfter);
    VegasWorld v;
    std::uint32_t start = v.world.clock.now, closedAt = 0;
    v.Run([&] {
      if (closedAt == 0 && v.world.clock.now - start >= closeAfter) {
        closedAt = v.world.clock.now;
        v.game->Abort();
      }
    });
    ASSERT_NE(closedAt, 0u);
    EXPECT_LE(v.world.clock.now - closedAt, 25u);
    EXPECT_EQ(v.world.page.XFile(), "vegas.htx");
  }
}

// The answers to a click are the longest texts the game shows: each must fit its area, which
// clips what goes beyond it, in every random font.
TEST(Vegas, LongTextsFitTheirArea) {
  const char* texts[] = {"Not quite. Listen again and try once more.",
                         "Non proprio. Ascolta ancora una volta e riprova.", "OK"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    VegasWorld v(240);
    v.world.host.texts = {{"#noway", text}, {"#welldone", text}};
    const Rect top{50, 30, 750, 245};
    int answers = 0;
    bool answerShown = false;
    v.Run([&] {
      TVegas& g = *v.game;
      const bool answer = g.TopText() == text;
      if (answer && !std::exchange(answerShown, true)) {
        int left = top.right, right = top.left - 1;
        const Bitmap& buffer = v.world.page.Buffer();
        for (int y = top.top; y < top.bottom; ++y)
          for (int x = top.left; x < top.right; ++x)
            if (buffer.Pixel(x, y) != kWhite) {
              left = std::min(left, x);
              right = std::max(right, x);
            }
        ASSERT_LE(left, right) << "the text is drawn";
        EXPECT_GT(left, top.left) << g.Fonts().size();
        EXPECT_LT(right, top.right - 1);
        if (++answers == 6) g.Stop();
      }
      answerShown = answer;
      if (v.PairShown() && g.ClickAllowed() && !g.Clicked()) g.Click();
    });
    EXPECT_GE(answers, 6);
  }
}

// Two pictures are the least: the game still finds a word for every pair.
TEST(Vegas, PlaysWithTwoPictures) {
  VegasWorld v(240, 2);
  v.Run([&] {
    if (v.game->Energy() <= 80) v.game->Stop();  // ten pairs
  });
  EXPECT_LE(v.game->Energy(), 80);
  EXPECT_TRUE(v.world.host.messages.empty());
}

TEST(Vegas, TooFewPicturesAreReported) {
  VegasWorld v(100, 1);
  v.game->Run();
  EXPECT_EQ(v.world.host.messages, std::vector<std::string>{kFewObjectsKey});
  EXPECT_NE(v.world.page.XFile(), "vegas.htx");
}

}  // namespace
}  // namespace kiv
