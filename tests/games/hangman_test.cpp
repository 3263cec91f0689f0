/*
 * Plays whole Hangman runs on a hand-moved clock and checks the score, lives, page variables and
 * conditions, and the sounds played. HangmanRun builds the world and the game, and its Play feeds
 * timed steps into the clock's message hook, so guesses arrive while the game's own loop is
 * running. Steps store words and scores in locals of the test, which are checked once Play
 * returns. Since the draw decides which word comes first, the steps read the current solution
 * instead of assuming one. After a word is finished, Continue must be called before the next can
 * be guessed.
 */
#include "games/hangman.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "games/highscores.h"
#include "games/objectbase.h"
#include "games_test_support.h"
#include "view/xpage.h"

namespace kiv {
namespace {

using test::GameWorld;
using test::TestObject;

// A game over a world of two words (the object base never draws the same object twice in a
// row, so they take turns). The script runs inside the game's loop: each step waits until
// the game's clock has passed its time (ms after the start of the run), and the last step
// stops the game.
struct HangmanRun {
  // Declared before the game so that it outlives it: members are destroyed in reverse order, and
  // the game is built on this world's object base.
  GameWorld world;
  std::unique_ptr<THangman> game;
  std::uint32_t start = 0;

  explicit HangmanRun(const std::vector<TestObject>& objects) {
    world.Write("hkiv/free.htx", "<b>$[hangman]</b> $[level] $[score]\r\n");
    world.Make(objects);
    world.base->OpenHighScores("hm");
    // This comes after Make, which creates the object base, and after the score list named "hm"
    // has been opened on it.
    game = std::make_unique<THangman>("Ann", *world.base, world.Program() + "hkiv/free.htx");
    game->SetPage(&world.page);
  }
  // The result must be returned as a temporary, built straight into the caller's variable.
  // GameWorld can be neither copied nor moved, and its message box handler holds the address of
  // the world.
  static HangmanRun TwoWords(const std::string& a, const std::string& b) {
    return HangmanRun({{"o1", "p1.jpg", "k", a}, {"o2", "p2.jpg", "k", b}});
  }

