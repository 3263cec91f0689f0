// Every game move that tells something about a word reaches the learner's memory as the
// right outcome, on a clock the test moves.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "games/hangman.h"
#include "games/objectbase.h"
#include "games/vegas.h"
#include "games_test_support.h"
#include "learn/learner_file_name.h"
#include "learn/sql.h"
#include "tasks/drag_tags.h"
#include "tasks/drag_tasks.h"
#include "platform/form.h"

namespace kiv {
namespace {

using test::GameWorld;
using Log = std::vector<std::pair<std::string, TOutcome>>;

// The review log as (object ID, outcome), read from the memory's file.
Log ReviewLog(GameWorld& world) {
  Log log;
  std::unique_ptr<TSql> db;
  // A file that cannot be opened gives an empty log. That still fails the tests, since each
  // comparison with this log expects at least one entry.
  if (TSql::Open(world.Program() + "learners/" + LearnerFileName("Ann"), false, 1000, db) != kSqlOk) return log;
  // The join turns the item numbers of the reviews into object IDs. The order matters because the
  // tests compare whole logs, entry by entry.
  TSqlStatement q(*db, "SELECT item.key, review.outcome FROM review JOIN item ON item.id = review.item ORDER BY review.id");
  while (q.Step() == kSqlRow) log.push_back({q.Text(0), static_cast<TOutcome>(q.Int(1))});
  return log;
}

// The number of misses decides the outcome of a solved word. Six misses lose it without giving up,
// so that case has solve false and the script makes no further move.
struct HangmanCase {
  const char* title;
  int misses;       // wrong letters before solving (or before giving up)
  bool solve;       // else: give up after the misses
  TOutcome outcome;
};

TEST(Evidence, HangmanTellsHowTheWordWasFound) {
  const HangmanCase cases[] = {
      {"solved without a miss", 0, true, TOutcome::HangmanSolvedNoMiss},
      {"solved with two misses", 2, true, TOutcome::HangmanSolvedFewMisses},
      {"solved with five misses", 5, true, TOutcome::HangmanSolvedManyMisses},
      {"six misses lose the word", 6, false, TOutcome::HangmanLost},
      {"given up", 1, false, TOutcome::HangmanLost},
  };
  for (const HangmanCase& c : cases) {
    SCOPED_TRACE(c.title);
    GameWorld world;
    world.Write("hkiv/free.htx", "<b>$[hangman]</b>\r\n");
    world.Make({{"o1", "p1.jpg", "animal", "gato"}, {"o2", "p2.jpg", "house", "mesa"}});
    world.Remember();
    world.base->OpenHighScores("hm");
    THangman game("Ann", *world.base, world.Program() + "hkiv/free.htx");
    game.SetPage(&world.page);
    std::string word;
    world.clock.onMessages = [&] {
      // The hook runs in every message round. It waits until a word has been drawn, and once word
      // is set it does nothing more, so the script plays exactly one word.
      if (game.Solution().empty() || !word.empty()) return;
      word = game.Solution();
      int misses = 0;
      // Wrong letters are taken from Z downwards, skipping those in the word. Two misses are Z and
      // Y for either word, and six go down to U.
      for (char letter = 'Z'; letter >= 'A' && misses < c.misses; --letter)
        if (word.find(static_cast<char>(letter - 'A' + 'a')) == std::string::npos) {
          game.Guess(letter);
          ++misses;
        }
      if (c.solve)
        for (char letter : word) game.Guess(letter);
      else if (c.misses < kHangmanLives)
        game.GiveUp();
      game.Stop();
    };
    game.Run();
    world.clock.onMessages = nullptr;
    // Either object may be drawn first, so the expected ID follows from the word that was played.
    const std::string id = word == "gato" ? "o1" : "o2";
    // Comparing the whole log also proves that a word leaves one entry, however many letters were
    // guessed.
    EXPECT_EQ(ReviewLog(world), (Log{{id, c.outcome}}));
  }
}

TEST(Evidence, VegasClicksJudgeThePairShown) {
  GameWorld world;
  world.Write("hkiv/vegas.htx", DeflateZlib("<box coords=110,551,140,20 special><box coords=660,544,120,48 dest>"));
  world.Write("hkiv/vegasscore.htx", DeflateZlib("<b></b>"));
  world.MakeMany(25);
  world.WritePictures();
  world.Remember();
  int speed = 100;
  TVegas game(*world.base, speed, "ANN");
  game.SetPage(&world.page);
  Log expected;
  std::string lastWord;
  world.clock.onMessages = [&] {
    const bool shown = game.TopText().empty() && !game.BottomText().empty();
    // A pair stays up for more than one message round. Remembering its word keeps the script to
    // one click per pair; a pair that repeats the last word is passed over.
    if (shown && game.ClickAllowed() && !game.Clicked() && game.BottomText() != lastWord) {
      lastWord = game.BottomText();
      const std::string id = "o" + lastWord.substr(4);  // "wordN" is the word of "oN"
      // The script clicks on true and false pairs alike, so the expected outcome depends on the
      // pair alone. It is noted before the click, while the pair is still the one being judged.
      expected.push_back({id, game.TruePair() ? TOutcome::VegasJudgedRight : TOutcome::VegasJudgedWrong});
      game.Click();
    }
    // Eight clicks are enough, but the game is stopped only in a round where Clicked() is false,
    // so that no click is still pending.
    if (expected.size() >= 8 && !game.Clicked()) game.Stop();
  };
  game.Run();
  world.clock.onMessages = nullptr;
  ASSERT_GE(expected.size(), 8u);
  EXPECT_EQ(ReviewLog(world), expected);
}

TEST(Evidence, MemoryPairFoundAndTripWordHeard) {
  GameWorld world;
  TXObjectbase& base = world.MakeMany(25);
  world.Remember();
  base.DealMemory();
  // The deal is random, so the test takes whatever object lies in the first cell and searches the
  // board for its partner.
  int object = base.Cell(0, 0).object;
  std::vector<std::pair<int, int>> places;
  for (int x = 0; x < kMemoryColumns; ++x)
    for (int y = 0; y < kMemoryRows; ++y)
      if (base.Cell(x, y).object == object) places.push_back({x, y});
  // The two turns below index both places, so a wrong count has to end the test here.
  ASSERT_EQ(places.size(), 2u);
  base.TurnCard(places[0].first, places[0].second);
  base.TurnCard(places[1].first, places[1].second);
  base.HearWord(3);
  // Turning two cards gives a single entry for the pair, and it comes before the heard word
  // because the log keeps the order of the moves.
  EXPECT_EQ(ReviewLog(world), (Log{{base.Object(object).ID, TOutcome::MemoryPairFound},
                                   {base.Object(3).ID, TOutcome::TripWordHeard}}));
  TItemState heard = world.StateOf(base.Object(3).ID);
  EXPECT_EQ(heard.heard, 1);
  EXPECT_FALSE(heard.fsrs.has_value());  // hearing a word does not schedule it
  // Finding a pair does not schedule the word either; it only counts as seen once.
  EXPECT_FALSE(world.StateOf(base.Object(object).ID).fsrs.has_value());
  EXPECT_EQ(world.StateOf(base.Object(object).ID).seen, 1);
}

TEST(Evidence, GapDropsOnTheirOwnPictureOrAnother) {
  RegisterDragTags();
  GameWorld world;
  Form form{800, 600, true};
  TXPage page{&form};
  // This replaces the bare page that GameWorld wrote, which has no place for the word blocks. It
  // must be there before StartGaps.
  world.Write("hkiv/gaps.htx", "<klotz coords=70,440,660 nr=3 width=200>\r\n");
  page.SetBounds(0, 0, 800, 600);
  page.SetProgramFolder(world.Program());
  world.MakeMany(12);
  world.Remember();
  TXObjectbase& base = *world.base;
  // As the main window wires it: right drops through OnDrag, wrong ones through OnDragMiss.
  page.OnDrag = [&](const std::string& text) { base.GapDrop(text, true); };
  page.OnDragMiss = [&](const std::string& text, const std::string&) { base.GapDrop(text, false); };
  // MakeMany has tied the object base to the world's own page. The game has to move to the page on
  // the form, as the pointer events are injected there.
  base.SetPage(&page);
  base.StartGaps();
  tDragAufgabenListe& drag = *FindPart<tDragAufgabenListe>(page);
  auto word = [&](int slot) { return base.Object(base.Trip()[slot]).CurrentWord(); };
  auto dragTo = [&](const std::string& w, const std::string& holeWord) {
    // Block and gap are looked up by their text, so a word can be dragged to the gap of another
    // word.
    Rect home{}, gap{};
    for (int i = 0; i < drag.BlockCount(); ++i)
      if (drag.Block(i).text == w) home = drag.Block(i).home;
    for (int i = 0; i < drag.HoleCount(); ++i)
      if (drag.Hole(i).text == holeWord) gap = drag.Hole(i).rect;
    form.InjectMouseMove(home.left + 5, home.top + 5);
    form.InjectMouseDown(MouseButton::Left, home.left + 5, home.top + 5);
    // The pointer moves twice with the left button held before letting go, so the drop ends a real
    // drag and not a press and release on the spot.
    form.InjectMouseMove(gap.left + 20, gap.top + 5, ssLeft);
    form.InjectMouseMove(gap.left + 5, gap.top + 5, ssLeft);
    form.InjectMouseUp(MouseButton::Left, gap.left + 5, gap.top + 5);
  };
  const std::string a = word(0), b = word(1);
  const std::string idA = base.Object(base.Trip()[0]).ID;
  // The same word goes first to the wrong gap and then to its own, so the log must show both
  // drops, in that order, under one ID.
  dragTo(a, b);
  dragTo(a, a);
  // This text is the word of no object in the game. Although it is reported as a right drop, it
  // must leave no entry.
  base.GapDrop("a word of another page", true);
  EXPECT_EQ(ReviewLog(world), (Log{{idA, TOutcome::GapDropWrong}, {idA, TOutcome::GapDropRight}}));
}

TEST(Evidence, WithoutAMemoryTheGamesPlayOn) {
  // Remember is not called here, so no memory is open while cards are dealt and a word is heard.
  GameWorld world;
  TXObjectbase& base = world.MakeMany(25);
  base.DealMemory();
  base.HearWord(1);
  EXPECT_EQ(world.answers.Memory(), nullptr);
}

}  // namespace
}  // namespace kiv
