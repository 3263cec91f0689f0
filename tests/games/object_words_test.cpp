/*
 * Covers the link from an object to its words, its sound file and the random choice of the next
 * object. An object's Variant, counted from 1, selects the word in use; the sound file is looked
 * up from that word, so changing the variant changes what is played. The draws are random, and the
 * tests therefore repeat them and check the set of results.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "games/objectbase.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;
using test::TestObject;

TEST(ObjectWords, ChooseWordPicksAmongTheWordsThereAre) {
  GameWorld world;
  TXObjectbase& base = world.Make({{"one", "1.jpg", "", "uno"},
                                   {"two", "2.jpg", "", "dos; deux"},
                                   {"three", "3.jpg", "", "tres; trois; three"},
                                   {"none", "4.jpg", "", ""}});
  // The variants each object may end up with. An object without words stays at 1.
  const std::pair<const char*, std::set<int>> cases[] = {
      {"one", {1}}, {"two", {1, 2}}, {"three", {1, 2, 3}}, {"none", {1}}};
  for (const auto& [id, variants] : cases) {
    int index = base.FindByID(id);
    std::set<int> seen;
    // With three words drawn evenly, 200 rounds make it practically impossible to miss one.
    for (int i = 0; i < 200; ++i) {
      base.ChooseWord(index);
      seen.insert(base.Object(index).Variant);
    }
    EXPECT_EQ(seen, variants) << id;
  }
  base.ChooseWord(-1);  // out of range: nothing happens
  base.ChooseWord(base.Count());
}

TEST(ObjectWords, SoundsAndLetters) {
  GameWorld world;
  // The false for "mute" leaves it without a sound file. The last three differ in ID and word
  // length to separate the two conditions for a letter.
  TXObjectbase& base = world.Make({{"cat", "c.jpg", "", "gato (animal); minino"},
                                   {"mute", "m.jpg", "", "silencio", false},
                                   {"_a", "a.jpg", "", "a"},
                                   {"_b", "b.jpg", "", "bee"},
                                   {"xa", "x.jpg", "", "x"}});
  int cat = base.FindByID("cat");
  // The file is found by the whole first word, bracketed part included.
  EXPECT_EQ(base.SoundFileOf(cat), world.SoundOf("gato (animal)"));
  base.Object(cat).Variant = 2;
  EXPECT_EQ(base.SoundFileOf(cat), world.SoundOf("minino"));
  EXPECT_EQ(base.SoundFileOf(base.FindByID("mute")), "");
  EXPECT_EQ(base.SoundFileOf(-1), "");  // no current object yet
  EXPECT_EQ(base.SoundFileOf(99), "");

  base.PlayWord(cat);
  base.PlayWord(base.FindByID("mute"));  // no sound: nothing is played
  EXPECT_EQ(world.host.played, std::vector<std::string>{world.SoundOf("minino")});

  // A letter needs both an ID that starts with an underscore and a word of one character: "_b"
  // fails on its word "bee", "xa" on its ID.
  const std::pair<const char*, bool> letters[] = {{"_a", true}, {"_b", false}, {"xa", false}, {"cat", false}};
  for (const auto& [id, letter] : letters) EXPECT_EQ(base.IsLetterObject(base.FindByID(id)), letter) << id;
  EXPECT_FALSE(base.IsLetterObject(-1));
}

TEST(ObjectWords, PickRandomObjectNeedsPictureSoundAndChange) {
  GameWorld world;
  TXObjectbase& base = world.Make({{"a", "a.jpg", "", "uno"},
                                   {"b", "b.jpg", "", "dos"},
                                   {"nopic", "", "", "tres"},
                                   {"mute", "m.jpg", "", "cuatro", false},
                                   {"half", "h.jpg", "", "con; sin"}});
  // Only the second word of "half" has a sound.
  std::filesystem::remove(world.SoundOf("sin"));
  std::map<std::string, int> picked;
  // No valid index is -1, so the first pick passes the comparison with the previous one.
  int previous = -1;
  for (int i = 0; i < 300; ++i) {
    int index = base.PickRandomObject();
    ASSERT_GE(index, 0);
    EXPECT_NE(index, previous);
    EXPECT_EQ(base.CurrentObject(), index);
    // For "half" this holds only while its variant selects "con", because the file for "sin" was
    // removed. The pick must therefore settle the word as well as the object.
    EXPECT_FALSE(base.SoundFileOf(index).empty());
    previous = index;
    ++picked[base.Object(index).ID];
  }
  // The size is checked before picked["half"] below, since that operator would insert a missing
  // key and hide an object that was not drawn.
  EXPECT_EQ(picked.size(), 3u);
  EXPECT_EQ(picked.count("nopic") + picked.count("mute"), 0u);
  EXPECT_GT(picked["half"], 0);
  EXPECT_GT(world.clock.messageRounds, 0);  // the window stays alive while drawing
}

TEST(ObjectWords, PickRandomObjectWithTooFewObjectsSaysSo) {
  GameWorld world;
  // "a" alone could be picked, but one playable object leaves nothing to change to, so the call
  // gives up with a message.
  TXObjectbase& base = world.Make({{"a", "a.jpg", "", "uno"}, {"b", "b.jpg", "", "dos", false}});
  EXPECT_EQ(base.PickRandomObject(), -1);
  EXPECT_EQ(world.host.messages, std::vector<std::string>{"#fewobjects"});
}

}  // namespace
}  // namespace kiv