  // Times must not fall from one step to the next, because a step that is not yet due holds back
  // those after it.
  struct Step {
    std::uint32_t at;
    std::function<void(THangman&)> action;
  };
  bool Play(std::vector<Step> steps) {
    start = world.clock.now;
    std::size_t next = 0;
    world.clock.onMessages = [&] {
      // All steps that are due run in the same round. The unsigned difference stays right even if
      // the clock wraps.
      while (next < steps.size() && world.clock.now - start >= steps[next].at) {
        steps[next].action(*game);
        ++next;
      }
      // The stop comes in the same round as the last step. Where the game still needs time to
      // react to a move, the tests therefore add a later step that does nothing.
      if (next == steps.size()) game->Stop();
    };
    bool played = game->Run();
    // The hook refers to the steps and the counter of this call, so it must not stay behind.
    world.clock.onMessages = nullptr;
    return played;
  }
  std::string Var(const char* name) const { return world.page.GetVariable(name); }
};

// Every letter of the current word, or every letter A..Z not in it.
std::string LettersOf(const std::string& word, bool inWord) {
  std::string letters;
  for (char c = 'A'; c <= 'Z'; ++c) {
    // Both cases of the letter are looked for. Bytes outside A to Z are not matched, so an
    // accented letter does not count as its base letter.
    bool found = word.find(c) != std::string::npos || word.find(static_cast<char>(c - 'A' + 'a')) != std::string::npos;
    if (found == inWord) letters += c;
  }
  return letters;
}

// Each letter is guessed once, in alphabetical order: A, G, O, T for "gato". A letter that occurs
// twice in a word still makes one guess.
auto Solve = [](THangman& g) {
  for (char c : LettersOf(g.Solution(), true)) g.Guess(c);
};
// Six wrong letters use up all six lives. For "gato" they are B, C, D, E, F and H.
auto Lose = [](THangman& g) {
  for (char c : LettersOf(g.Solution(), false).substr(0, 6)) g.Guess(c);
};
auto Next = [](THangman& g) { g.Continue(); };

TEST(Hangman, SolvingWithoutAMissIn12Seconds) {
  auto run = HangmanRun::TwoWords("gato", "mesa");
  std::string word, linkWhileSolved;
  int scoreWhenSolved = -1;
  EXPECT_TRUE(run.Play({{500, [&](THangman& g) {
                           word = g.Solution();
                           EXPECT_EQ(run.Var("hangman"), "____");
                           // The level variable shows the six lives at the start; after the word
                           // is solved it holds -2.
                           EXPECT_EQ(run.Var("level"), "6");
                           EXPECT_EQ(run.Var("bild"), "<img src=\"freefall\\s8.bmp\">");
                           EXPECT_EQ(run.Var("photo"), "img\\" + std::string(word == "gato" ? "p1.jpg" : "p2.jpg"));
                         }},
                        {12300, [&](THangman& g) {
                           EXPECT_EQ(run.Var("timer"), "12");
                           Solve(g);
                           scoreWhenSolved = g.Score();
                           // The link is read right after the last letter, before the stop that
                           // follows the final step.
                           linkWhileSolved = run.Var("hangman");
                         }},
                        {12400, [&](THangman& g) { EXPECT_TRUE(g.Finished()); }}}));
  // Four hits at three points each while no miss, and (30 - 12) div 6 for the time.
  EXPECT_EQ(scoreWhenSolved, 4 * 3 + 3);
  EXPECT_EQ(run.Var("level"), "-2");
  EXPECT_EQ(run.Var("bild"), "<img src=\"freefall\\s0.bmp\">");
  const std::string sound = run.world.SoundOf(word);
  EXPECT_EQ(linkWhileSolved, "<a href=\"" + sound + "\"><+good>" + word + "</a>");
  // The whole list is compared, so the solved word must be spoken once and nothing else may be
  // played.
  EXPECT_EQ(run.world.host.played, std::vector<std::string>{sound});
  EXPECT_TRUE(run.world.page.HasCondition("hmcont"));
  EXPECT_FALSE(run.world.page.HasCondition("hmgiveup"));
}

TEST(Hangman, TwoMissesGiveTheOtherPictureAndLessPerHit) {
  auto run = HangmanRun::TwoWords("gato", "mesa");
  int score = -1;
  run.Play({{100, [&](THangman& g) {
              // Neither Z nor Q is in "gato" or "mesa", so both are misses whichever word was
              // drawn.
              g.Guess('Z');
              g.Guess('Q');
              EXPECT_EQ(g.Lives(), 4);
              EXPECT_EQ(run.Var("cc"), "#ff0000");
              EXPECT_EQ(run.Var("comment"), "<img src=\"freefall\\girl0.bmp\">");
              EXPECT_TRUE(run.world.page.HasCondition("hm-"));
              Solve(g);
              score = g.Score();
              EXPECT_EQ(run.Var("cc"), "#009900");
            }},
            {200, Next}});
  EXPECT_EQ(score, 4 * 2 + 5);  // lives 4: two points a hit; (30 - 0) div 6
  EXPECT_EQ(run.Var("bild"), "<img src=\"freefall\\s1.bmp\">");
}

TEST(Hangman, LosingCostsTwentyAboveTwenty) {
  // The score is read twice: before is what the first, solved word brought, after is what is left
  // when the second word is lost.
  struct Case {
    const char* a;
    const char* b;
    std::uint32_t solveAt;
    int before, after;
  };
  // In the last case ten hits at three points and five for the time make 35, and the loss takes
  // 20. In the first, 31 seconds are past the 30 that still earn time points, so five hits give
  // 15.
  const Case cases[] = {
      {"abcde", "fghij", 31000, 15, 15},  // five hits, no time points
      {"abcde", "fghij", 100, 20, 20},    // five hits and five for the time: not above 20
      {"abcdefghij", "klmnopqrst", 100, 35, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a);
    auto run = HangmanRun::TwoWords(c.a, c.b);
    int before = -1;
    std::string lost;
    run.Play({{c.solveAt, Solve},
              {c.solveAt + 100, [&](THangman& g) { before = g.Score(); }},
              {c.solveAt + 200, Next},
              {c.solveAt + 300, [&](THangman& g) {
                 lost = g.Solution();
                 Lose(g);
               }},
              {c.solveAt + 400, [](THangman&) {}}});
    EXPECT_EQ(before, c.before);
    EXPECT_EQ(run.game->Score(), c.after);
    // The lives are still at zero because the run ends before Continue would start another word.
    EXPECT_EQ(run.game->Lives(), 0);
    EXPECT_EQ(run.Var("bild"), "<img src=\"freefall\\s2.bmp\">");
    // The lost word shows whole, its missing letters marked, as a link that speaks it.
    EXPECT_EQ(run.Var("hangman"), "<a href=\"" + run.world.SoundOf(lost) + "\"><+good><+bad>" + lost + "<+good></a>");
    // One sound is for the solved word and one for the lost word.
    EXPECT_EQ(run.world.host.played.size(), 2u);
  }
}

TEST(Hangman, GivingUp) {
  struct Case {
    std::uint32_t solveAt;  // 0: nothing solved before giving up
    const char* words[2];
    bool hitFirst;          // one letter found before giving up
    // The cost of giving up is not fixed, so a range is checked. Where it exceeds the score, the
    // result is 0 and not negative.
    int lowest, highest;
  };
  const Case cases[] = {
      {0, {"gato", "mesa"}, true, 0, 0},                           // 3 becomes 0
      {100, {"abcde", "fghij"}, false, 0, 0},                      // 20 becomes 0
      {100, {"abcdefghij", "klmnopqrst"}, false, 35 - 20, 35 - 10},  // 10 to 20 off
  };
  for (const Case& c : cases) {
    auto run = HangmanRun::TwoWords(c.words[0], c.words[1]);
    std::vector<HangmanRun::Step> steps;
    // Solving a word first gives the score something to lose; Continue then brings up the word to
    // be given up.
    if (c.solveAt) steps.insert(steps.end(), {{c.solveAt, Solve}, {c.solveAt + 100, Next}});
    std::string word;
    steps.push_back({c.solveAt + 300, [&](THangman& g) {
                       word = g.Solution();
                       // The second letter is guessed in upper case: A for "gato", E for "mesa".
                       // It is the one letter not marked as missed in the text expected below.
                       if (c.hitFirst) g.Guess(word[1] - 'a' + 'A');
                       g.GiveUp();
                       EXPECT_TRUE(g.Finished());
                       // If a second call took points again, a score of 35 could end below the
                       // lowest value allowed, 15.
                       g.GiveUp();  // once only
                     }});
    steps.push_back({c.solveAt + 400, [](THangman&) {}});
    run.Play(steps);
    EXPECT_GE(run.game->Score(), c.lowest);
    EXPECT_LE(run.game->Score(), c.highest);
    EXPECT_EQ(run.Var("level"), "0");
    // With "gato" and A found, the marks go around "g" and "to" and leave the "a" between them
    // plain.
    std::string shown = c.hitFirst ? "<+bad>" + word.substr(0, 1) + "<+good>" + word.substr(1, 1) +
                                         "<+bad>" + word.substr(2) + "<+good>"
                                   : "<+bad>" + word + "<+good>";
    EXPECT_EQ(run.Var("hangman"), "<a href=\"" + run.world.SoundOf(word) + "\"><+good>" + shown + "</a>");
    EXPECT_TRUE(run.world.page.HasCondition("hmcont"));
    EXPECT_FALSE(run.world.page.HasCondition("hmgiveup"));
  }
}

TEST(Hangman, LettersByKeyAndByLinkAndTheFeedbackFading) {
  // Both words start with g and have it only there, so the display is the same whichever is drawn.
  auto run = HangmanRun::TwoWords("gato", "gata");
  run.Play({{100, [&](THangman& g) {
              g.Guess('g');    // a letter link's character, lower case
              g.Guess('G');    // guessed before: no miss
              g.Guess('1');
              g.Guess(0xE4);   // ä is no key of its own
              EXPECT_EQ(g.Lives(), 6);
              EXPECT_EQ(g.Display(), "g___");
              // The guessed G leaves a blank in its place, so the other letters keep their
              // positions.
              EXPECT_EQ(g.RemainingLetters(), "ABCDEF HIJKLMNOPQRSTUVWXYZ");
              const std::string chars = run.Var("chars");
              EXPECT_TRUE(chars.starts_with(" <a href=\"\xA7hmA\">A</a>")) << chars;
              EXPECT_NE(chars.find(" * <a href=\"\xA7hmH\">H</a>"), std::string::npos);
              EXPECT_NE(chars.find(">M</a><br> <a"), std::string::npos);
              EXPECT_EQ(run.Var("cc"), "#009900");
            }},
            {1500, [&](THangman&) { EXPECT_EQ(run.Var("cc"), "#009900"); }},
            {1700, [&](THangman&) {
               EXPECT_EQ(run.Var("cc"), "#ffffff");
               EXPECT_EQ(run.Var("comment"), "<img src=\"freefall\\girl1.bmp\">");
               EXPECT_FALSE(run.world.page.HasCondition("hm+"));
             }}});
  // Once the game has ended, keys and links change nothing.
  std::string display = run.game->Display();
  // Play has stopped the game by now, so A, which is in both words and not yet guessed, must not
  // appear.
  run.game->Guess('A');
  run.game->GiveUp();
  EXPECT_EQ(run.game->Display(), display);
  EXPECT_FALSE(run.game->Running());
}

TEST(Hangman, TheScoreGoesIntoTheListOfTheGame) {
  auto run = HangmanRun::TwoWords("abcdefghij", "klmnopqrst");
  std::vector<std::string> words;
  auto solve = [&](THangman& g) {
    words.push_back(g.Solution());
    Solve(g);
  };
  run.Play({{100, solve}, {200, Next}, {300, solve}, {400, [](THangman&) {}}});
  // Each word gives ten hits at three points and five points for the time, which makes 35, twice.
  EXPECT_EQ(run.game->Score(), 70);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_NE(words[0], words[1]);
  THighscores* list = run.world.base->HighScores();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Game(), "hm");
  ASSERT_GE(list->NewEntry(), 5);  // between 60 and 80 of the default list
  ASSERT_LE(list->NewEntry(), 6);
  // Entries count upwards from the lowest score while the page numbers its ranks from the top, so
  // entry 6 is shown as rank 4.
  const std::string rank = std::to_string(10 - list->NewEntry());
  EXPECT_EQ(run.world.page.GetVariable("highs" + rank), "<inv>     70</inv>");
  EXPECT_EQ(run.world.page.GetVariable("highn" + rank), "<inv>Ann</inv>");

