/*
 * Checks TSprache, which reads interface files of key and value lines, answers lookups written as
 * "#key" and builds the markup that lists the languages to choose from. Loading a file also sets
 * settings.interfaceLanguage, so the tests watch the texts and that setting together. A file that
 * is missing or has no texts must leave both as they were. BoxRecorder catches the error boxes,
 * whose words come from the language that still works.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "app/app.h"
#include "app/app_test_support.h"
#include "app/sprache.h"
#include "platform/encoding.h"

namespace kiv {
namespace {

using testing::BoxRecorder;
using testing::TempProgram;

TEST(Sprache, ParsesLinesAsWritten) {
  TempProgram prog;
  // The line ends are mixed: \r\n, \n and, after Big, a single \r. Each of them ends a line, so
  // markup becomes an entry of its own, and the last line counts without any.
  prog.Write("interface/test.txt",
             "welcome=Hello\r\n"
             "# a comment\r\n"
             "\r\n"
             "plain=text\n"
             "  spaced  =  value with blanks  \n"
             "twoeq=a=b\n"
             "tabbed\tvalue by tab\n"
             "lonely\n"
             "dropped=\n"
             "=novalue\n"
             "dup=first\n"
             "Dup=second\n"
             "Capital=Big\r"
             "markup=<b>%s</b>|next\n"
             "last=no line end");
  auto app = prog.MakeApp();
  TSprache s(*app, "test");
  struct Case {
    const char* key;
    const char* value;
  };
  // A line is split at the first = or tab, so twoeq keeps "a=b", and blanks around key and value
  // are cut. A word without a separator gives ERROR!!!, while an empty value looks the same as an
  // unknown key. Keys ignore case and the first one wins: Dup=second does not change dup.
  const Case cases[] = {
      {"#welcome", "Hello"}, {"#plain", "text"},        {"#spaced", "value with blanks"},
      {"#twoeq", "a=b"},     {"#tabbed", "value by tab"}, {"#lonely", "ERROR!!!"},
      {"#dropped", ""},      {"#", ""},                 {"#dup", "first"},
      {"#DUP", "first"},     {"#capital", "Big"},       {"#markup", "<b>%s</b>|next"},
      {"#last", "no line end"}, {"#a comment", ""},     {"#missing", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(s.Translate(c.key), c.value);
  }
  // Keys and values are parallel lists and must stay equally long.
  EXPECT_EQ(s.Keys().size(), s.Values().size());
  EXPECT_EQ(app->settings.interfaceLanguage, "test");
}

TEST(Sprache, LanguageNameIsCutAtTheFirstDot) {
  struct Case {
    const char* file;
    const char* name;
  };
  // The name ends at the first dot, so en.gb.txt gives "en". The blank before .txt is kept.
  const Case cases[] = {{"english.txt", "english"}, {"en.gb.txt", "en"}, {"my lang .txt", "my lang "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempProgram prog;
    prog.Write(std::string("interface/") + c.file, "welcome=Hi\nk=v\n");
    auto app = prog.MakeApp();
    // Without a name nothing is loaded yet; Load below takes the whole path instead.
    TSprache s(*app);
    s.Load(prog.Folder() + "interface/" + c.file);
    EXPECT_EQ(app->settings.interfaceLanguage, c.name);
    EXPECT_EQ(s.Translate("#k"), "v");
  }
}

TEST(Sprache, MissingFileChangesNothing) {
  TempProgram prog;
  prog.Write("interface/english.txt", "welcome=Hi\nerr_open=Cannot open %s\n");
  auto app = prog.MakeApp();
  TSprache s(*app, "english");
  BoxRecorder boxes;
  s.Load(prog.Folder() + "interface/gone.txt");
  ASSERT_EQ(boxes.calls.size(), 1u);
  // The message uses err_open from the English file, so a failed Load must not throw away the old
  // texts first.
  EXPECT_EQ(boxes.calls[0].text, "Cannot open " + prog.Folder() + "interface/gone.txt");
  EXPECT_EQ(app->settings.interfaceLanguage, "english");
  EXPECT_EQ(s.Translate("#welcome"), "Hi");

  // Before any language is chosen the failure is silent.
  auto fresh = prog.MakeApp();
  // This object has no texts, so there are no words for a box and the count below stays at 1.
  TSprache none(*fresh);
  none.Load(prog.Folder() + "interface/gone.txt");
  EXPECT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(fresh->settings.interfaceLanguage, "");
}

TEST(Sprache, AnInterfaceFileWithoutTextsIsReportedInALanguageThatWorks) {
  struct Case {
    const char* title;
    std::string chosen;              // bytes of interface/deutsch.txt, the chosen language
    // Taken by position: an empty first entry makes an empty english.txt, which is how the row for
    // zulu gets an English file that does not work.
    std::vector<std::string> others;  // further files: english.txt, then zulu.txt
    // "-" marks the row where the chosen language works and must stay.
    std::string box;                 // "" for no box; PATH stands for the broken file
  };
  const std::string english = "welcome=Hi\nerr_open=Cannot open %s\n";
  const std::string zulu = "welcome=Sawubona\nerr_open=Angikwazi %s\n";
  const Case cases[] = {
      {"an empty file, English tells", "", {english, zulu}, "Cannot open PATH"},
      {"only comments", "# nothing\n\n#more\n", {english}, "Cannot open PATH"},
      {"lines without values", "welcome=\n=x\n", {english}, "Cannot open PATH"},
      {"without English the first that works", "", {"", zulu}, "Angikwazi PATH"},
      {"no working file: no box, still a note", "", {}, ""},
      {"a good file is left alone", "welcome=Hallo\n", {english}, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    prog.Write("interface/deutsch.txt", c.chosen);
    const char* names[] = {"interface/english.txt", "interface/zulu.txt"};
    for (std::size_t i = 0; i < c.others.size(); ++i) prog.Write(names[i], c.others[i]);
    auto app = prog.MakeApp();
    app->settings.programFolder = prog.Folder();
    // Set by hand, because a file without texts is not adopted when TSprache loads it.
    // DropBrokenInterface then finds a chosen language that has nothing to show.
    app->settings.interfaceLanguage = "deutsch";
    BoxRecorder boxes;
    app->sprache = std::make_unique<TSprache>(*app, "deutsch");
    DropBrokenInterface(*app);
    if (c.box == "-") {
      EXPECT_EQ(app->settings.interfaceLanguage, "deutsch");
      EXPECT_TRUE(boxes.calls.empty());
      EXPECT_TRUE(app->notes.empty());
      continue;
    }
    const std::string path = prog.Folder() + "interface/deutsch.txt";
    EXPECT_EQ(app->settings.interfaceLanguage, "");
    // The note is there in each broken case, so the problem is not lost even when no language can
    // supply the words for a box.
    ASSERT_EQ(app->notes.size(), 1u);
    EXPECT_NE(app->notes[0].find(path), std::string::npos);
    if (c.box.empty()) {
      EXPECT_TRUE(boxes.calls.empty());
    } else {
      ASSERT_EQ(boxes.calls.size(), 1u);
      std::string want = c.box;
      want.replace(want.find("PATH"), 4, path);
      EXPECT_EQ(boxes.calls[0].text, want);
    }
  }
}

TEST(Sprache, SwitchingToAFileWithoutTextsKeepsTheTextsThatWork) {
  TempProgram prog;
  prog.Write("interface/english.txt", "welcome=Hi\nerr_open=Cannot open %s\n");
  prog.Write("interface/empty.txt", "");
  auto app = prog.MakeApp();
  TSprache s(*app, "english");
  BoxRecorder boxes;
  // An existing file without texts is treated like a missing one: Load returns false, reports it
  // in English and changes nothing.
  EXPECT_FALSE(s.Load(prog.Folder() + "interface/empty.txt"));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, "Cannot open " + prog.Folder() + "interface/empty.txt");
  EXPECT_EQ(app->settings.interfaceLanguage, "english");
  EXPECT_EQ(s.Translate("#welcome"), "Hi");
}

// The gap's default hint is in every interface file shipped; the German file keeps the
// program's own words.
TEST(Sprache, ShippedFilesHaveTheGapHint) {
  const std::filesystem::path folder = std::filesystem::path(KIV_TEST_DATA) / ".." / ".." / "content" / "interface";
  TempProgram prog;
  auto app = prog.MakeApp();
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    TSprache s(*app);
    // The program's file names are Windows-1252.
    ASSERT_TRUE(s.Load(Utf8ToCp1252(entry.path().string())));
    EXPECT_FALSE(s.Translate("#gap_hint").empty());
    if (entry.path().stem() == "deutsch") {
      EXPECT_EQ(s.Translate("#gap_hint"), "Hilfe mit F12!");
    }
  }
  // Without this the test would pass on a folder that holds no .txt files, since the loop would
  // check nothing.
  EXPECT_GT(files, 0);
}

TEST(Sprache, BadFilesNeverFail) {
  // The fixed seed makes the binary content the same on each run.
  std::mt19937 rng(7);
  std::string binary(200000, '\0');
  for (char& c : binary) c = static_cast<char>(rng());
  std::string many;
  for (int i = 0; i < 100000; ++i) many += "key" + std::to_string(i) + "=value " + std::to_string(i) + "\r\n";
  // A single value of 1,048,576 characters.
  std::string longLine = "welcome=" + std::string(1 << 20, 'x');
  struct Case {
    const char* title;
    std::string bytes;
    // npos means that the number of entries is not checked, as for random bytes.
    std::size_t entries;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"binary", binary, std::string::npos},
      {"100,000 lines", many, 100000},
      {"one very long line", longLine, 1},
      {"only line ends", "\r\n\n\r\r\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    prog.Write("interface/bad.txt", c.bytes);
    auto app = prog.MakeApp();
    TSprache s(*app, "bad");
    if (c.entries != std::string::npos) {
      EXPECT_EQ(s.Count(), c.entries);
    }
    // A file without texts is not taken as the interface language.
    EXPECT_EQ(app->settings.interfaceLanguage, s.Count() > 0 ? "bad" : "");
    std::string list;
    // Only has to return; what ends up in the list does not matter here.
    s.BuildInterfaceList(true, list);
    s.BuildInterfaceList(false, list);
  }
  TempProgram prog;
  prog.Write("interface/many.txt", many);
  auto app = prog.MakeApp();
  TSprache s(*app, "many");
  // Finds the last of 100,000 keys, written in capitals although the file has it in small letters.
  EXPECT_EQ(s.Translate("#KEY99999"), "value 99999");
  EXPECT_EQ(s.Translate("#key0"), "value 0");
}

// Builds the language list from files given by the test. Files or a similar setup must come before
// Build, because app and sprache start out empty.
class InterfaceList : public ::testing::Test {
 protected:
  void Files(const std::vector<std::pair<std::string, std::string>>& files) {
    prog.MakeDir("interface");
    for (const auto& [name, text] : files) prog.Write("interface/" + name, text);
    app = prog.MakeApp();
    sprache = std::make_unique<TSprache>(*app);
  }
  std::string Build(bool forOptions) {
    std::string markup;
    sprache->BuildInterfaceList(forOptions, markup);
    return markup;
  }
  TempProgram prog;
  std::unique_ptr<App> app;
  // Declared after app so that it is destroyed first, as it was built on that app.
  std::unique_ptr<TSprache> sprache;
};

TEST_F(InterfaceList, WelcomeListsGreetingsOfValidFiles) {
  Files({{"english.txt", "welcome=Welcome!\nx=y\n"},
         {"Deutsch.txt", "welcome=Willkommen\r\n"},
         {"french.txt", "Welcome=Bienvenue\n"},  // capital W: not offered
         {"notes.md", "welcome=no\n"}});
  // A folder whose name ends in .txt must not be taken for a language.
  prog.MakeDir("interface/folder.txt");
  // Deutsch.txt comes first although it was written second, so the list is sorted by file name.
  // \xA7 is the section sign in Windows-1252 and opens the link target.
  EXPECT_EQ(Build(false),
            "<a href=\"\xA7intl=Deutsch.txt,startup\">Willkommen</a> "
            "<a href=\"\xA7intl=english.txt,startup\">Welcome!</a> ");
}

TEST_F(InterfaceList, OptionsUnderlineTheCurrentLanguage) {
  Files({{"alpha.txt", "welcome=A\n"}, {"beta.txt", "welcome=B\n"}});
  app->settings.interfaceLanguage = "alpha";
  // The two blanks after alpha are the one that closes an entry and the one that opens the
  // separator " | ".
  EXPECT_EQ(Build(true),
            "<u>alpha</u>  | <a href=\"\xA7[intl=beta.txt,interface]options.htx\">beta</a> ");
}

TEST_F(InterfaceList, SkippedFirstFileStillCountsForTheSeparator) {
  Files({{"aaa.txt", "Welcome=skipped\n"}, {"beta.txt", "welcome=B\n"}});
  app->settings.interfaceLanguage = "beta";
  // aaa.txt is not offered, yet beta.txt is no longer the first file and so still gets the
  // separator in front.
  EXPECT_EQ(Build(true), " | <u>beta</u> ");
}

TEST_F(InterfaceList, CapitalFileStillLoadsByName) {
  Files({{"french.txt", "Welcome=Bienvenue\nyes=oui\n"}});
  // The capital W only keeps a file out of the list; loading it by path works, and lookups ignore
  // case.
  sprache->Load(prog.Folder() + "interface/french.txt");
  EXPECT_EQ(sprache->Translate("#yes"), "oui");
  EXPECT_EQ(sprache->Translate("#Welcome"), "Bienvenue");
}

TEST_F(InterfaceList, UnreadableFolderGivesAnEmptyList) {
  // The interface "folder" is a file.
  prog.Write("interface", "not a folder");
  app = prog.MakeApp();
  sprache = std::make_unique<TSprache>(*app);
  EXPECT_EQ(Build(false), "");
  EXPECT_EQ(Build(true), "");

  TempProgram locked;
  locked.Write("interface/english.txt", "welcome=Hi\n");
  // An account with full rights can read the folder even so, which is why the resulting markup is
  // not compared.
  std::filesystem::permissions(locked.Folder() + "interface", std::filesystem::perms::none);
  auto lockedApp = locked.MakeApp();
  TSprache s(*lockedApp);
  std::string markup;
  s.BuildInterfaceList(false, markup);  // whatever it can read, it must not fail
  // Gives the rights back before locked goes out of scope, so its folder can be cleared away.
  std::filesystem::permissions(locked.Folder() + "interface", std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace kiv
