/*
 * Feeds object files and word files to the object base and checks the objects that come out. The
 * object file is a zlib stream of KEY=value entries; the loader sorts the objects by ID, and
 * SetLanguage then attaches up to three words to each by exact ID. Damaged input has to leave a
 * usable base with fewer or no objects, and the games then report that instead of starting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <set>

#include "games/object_file.h"
#include "games/objectbase.h"
#include "games_test_support.h"

namespace kiv {
namespace {

using test::GameWorld;
using test::ObjectEntries;

// What one loaded object should hold. A case lists these in the sorted order of the base, not in
// file order.
struct Expected {
  std::string id;
  std::string picture;
  std::string symbol;
  std::vector<std::string> classes;
};

TEST(ObjectFile, ReadsEntries) {
  struct Case {
    const char* title;
    std::vector<std::string> entries;
    bool nosex;
    std::vector<Expected> objects;
  };
  // Pictures and symbols stay in force until a later entry replaces them, but classes belong to
  // one object. In the first case cat has no IM or IC of its own and takes those of dog, yet not
  // the class "pet". In the last case the second "a" is dropped with its class j, while its
  // picture 2.jpg still carries over to c.
  const Case cases[] = {
      {"pictures and symbols carry over to the next object",
       {"ID=dog", "IM=dog.jpg", "IC=dog.bmp", "CL=animal; pet", "ID=cat", "CL=animal"}, false,
       {{"cat", "dog.jpg", "dog.bmp", {"animal"}}, {"dog", "dog.jpg", "dog.bmp", {"animal", "pet"}}}},
      {"an empty value clears the picture", {"ID=a", "IM=a.jpg", "ID=b", "IM=", "IC= "}, false,
       {{"a", "a.jpg", "", {}}, {"b", "", "", {}}}},
      {"an empty ID hands its entries to the next ID",
       {"ID=a", "ID=", "IM=x.jpg", "CL=k", "ID=b"}, false,
       {{"a", "", "", {}}, {"b", "x.jpg", "", {"k"}}}},
      {"entries before the first ID belong to the first object", {"IM=p.jpg", "CL=c", "ID=first"}, false,
       {{"first", "p.jpg", "", {"c"}}}},
      {"\"; \" splits classes, a bare \";\" does not", {"ID=a", "CL=one; two;three"}, false,
       {{"a", "", "", {"one", "two;three"}}}},
      {"the mark is removed without nosex", {"ID=\xA7x", "CL=c", "ID=y"}, false,
       {{"x", "", "", {"c"}}, {"y", "", "", {}}}},
      {"nosex drops marked objects and their classes", {"ID=\xA7x", "CL=c", "ID=y"}, true,
       {{"y", "", "", {}}}},
      {"unknown keys and lines without separator are ignored", {"ID=a", "XX=1", "junk", " ID = b "}, false,
       {{"a", "", "", {}}, {"b", "", "", {}}}},
      {"sorted without regard to case", {"ID=b", "ID=A", "ID=c"}, false,
       {{"A", "", "", {}}, {"b", "", "", {}}, {"c", "", "", {}}}},
      {"an ID already taken: the first object counts",
       {"ID=a", "IM=1.jpg", "CL=k", "ID=b", "ID=a", "IM=2.jpg", "CL=j", "ID=c"}, false,
       {{"a", "1.jpg", "", {"k"}}, {"b", "1.jpg", "", {}}, {"c", "2.jpg", "", {}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    // A new world for each case keeps one case's files and objects out of the next.
    GameWorld world;
    world.Write("kiv.626", DeflateZlib(ObjectEntries(c.entries)));
    TXObjectbase& base = world.Load(c.nosex);
    // A fatal check, because the loop below indexes the expected objects by the base's count.
    ASSERT_EQ(base.Count(), static_cast<int>(c.objects.size()));
    for (int i = 0; i < base.Count(); ++i) {
      const TXObject& o = base.Object(i);
      const Expected& e = c.objects[static_cast<std::size_t>(i)];
      EXPECT_EQ(o.ID, e.id);
      EXPECT_EQ(o.Picture, e.picture);
      EXPECT_EQ(o.Symbol, e.symbol);
      EXPECT_EQ(o.Classes, e.classes);
      // Word variants count from 1, and a loaded object starts at the first even when it has no
      // words.
      EXPECT_EQ(o.Variant, 1);
    }
  }
}

TEST(ObjectFile, BrokenOrMissingFilesGiveWhatCouldBeRead) {
  std::string good = DeflateZlib(ObjectEntries({"ID=a", "ID=b", "ID=c"}));
  // The fixed seed makes the noise the same on every run.
  std::mt19937 rng(1);
  std::string noise(5000, '\0');
  for (char& ch : noise) ch = static_cast<char>(rng());
  struct Case {
    const char* title;
    std::optional<std::string> file;
    int minObjects;
    int maxObjects;
  };
  // Cutting six bytes removes the four-byte checksum that ends a zlib stream and two bytes of the
  // data before it. How many of the three objects survive is left open, hence the range.
  const Case cases[] = {
      {"missing file", std::nullopt, 0, 0},
      {"empty file", std::string(), 0, 0},
      {"not compressed", ObjectEntries({"ID=a"}), 0, 0},
      {"random bytes", noise, 0, 0},
      {"cut short", good.substr(0, good.size() - 6), 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    GameWorld world;
    // A missing file and an empty one are different cases: nullopt writes nothing, an empty string
    // writes a file of length 0.
    if (c.file) world.Write("kiv.626", *c.file);
    TXObjectbase& base = world.Load();
    EXPECT_GE(base.Count(), c.minObjects);
    EXPECT_LE(base.Count(), c.maxObjects);
    EXPECT_EQ(base.Language(), "");
    if (base.Count() == 0) {
      // The games say why they cannot start instead of failing.
      base.StartGaps();
      base.TripAround("random");
      base.DealMemory();
      EXPECT_EQ(world.host.messages,
                (std::vector<std::string>{"#novocab", "#novocab", "#novocab"}));
      // Picked after the messages were compared, so whatever this call may report does not disturb
      // that list.
      EXPECT_EQ(base.PickRandomObject(), -1);
    }
  }
}

TEST(ObjectFile, SetLanguageReadsTheWordFile) {
  GameWorld world;
  world.Write("kiv.626", DeflateZlib(ObjectEntries({"ID=a", "ID=b", "ID=c", "ID=d", "ID=A", "ID=e"})));
  world.Write("obj/Spanish.txt",
              "# comment\r\n"
              "**** heading\r\n"
              "a = uno\r\n"
              "b=dos; zwei\r\n"
              "c=tres; drei; three; trois\r\n"
              "e\r\n"          // a line without "=" names no words
              "\r\n\r\n"
              "a=later wins\r\n");
  std::filesystem::create_directories(world.folder.Path() / "obj/Spanish");
  world.Write("obj/French.txt", "a=un\n");  // no language folder: no sounds
  // Loaded without a language, so the words come only from the SetLanguage calls below.
  TXObjectbase& base = world.Load();

  base.SetLanguage("Klingon");  // no word file: nothing changes
  EXPECT_EQ(base.Language(), "");

  base.SetLanguage("Spanish");
  EXPECT_EQ(base.Language(), "Spanish");
  EXPECT_EQ(base.SoundFolder(), world.Program() + "obj/Spanish/voc/");
  struct Words {
    const char* id;
    std::array<std::string, 3> words;
  };
  // The second line for "a" replaces the first. "c" has four words for three places, so the third
  // keeps the rest unsplit. "d" has no line in the file at all.
  const Words expected[] = {
      {"a", {"later wins", "", ""}},
      {"A", {"", "", ""}},  // IDs compare exactly
      {"b", {"dos", "zwei", ""}},
      {"c", {"tres", "drei", "three; trois"}},
      {"d", {"", "", ""}},
      {"e", {"", "", ""}},
  };
  for (const Words& w : expected) {
    int i = base.FindByID(w.id);
    // FindByID gives -1 for an unknown ID, which must not reach Object().
    ASSERT_GE(i, 0) << w.id;
    EXPECT_EQ(base.Object(i).Words, w.words) << w.id;
  }
  EXPECT_EQ(base.FindByID("f"), -1);

  base.SetLanguage("../Spanish");  // names never leave the language folder
  EXPECT_EQ(base.Language(), "Spanish");
  base.SetLanguage("Klingon");  // the old words and sound folder stay
  EXPECT_EQ(base.Object(base.FindByID("b")).Words[1], "zwei");
  EXPECT_EQ(base.SoundFolder(), world.Program() + "obj/Spanish/voc/");

  base.SetLanguage("French");
  EXPECT_EQ(base.Language(), "French");
  EXPECT_EQ(base.SoundFolder(), "");
  EXPECT_EQ(base.Object(base.FindByID("a")).Words[0], "un");
  // A successful change replaces the whole set of words: b has no French line, so its Spanish
  // words are gone. A failed change, as with Klingon above, keeps them.
  EXPECT_EQ(base.Object(base.FindByID("b")).Words[0], "");
}

TEST(ObjectFile, AHundredThousandObjects) {
  std::string data;
  std::string words;
  for (int i = 0; i < 100000; ++i) {
    // IDs are written in falling order, so the loader has to turn the whole list round. id0 comes
    // last, at i = 99999, which is why its word is w99999.
    std::string id = "id" + std::to_string(99999 - i);
    // Adding '\0' as a character puts a real zero byte into the string; it ends each entry.
    data += "ID=" + id + '\0' + "IM=p.jpg" + '\0' + "CL=c" + std::to_string(i % 50) + '\0';
    words += id + "=w" + std::to_string(i) + "\n";
  }
  GameWorld world;
  world.Write("kiv.626", DeflateZlib(data));
  world.Write("obj/L.txt", words);
  TXObjectbase& base = world.Load(false, "L");
  ASSERT_EQ(base.Count(), 100000);
  EXPECT_EQ(base.Object(0).ID, "id0");
  EXPECT_EQ(base.Object(0).Words[0], "w99999");
  EXPECT_EQ(base.Language(), "L");
  // The boards are drawn from all of them as from a few.
  base.TripAround("random");
  base.StartGaps();
  EXPECT_TRUE(world.host.messages.empty());
  // The set removes repeats, so a size of 9 means the trip visits nine different objects.
  EXPECT_EQ(std::set<int>(base.Trip().begin(), base.Trip().end()).size(), 9u);
}

// Only a semicolon followed by a space separates words, and splitting stops after the second one.
TEST(ObjectFile, SplitWords) {
  const std::pair<const char*, std::array<std::string, 3>> cases[] = {
      {"", {"", "", ""}},
      {"one", {"one", "", ""}},
      {"one; two", {"one", "two", ""}},
      {"a; b; c; d", {"a", "b", "c; d"}},
      {"a;b", {"a;b", "", ""}},
  };
  for (const auto& [text, words] : cases) EXPECT_EQ(SplitWords(text), words) << text;
}

}  // namespace
}  // namespace kiv