  // A new run starts from nothing.
  run.Play({{100, [](THangman& g) { EXPECT_EQ(g.Score(), 0); }}});
}

TEST(Hangman, NoWordToGuessIsToldAndNothingIsPlayed) {
  struct Case {
    const char* title;
    std::vector<TestObject> objects;
    const char* message;
  };
  // Each case leaves fewer than two words that can be played. Two are needed because the same
  // object is never drawn twice in a row.
  const Case cases[] = {
      {"only letters no guess reveals", {{"a", "a.jpg", "k", "\xDF"}, {"b", "b.jpg", "k", "[x] ..."}}, "#hm_nowords"},
      {"one word only", {{"a", "a.jpg", "k", "gato"}, {"b", "b.jpg", "k", "\xDF\xDF"}}, "#hm_nowords"},
      {"no sounds", {{"a", "a.jpg", "k", "gato", false}, {"b", "b.jpg", "k", "mesa", false}}, "#hm_nowords"},
      {"no pictures", {{"a", "", "k", "gato"}, {"b", "", "k", "mesa"}}, "#hm_nowords"},
      {"no objects", {}, "#novocab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    HangmanRun run(c.objects);
    EXPECT_FALSE(run.game->Run());
    EXPECT_EQ(run.world.host.messages, std::vector<std::string>{c.message});
    // No entry was made in the score list, not even one with zero points.
    EXPECT_EQ(run.world.base->HighScores()->NewEntry(), -1);
    // With no message round at all, Run must have returned before entering its loop.
    EXPECT_EQ(run.world.clock.messageRounds, 0);
  }
  // A word of the second kind is never drawn while others fit.
  auto run = HangmanRun({{"a", "a.jpg", "k", "gato"}, {"b", "b.jpg", "k", "\xDF"}, {"c", "c.jpg", "k", "mesa"}});
  std::vector<std::string> words;
  std::vector<HangmanRun::Step> steps;
  // The times run from 100 to 1900 in steps of 200, which makes ten words. Each is lost and then
  // continued 100 ms later, so losing a word does not end the run.
  for (std::uint32_t t = 100; t < 2000; t += 200) {
    steps.push_back({t, [&](THangman& g) {
                       words.push_back(g.Solution());
                       Lose(g);
                     }});
    steps.push_back({t + 100, Next});
  }
  run.Play(steps);
  ASSERT_EQ(words.size(), 10u);
  for (const std::string& w : words) EXPECT_TRUE(w == "gato" || w == "mesa") << w;
}

}  // namespace
}  // namespace kiv
