// Damaged or thin vocabulary: every game either plays or says what is missing, and none
// of them hangs or crashes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "games/hangman.h"
#include "games/objectbase.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;
using test::TestObject;

// An object's number ties its fields together, so o5 has picture p5.jpg and word5. The prefix
// changes the ID alone.
std::vector<TestObject> Objects(int n, const std::string& prefix = "o") {
  std::vector<TestObject> objects;
  for (int i = 0; i < n; ++i)
    objects.push_back({prefix + std::to_string(i), "p" + std::to_string(i) + ".jpg", "k",
                       "word" + std::to_string(i)});
  return objects;
}

// The message each game gives ("" when it plays): trip, gaps, memory, Hangman.
std::vector<std::string> PlayEveryGame(GameWorld& world, const std::string& centre) {
  std::vector<std::string> said;
  auto play = [&](const std::function<void()>& game) {
    // The list is emptied before each game, so the message kept is that game's own and not one
    // left by the game before.
    world.host.messages.clear();
    game();
    said.push_back(world.host.messages.empty() ? "" : world.host.messages.front());
    EXPECT_LE(world.host.messages.size(), 1u);
  };
  TXObjectbase& base = *world.base;
  play([&] { base.TripAround(centre); });
  play([&] { base.StartGaps(); });
  play([&] { base.DealMemory(); });
  play([&] {
    world.Write("hkiv/free.htx", "$[hangman]\r\n");
    THangman game("Ann", base, world.Program() + "hkiv/free.htx");
    game.SetPage(&world.page);
    // Stopping in the first message round is enough: reaching it shows that Hangman found words
    // and entered its loop.
    world.clock.onMessages = [&] { game.Stop(); };
    game.Run();
    // The hook refers to the local game, so it must be gone before the game is.
    world.clock.onMessages = nullptr;
  });
  return said;
}

TEST(BadInput, EveryGamePlaysOrSaysWhatIsMissing) {
  struct Case {
    const char* title;
    std::function<void(GameWorld&)> make;
    std::vector<std::string> said;  // trip, gaps, memory, Hangman
    const char* centre = "o1";      // of the trip
  };
  const Case cases[] = {
      {"a word file with missing lines",
       [](GameWorld& w) {
         w.Make(Objects(20));
         // Rewriting the file after Make leaves words for four of the 20 objects. That is too few
         // for gaps and memory, while the trip and Hangman still play.
         w.Write("obj/L.txt", "o1=word1\r\no5=word5\r\no7=word7\r\no9=word9\r\n");
         w.Load(false, "L");
       },
       {"", "#fewobjects", "#fewobjects", ""}},
      {"a word file of comments, blanks and lines without words",
       [](GameWorld& w) {
         w.Make(Objects(20));
         w.Write("obj/L.txt", "# words\r\n****\r\n\r\no1=\r\no2\r\n=word2\r\no3 = ;  \r\n");
         w.Load(false, "L");
       },
       {"", "#fewobjects", "#fewobjects", "#hm_nowords"}},
      {"a word file with odd line ends and bytes",
       [](GameWorld& w) {
         w.Make(Objects(20));
         // The zero byte is added as a char because a literal would end at it. The rest brings a
         // lone carriage return, a line of 70000 characters and a last line without an end.
         w.Write("obj/L.txt", std::string("o1=word1\ro2=word2\n") + '\0' + "o3=x\r\n" +
                                  std::string(70000, 'x') + "\no4=word4\no5=word5");
         w.Load(false, "L");
       },
       {"", "#fewobjects", "#fewobjects", ""}},
      {"every ID twice", [](GameWorld& w) {
         std::vector<TestObject> objects = Objects(12);
         // The second round repeats the IDs with another picture: 24 entries, but still 12
         // different objects. The gaps can be played with them, memory cannot.
         for (TestObject o : Objects(12)) {
           o.picture = "other.jpg";
           objects.push_back(o);
         }
         w.Make(objects);
       },
       {"", "", "#fewobjects", ""}},
      {"a class of one member",
       [](GameWorld& w) {
         std::vector<TestObject> objects = Objects(19, "x");
         objects.push_back({"lone", "lone.jpg", "alone", "solo"});
         w.Make(objects);
       },
       {"", "", "", ""},
       "lone"},
      {"no word file", [](GameWorld& w) {
         w.Make(Objects(20));
         // Make has just written this file, so it can be removed only now. Load without a language
         // then builds a new object base on which SetLanguage is not called.
         std::filesystem::remove(w.folder.Path() / "obj/L.txt");
         w.Load();
       },
       {"#novocab", "#novocab", "#novocab", "#novocab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    GameWorld world;
    c.make(world);
    EXPECT_EQ(PlayEveryGame(world, c.centre), c.said);
  }
}

}  // namespace
}  // namespace kiv
