/*
 * Checks the board of nine pictures, the page markup made from it, the move to a new centre and
 * the gap exercise that reuses the board. A test builds a small set of objects, lets the base fill
 * the board and then reads back the object indexes by slot, where slot 4 is the centre. Filling
 * involves chance, so some tests repeat it and assert only what must hold in every round. When the
 * objects do not suffice, the result is a message at the host and not a board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/objectbase.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;
using test::TestObject;

// A set drops duplicates, so a size of 9 proves that no object stands in two slots. Begin and end
// come from separate calls, which works only if Trip returns a reference to one array.
std::set<int> OnBoard(const TXObjectbase& base) {
  return {base.Trip().begin(), base.Trip().end()};
}

TEST(TripBoard, CentreWithRelatedObjects) {
  GameWorld world;
  // The centre belongs to two classes, separated by a semicolon. Each class has five more members
  // with pictures, so ten related objects compete for the eight outer slots, and the five "tool"
  // objects can only reach the board through the free slot.
  std::vector<TestObject> objects{{"centre", "c.jpg", "fruit; red", "centro"}};
  for (int i = 0; i < 5; ++i) objects.push_back({"f" + std::to_string(i), "f.jpg", "fruit", "fruta"});
  for (int i = 0; i < 5; ++i) objects.push_back({"r" + std::to_string(i), "r.jpg", "red", "rojo"});
  for (int i = 0; i < 5; ++i) objects.push_back({"x" + std::to_string(i), "x.jpg", "tool", "otro"});
  objects.push_back({"nopic", "", "fruit", "nada"});
  TXObjectbase& base = world.Make(objects);

  for (int round = 0; round < 20; ++round) {
    ASSERT_TRUE(base.CentreOn("centre"));
    ASSERT_TRUE(base.FillTripGrid(true));
    const auto& trip = base.Trip();
    EXPECT_EQ(trip[4], base.FindByID("centre"));  // the centre stands in the middle
    EXPECT_EQ(OnBoard(base).size(), 9u);           // nine different objects
    int related = 0;
    for (int s = 0; s < 9; ++s) {
      const std::string& id = base.Object(trip[s]).ID;
      EXPECT_NE(id, "nopic");
      // The first letter of the ID tells the class: f and r are related to the centre, x is not.
      // Slot 4 is left out because it holds the centre itself.
      if (s != 4 && (id[0] == 'f' || id[0] == 'r')) ++related;
    }
    EXPECT_GE(related, 7);  // seven related; the free slot takes any object with a picture
  }
  EXPECT_FALSE(base.CentreOn("unknown"));
}

TEST(TripBoard, AClassWithThreeMembers) {
  GameWorld world;
  // Three members cannot fill nine slots, so six of the ten others must make up the rest. The
  // members differ in case and one has a second class, yet all three must be found.
  std::vector<TestObject> objects{{"a", "a.jpg", "small", "a"}, {"b", "b.jpg", "Small; x", "b"},
                                  {"c", "c.jpg", "small", "c"}};
  for (int i = 0; i < 10; ++i) objects.push_back({"o" + std::to_string(i), "o.jpg", "other", "o"});
  TXObjectbase& base = world.Make(objects);
  base.SelectClass("SMALL");  // classes are matched without regard to case here
  ASSERT_TRUE(base.FillTripGrid(true));
  std::set<int> members{base.FindByID("a"), base.FindByID("b"), base.FindByID("c")};
  std::set<int> board = OnBoard(base);
  EXPECT_EQ(board.size(), 9u);
  // std::includes needs both ranges sorted, which std::set guarantees.
  EXPECT_TRUE(std::includes(board.begin(), board.end(), members.begin(), members.end()));
}

TEST(TripBoard, AClassOfOneMemberAndTooFewPictures) {
  GameWorld world;
  std::vector<TestObject> objects{{"lone", "l.jpg", "alone", "solo"}};
  // One member and eight others make exactly nine, the smallest number that fills a board. The
  // second world below has eight and falls one short.
  for (int i = 0; i < 8; ++i) objects.push_back({"o" + std::to_string(i), "o.jpg", "other", "o"});
  TXObjectbase& base = world.Make(objects);
  base.TripOfClass("alone");
  EXPECT_EQ(OnBoard(base).size(), 9u);
  EXPECT_TRUE(world.host.messages.empty());

  GameWorld small;
  TXObjectbase& few = small.MakeMany(8);
  few.TripAround("o1");
  few.StartGaps();
  // Both calls report on their own, hence the same key twice.
  EXPECT_EQ(small.host.messages, (std::vector<std::string>{"#fewobjects", "#fewobjects"}));
  EXPECT_EQ(few.Trip()[0], -1);  // the old (empty) board stays
}

TEST(TripPage, MarkupAndColourSchemes) {
  GameWorld world;
  TXObjectbase& base = world.Make({{"cat", "cat.jpg", "", "gato"}, {"dog", "", "", "perro; can"}});
  // The cat has a picture and appears as an image. The dog has none, so its slot shows the first
  // of its words, "perro" out of "perro; can".
  base.SetTrip({0, 1, 0, 1, 0, 1, 0, 1, 0});
  for (int i = 0; i < 6; ++i) base.NextTripColours();
  EXPECT_EQ(base.ColourScheme(), 6);
  std::string markup = base.TripMarkup();
  EXPECT_TRUE(markup.starts_with(
      "<body text=#ffffff bgcolor=#aad8ff link=#FFFF00 form><colors bgrf = #ffffff>"
      "<include href=\"trip.htx\">"
      "<box coords=10,10,240,160><a href=\"\xA7snd=0\xB0\xA7obj=0cat@*0\"><img src=\"img\\cat.jpg\" radius=50></a>"
      "<box coords=10,190,240,160><a href=\"\xA7snd=1\xB0\xA7obj=3dog@*1\">perro</a>"));
  // The markup carries a closing NUL as part of the string, so its last character is not the last
  // one of the text.
  EXPECT_EQ(markup.back(), '\0');
  base.NextTripColours();  // "bgr" on scheme 6 gives 0, whose next is scheme 1
  EXPECT_EQ(base.ColourScheme(), 0);
  EXPECT_NE(base.TripMarkup().find("bgcolor=#ffffff link=#FFFF00 form><colors bgrf = #cccc99>"),
            std::string::npos);
}

TEST(TripMove, MovesSavesAndGoesBack) {
  GameWorld world;
  TXObjectbase& base = world.MakeMany(20);
  base.TripAround("o3");
  // This must be a copy: the move below changes the board, and the old one is needed for
  // comparison after going back.
  auto before = base.Trip();
  EXPECT_EQ(base.Object(before[4]).ID, "o3");
  int slot = 0;
  std::string next = base.Object(before[slot]).ID;
  base.TripMove(slot, next);
  EXPECT_EQ(base.Object(base.Trip()[4]).ID, next);
  EXPECT_EQ(world.page.GetVariable("_cards"), "");
  // The sum is 160 + 300 + 160 + 80 = 700 ms, a lower bound on the time slept during the move.
  EXPECT_GE(world.clock.slept, 8 * 20 + 300 + 8 * 20 + 8 * 10);  // the animation's frames
  base.RestoreTrip();  // Backspace
  EXPECT_EQ(base.Trip(), before);

  // An unknown object keeps the board and the page as they were.
  base.TripMove(2, "nothing");
  EXPECT_EQ(base.Trip(), before);
}

TEST(Gaps, SixWordsUnderTheirPictures) {
  GameWorld world;
  std::vector<TestObject> objects;
  for (int i = 0; i < 12; ++i)
    objects.push_back({"o" + std::to_string(i), "p" + std::to_string(i) + ".jpg", "k", "w" + std::to_string(i)});
  objects.push_back({"_a", "a.jpg", "k", "a"});  // a letter never becomes the centre
  TXObjectbase& base = world.Make(objects);
  for (int round = 0; round < 10; ++round) {
    base.StartGaps();
    EXPECT_FALSE(base.IsLetterObject(base.Trip()[4]));
    EXPECT_EQ(OnBoard(base).size(), 9u);
  }
  std::string markup = base.GapsMarkup();
  // The expected text is built from whatever objects landed on the board, since chance picks them.
  // It ends in the middle of the second picture's box, at 230, which is 220 below the first.
  const TXObject& first = base.Object(base.Trip()[0]);
  const TXObject& fourth = base.Object(base.Trip()[3]);
  std::string expected = "<include href=\"gaps.htx\"><box coords=10,10,242,162 color=frame align=m yo=1>"
                         "<a href=\"\xA7[gap=" + first.Words[0] + "]\"><img src=\"img\\" + first.Picture +
                         "\"></a><box coords=10,170,30,29 yo=5 color=#eeeeee bcolor=frame bwidth=1>"
                         "<img src=\"..\\sym\\s.bmp\" mode=4><box coords=39,170,212,29 yo=8 bcolor=frame "
                         "color=#eeeeee bwidth=1><a drag>" + first.Words[0] + "</a>"
                         "<box coords=10,230,242,162";
  EXPECT_TRUE(markup.starts_with(expected)) << markup.substr(0, 400);
  EXPECT_NE(markup.find("<a drag>" + fourth.Words[0] + "</a>"), std::string::npos);
  // The character \xA7 opens the link of a gap and occurs once per word, so counting it counts the
  // words.
  EXPECT_EQ(std::count(markup.begin(), markup.end(), '\xA7'), 6);  // six words, not nine
  EXPECT_EQ(world.page.GetVariable("kPositiv"), "text of #kPositiv");
  EXPECT_EQ(world.page.GetVariable("kNegativ"), "text of #kNegativ");
}

TEST(Gaps, OnlyLetterObjectsSaySo) {
  GameWorld world;
  std::vector<TestObject> objects;
  // The letters a to k give eleven objects with pictures, more than a board needs. The message
  // therefore comes from having no object that may be the centre, not from a shortage.
  for (char c = 'a'; c <= 'k'; ++c) objects.push_back({std::string("_") + c, "p.jpg", "k", std::string(1, c)});
  TXObjectbase& base = world.Make(objects);
  base.StartGaps();
  EXPECT_EQ(world.host.messages, std::vector<std::string>{"#fewobjects"});
}

}  // namespace
}  // namespace kiv
