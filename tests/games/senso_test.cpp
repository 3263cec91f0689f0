/*
 * Runs the sequence game on a simulated clock. StartSenso and SensoClick return only after the
 * board and sequence have been shown, so a plain test sees the state between clicks; to look or
 * act during the showing, a test sets clock.onMessages, which is called while the game waits.
 * Fields are numbered from 1 to 4, each holding an object, its sound and a count of clicks. Random
 * boards and sequences are read back from the base before the tests click.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "games/highscores.h"
#include "games/objectbase.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;

// A world with n objects whose pictures load, the senso page and the effects.
TXObjectbase& SensoWorld(GameWorld& world, int n) {
  // The page and effects are written before the objects are made. The returned base belongs to
  // world, which has to outlive it.
  world.Write("hkiv/senso.htx", DeflateZlib("<box coords=155,60,240,22 special><box coords=405,60,240,22 dest>"));
  for (const char* effect : {"sound/fx17.mp3", "sound/fx26.mp3", "sound.mp3"}) world.Write(effect, "fx");
  TXObjectbase& base = world.MakeMany(n);
  world.WritePictures();
  return base;
}

bool Played(const GameWorld& world, const std::string& endsWith) {
  // Played files are recorded with their full path, so only the end is compared.
  return std::any_of(world.host.played.begin(), world.host.played.end(),
                     [&](const std::string& f) { return f.ends_with(endsWith); });
}

std::array<int, kSensoFields> BoardObjects(const TXObjectbase& base) {
  std::array<int, kSensoFields> objects{};
  // Fields count from 1 but the array from 0, hence f - 1.
  for (int f = 1; f <= kSensoFields; ++f) objects[static_cast<std::size_t>(f - 1)] = base.SensoFieldAt(f).object;
  return objects;
}

// Clicks the whole sequence now shown; the last click shows the next one.
void ClickSequence(TXObjectbase& base) {
  // A copy, because the last click moves the game on to a new sequence while this loop still runs
  // over the old one.
  std::vector<int> sequence = base.SensoSequence();
  for (int field : sequence) base.SensoClick(field);
}

TEST(Senso, NeverThreeEqualFieldsInARow) {
  std::mt19937 random(7);
  std::vector<int> sequence;
  std::map<int, int> seen;
  for (int i = 0; i < 20000; ++i) {
    // Starting afresh at 30 also tests the first two draws, which have no two predecessors to
    // compare with.
    if (sequence.size() == 30) sequence.clear();
    int field = NextSensoField(random, sequence);
    ASSERT_GE(field, 1);
    ASSERT_LE(field, 4);
    std::size_t n = sequence.size();
    // Two equal fields in a row are allowed; the third is not. The size test keeps the indexes
    // from running below zero.
    ASSERT_FALSE(n >= 2 && field == sequence[n - 1] && field == sequence[n - 2]);
    sequence.push_back(field);
    ++seen[field];
  }
  // An even share would be 5000 of the 20000 draws, so 4000 leaves room for chance but catches a
  // neglected field.
  for (int field = 1; field <= 4; ++field) EXPECT_GT(seen[field], 4000) << field;
}

TEST(Senso, EachRightSequenceIsLongerAndAWrongClickStartsAgain) {
  GameWorld world;
  // Eight objects: four for the first board and four others for the board after the mistake.
  TXObjectbase& base = SensoWorld(world, 8);
  base.OpenHighScores("senso");
  base.StartSenso();
  EXPECT_EQ(world.page.XFile(), "senso.htx");
  EXPECT_TRUE(Played(world, "sound/fx17.mp3"));
  EXPECT_EQ(base.SensoLevel(), 1);
  ASSERT_EQ(base.SensoSequence().size(), 1u);
  EXPECT_FALSE(base.SensoBusy());
  std::array<int, kSensoFields> board = BoardObjects(base);
  for (int object : board) EXPECT_GE(object, 0);
  std::sort(board.begin(), board.end());
  // After sorting, equal objects would stand side by side, so finding no equal neighbours proves
  // all four differ.
  EXPECT_EQ(std::adjacent_find(board.begin(), board.end()), board.end()) << "four different objects";

  int expectedScore = 0;
  for (int level = 1; level <= 3; ++level) {
    ASSERT_EQ(base.SensoLevel(), level);
    ASSERT_EQ(base.SensoSequence().size(), static_cast<std::size_t>(level));
    // A field lit in the sequence speaks its word.
    EXPECT_EQ(world.host.played.back(), base.SensoFieldAt(base.SensoSequence().back()).sound);
    // A level has as many clicks as its number, so levels 1, 2 and 3 add 1, 4 and 9: 14 in total.
    expectedScore += level * level;  // each right click is worth the level
    ClickSequence(base);
    EXPECT_EQ(base.SensoScore(), expectedScore);
  }

  // A wrong click: the effect, the board again from level 1 with other objects; the score stays.
  std::array<int, kSensoFields> before = BoardObjects(base);
  // Gives the next field round, 1 to 2 and 4 to 1, which is a valid field but not the expected
  // one.
  int wrong = base.SensoSequence().front() % 4 + 1;
  base.SensoClick(wrong);
  EXPECT_TRUE(Played(world, "sound/fx26.mp3"));
  EXPECT_EQ(base.SensoLevel(), 1);
  EXPECT_EQ(base.SensoSequence().size(), 1u);
  EXPECT_EQ(base.SensoScore(), expectedScore);
  std::array<int, kSensoFields> after = BoardObjects(base);
  for (std::size_t f = 0; f < after.size(); ++f) EXPECT_NE(after[f], before[f]) << "field " << f + 1;

  // The score goes into the list "senso" and is written back with it.
  base.EnterScore(base.SensoScore(), "ANN");
  EXPECT_EQ(world.page.GetVariable("highs10"), "<inv>     14</inv>");  // the default 10 is out
  // Opening another list writes "senso" back, so the separate list object below can read the score
  // from the store.
  base.OpenHighScores("other");
  THighscores stored(*world.scores, "L", "senso");
  // 14 lies between the dropped 10 and the default 20, so it is the lowest entry, at index 0.
  EXPECT_EQ(stored.Entries()[0].substr(0, 10), "     14ANN");
}

// The labels' words are interface texts, so they follow the learner's interface language.
TEST(Senso, LabelsAreInterfaceTexts) {
  GameWorld world;
  TXObjectbase& base = SensoWorld(world, 8);
  base.OpenHighScores("senso");
  base.StartSenso();
  // The host records each text key it is asked for; finding both keys shows that the labels were
  // looked up there.
  const std::vector<std::string>& asked = world.host.asked;
  for (const char* key : {"#LEVEL", "#SCORE"})
    EXPECT_NE(std::find(asked.begin(), asked.end(), key), asked.end()) << key;
}

TEST(Senso, ClicksWhileASequenceIsShownOnlyKnock) {
  GameWorld world;
  TXObjectbase& base = SensoWorld(world, 8);
  bool clicked = false;
  std::size_t sequenceWhenClicked = 0;
  world.clock.onMessages = [&] {
    // The flag limits this to one click, although the hook runs many times. The sequence must be
    // non-empty before front() is used.
    if (!clicked && base.SensoBusy() && !base.SensoSequence().empty()) {
      clicked = true;
      sequenceWhenClicked = base.SensoSequence().size();
      // The right field is clicked on purpose: if the click counted, it would bring a point and
      // move the game on.
      base.SensoClick(base.SensoSequence().front());
    }
  };
  base.StartSenso();
  ASSERT_TRUE(clicked);
  // The distance from the first knock to the end of the list is 2, so after the knock only the one
  // field of the sequence spoke.
  EXPECT_EQ(world.host.played.end() - std::find(world.host.played.begin(), world.host.played.end(),
                                                world.Program() + "sound.mp3"),
            2) << "the knock, then the field's word";
  EXPECT_EQ(base.SensoSequence().size(), sequenceWhenClicked);
  EXPECT_EQ(base.SensoScore(), 0);
}

TEST(Senso, AFieldClickedFiveTimesGetsANewObject) {
  GameWorld world;
  TXObjectbase& base = SensoWorld(world, 9);
  base.StartSenso();
  bool replaced = false;
  // Right clicks raise the level each round, so the limit of 14 ends the loop even if no field is
  // ever replaced.
  while (!replaced && base.SensoLevel() < 14) {
    std::vector<int> sequence = base.SensoSequence();
    // All but the last click come before the snapshot, so the comparison below shows the effect of
    // a single click.
    for (std::size_t i = 0; i + 1 < sequence.size(); ++i) base.SensoClick(sequence[i]);
    int last = sequence.back();
    std::array<int, kSensoFields> objects = BoardObjects(base);
    std::array<int, kSensoFields> hits{};
    for (int f = 1; f <= kSensoFields; ++f) hits[static_cast<std::size_t>(f - 1)] = base.SensoFieldAt(f).hits;
    base.SensoClick(last);
    for (int f = 1; f <= kSensoFields; ++f) {
      const TSensoField& field = base.SensoFieldAt(f);
      std::size_t i = static_cast<std::size_t>(f - 1);
      // With 4 hits before it, this click is the fifth: the field gets another object and its
      // count returns to 0. With 3 before it the count only rises to 4. The other branch also
      // shows that playing the next sequence adds no hits.
      if (f == last && hits[i] + 1 > 4) {
        replaced = true;
        EXPECT_NE(field.object, objects[i]);
        EXPECT_EQ(field.hits, 0);
      } else {
        EXPECT_EQ(field.object, objects[i]) << "field " << f;
        EXPECT_EQ(field.hits, hits[i] + (f == last ? 1 : 0)) << "field " << f;
      }
    }
  }
  EXPECT_TRUE(replaced);
}

// Before the board starts again, the learner reads that the order was wrong and how far they got.
TEST(Senso, AWrongClickSaysSoWithTheLevelReachedBeforeTheRestart) {
  struct Case {
    int rightSequences;  // sequences clicked right before the wrong click
    const char* said;
  };
  // The level reached is one more than the finished sequences, so 2 right ones give level 3.
  for (const Case& c : {Case{0, "Wrong order! Level reached: 1"}, Case{2, "Wrong order! Level reached: 3"}}) {
    SCOPED_TRACE(c.said);
    GameWorld world;
    TXObjectbase& base = SensoWorld(world, 8);
    world.host.texts = {{"#g_senso_wrong", "Wrong order! Level reached:"}};
    base.StartSenso();
    for (int i = 0; i < c.rightSequences; ++i) ClickSequence(base);
    std::string said;
    bool written = false;  // the words are on the board, in dark letters on white
    std::uint32_t saidAt = 0, restartedAt = 0;
    // The notice is gone again when SensoClick returns, so it has to be observed from inside the
    // call.
    world.clock.onMessages = [&] {
      if (said.empty() && !base.SensoNotice().empty()) {
        said = base.SensoNotice();
        saidAt = world.clock.now;
        // The pixels are searched once, when the notice is first seen, so the text must already be
        // in the page buffer by that round of messages. One pixel of the letters' colour is
        // enough.
        const Bitmap& buffer = world.page.Buffer();
        for (int y = 250; y < 290 && !written; ++y)
          for (int x = 155; x < 645 && !written; ++x) written = buffer.Pixel(x, y) == RGBColor(0x1d, 0x35, 0x57);
      }
      // The first round with an empty notice after it was seen marks its end; the zero means not
      // yet noted.
      if (!said.empty() && restartedAt == 0 && base.SensoNotice().empty()) restartedAt = world.clock.now;
    };
    base.SensoClick(base.SensoSequence().front() % 4 + 1);
    EXPECT_EQ(said, c.said);
    EXPECT_TRUE(written);
    EXPECT_GE(restartedAt - saidAt, 2000u) << "long enough to read";
    EXPECT_TRUE(base.SensoNotice().empty());
    EXPECT_EQ(base.SensoLevel(), 1);
  }
}

// The window closing arrives as a message: it sets the stop flag and the game returns at once.
TEST(Senso, ClosingTheWindowEndsTheGameAtOnce) {
  struct Case {
    const char* title;
    int clicksFirst;          // right clicks before the close may come
    std::uint32_t closeAfter; // clock time into the call
  };
  const Case cases[] = {{"while the board appears", 0, 200},
                        {"while the first sequence is shown", 0, 2700},
                        {"during a right click", 1, 100},
                        {"while the next sequence is shown", 1, 2500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    GameWorld world;
    TXObjectbase& base = SensoWorld(world, 8);
    // Starting before the hook is set keeps this first showing out of the measured time; start is
    // then the moment just before the click.
    if (c.clicksFirst) base.StartSenso();
    std::uint32_t start = world.clock.now, closedAt = 0;
    world.clock.onMessages = [&] {
      if (closedAt == 0 && world.clock.now - start >= c.closeAfter) {
        closedAt = world.clock.now;
        // Called from within the running game, as a closing window would do it.
        base.Halt();
      }
    };
    if (c.clicksFirst)
      base.SensoClick(base.SensoSequence().front());
    else
      base.StartSenso();
    // Shows that the game was still running when the chosen moment came. Without it, a call that
    // ended early would prove nothing.
    ASSERT_NE(closedAt, 0u);
    // The return may take at most 25 on the simulated clock, far less than the rest of a showing.
    EXPECT_LE(world.clock.now - closedAt, 25u);
  }
}

TEST(Senso, TooFewObjectsOrPicturesThatDoNotLoad) {
  {
    GameWorld world;
    // Four objects would fill the four fields, yet the game refuses to start with them.
    TXObjectbase& base = SensoWorld(world, 4);
    base.StartSenso();
    EXPECT_EQ(world.host.messages, std::vector<std::string>{kFewObjectsKey});
    EXPECT_TRUE(base.SensoSequence().empty());
    base.SensoClick(2);  // no board: nothing happens
    EXPECT_TRUE(world.host.played.empty());
    EXPECT_EQ(base.SensoLevel(), 1);
  }
  {
    GameWorld world;
    world.Write("hkiv/senso.htx", DeflateZlib("<b></b>"));
    // Enough objects this time, but WritePictures is not called, so the board fails on its
    // pictures and gives the same message.
    TXObjectbase& base = world.MakeMany(8);  // no picture files
    base.StartSenso();
    EXPECT_EQ(world.host.messages, std::vector<std::string>{kFewObjectsKey});
    base.SensoClick(1);  // a board that never came: only the knock
    EXPECT_EQ(base.SensoScore(), 0);
  }
}

}  // namespace
}  // namespace kiv
