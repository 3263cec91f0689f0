/*
 * Checks how the object base is built from kiv.626 and how a language's word file is laid over it.
 * The constructor reads the compressed object file, so the file and the settings that affect
 * reading must be in place before it runs. SetLanguage then fills in the words and the sound
 * folder and records the language in the settings. Tables of cases cover the entry rules and
 * damaged files, with a fresh temporary program for each case.
 */
#include <gtest/gtest.h>

#include <random>

#include "app/app.h"
#include "app/app_test_support.h"
#include "games/objectbase.h"

namespace kiv {
namespace {

using testing::TempProgram;

// Ends each entry with a null character, so {"ID=a"} gives 5 bytes. The single quotes matter:
// adding "\0" as a string literal would append nothing.
std::string Entries(const std::vector<std::string>& entries) {
  std::string data;
  for (const std::string& e : entries) data += e + '\0';
  return data;
}

// What one object should look like. Objects are compared by index, so a case lists them in sorted
// order, not in file order.
struct Expected {
  std::string id;
  std::string picture;
  std::string symbol;
  std::vector<std::string> classes;
};

TEST(Objectbase, ReadsTheObjectFile) {
  struct Case {
    const char* title;
    std::vector<std::string> entries;
    bool nosex;
    std::vector<Expected> objects;
  };
  // Picture and symbol stay in force until another entry changes them, while classes start afresh
  // with each object: "cat" keeps dog.jpg but not "pet". In the marked IDs the letter after \xA7
  // is x on purpose, since a hex digit such as a would be read as part of the escape.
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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    prog.Write("kiv.626", DeflateZlib(Entries(c.entries)));
    auto app = prog.MakeApp();
    // Set before the base is constructed, because marked objects are dropped during reading.
    app->settings.nosex = c.nosex;
    TXObjectbase base(*app);
    // Stops the test on a wrong count, so the loop below cannot index past the expected objects.
    ASSERT_EQ(base.Count(), static_cast<int>(c.objects.size()));
    for (int i = 0; i < base.Count(); ++i) {
      const TXObject& o = base.Object(i);
      const Expected& e = c.objects[static_cast<std::size_t>(i)];
      EXPECT_EQ(o.ID, e.id);
      EXPECT_EQ(o.Picture, e.picture);
      EXPECT_EQ(o.Symbol, e.symbol);
      EXPECT_EQ(o.Classes, e.classes);
      EXPECT_EQ(o.Variant, 1);
    }
  }
}

TEST(Objectbase, BrokenOrMissingFilesGiveWhatCouldBeRead) {
  std::string good = DeflateZlib(Entries({"ID=a", "ID=b", "ID=c"}));
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 rng(1);
  std::string noise(5000, '\0');
  for (char& ch : noise) ch = static_cast<char>(rng());
  struct Case {
    const char* title;
    std::optional<std::string> file;
    int minObjects;
    int maxObjects;
  };
  // A missing file and an empty one are separate cases: nullopt writes no file at all, an empty
  // string writes one of zero length. Cutting 6 bytes removes the 4-byte zlib checksum and the
  // last 2 bytes of compressed data; how many of the three objects survive is left open, hence the
  // range 0 to 3.
  const Case cases[] = {
      {"missing file", std::nullopt, 0, 0},
      {"empty file", std::string(), 0, 0},
      {"not compressed", Entries({"ID=a"}), 0, 0},
      {"random bytes", noise, 0, 0},
      {"cut short", good.substr(0, good.size() - 6), 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    if (c.file) prog.Write("kiv.626", *c.file);
    auto app = prog.MakeApp();
    TXObjectbase base(*app);
    EXPECT_GE(base.Count(), c.minObjects);
    EXPECT_LE(base.Count(), c.maxObjects);
    EXPECT_EQ(base.Language(), "");
  }
}

TEST(Objectbase, SetLanguageReadsTheWordFile) {
  TempProgram prog;
  prog.Write("kiv.626", DeflateZlib(Entries({"ID=a", "ID=b", "ID=c", "ID=d", "ID=A"})));
  prog.Write("obj/Spanish.txt",
             "# comment\r\n"
             "**** heading\r\n"
             "a = uno\r\n"
             "b=dos; zwei\r\n"
             "c=tres; drei; three; trois\r\n"
             "a=later wins\r\n");
  // Only the language folder is made, without voc in it. That is enough for SoundFolder to name
  // obj/Spanish/voc/.
  prog.MakeDir("obj/Spanish");
  prog.Write("obj/French.txt", "a=un\n");  // no language folder: no sounds
  auto app = prog.MakeApp();
  ReadSettings(*app);
  TXObjectbase base(*app);

  base.SetLanguage("Klingon");  // no word file: nothing changes
  EXPECT_EQ(base.Language(), "");
  EXPECT_EQ(app->settings.learningLanguage, "");

  base.SetLanguage("Spanish");
  EXPECT_EQ(base.Language(), "Spanish");
  EXPECT_EQ(app->settings.learningLanguage, "Spanish");
  EXPECT_EQ(base.SoundFolder(), prog.Folder() + "obj/Spanish/voc/");
  struct Words {
    const char* id;
    std::array<std::string, 3> words;
  };
  // A word line is split at "; " into at most three words, and the third keeps whatever is left,
  // as "three; trois" shows. The second line for "a" replaces "uno", and "d" has no line, so its
  // words stay empty.
  const Words expected[] = {
      {"a", {"later wins", "", ""}},
      {"A", {"", "", ""}},  // IDs compare exactly
      {"b", {"dos", "zwei", ""}},
      {"c", {"tres", "drei", "three; trois"}},
      {"d", {"", "", ""}},
  };
  for (const Words& w : expected) {
    int i = base.FindByID(w.id);
    // FindByID gives -1 for an unknown ID, which must not reach Object as an index.
    ASSERT_GE(i, 0) << w.id;
    EXPECT_EQ(base.Object(i).Words, w.words) << w.id;
  }
  EXPECT_EQ(base.FindByID("e"), -1);

  base.SetLanguage("../Spanish");  // names never leave the language folder
  EXPECT_EQ(base.Language(), "Spanish");

  base.SetLanguage("French");
  EXPECT_EQ(base.Language(), "French");
  EXPECT_EQ(base.SoundFolder(), "");
  EXPECT_EQ(base.Object(base.FindByID("a")).Words[0], "un");
  // French.txt has no line for "b", so the Spanish "dos" must be gone: a new language replaces all
  // words, not just those it lists.
  EXPECT_EQ(base.Object(base.FindByID("b")).Words[0], "");
}

}  // namespace
}  // namespace kiv
