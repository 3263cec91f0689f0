/*
 * Checks how the settings are put together from command-line switches, stored values and defaults,
 * and what is later written back to the file. The usual path is to fill a temporary program
 * folder, create an app with MakeApp, call ReadCommandLine where switches matter, then
 * ReadSettings, and compare app->settings. Files and folders have to be in place before
 * ReadSettings, because language names and folders are checked against the disk. WriteSettings
 * closes the circle, and several tests then open a second SettingsStore to see what really reached
 * the file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <variant>

#include "app/app.h"
#include "app/settings.h"
#include "app/app_test_support.h"
#include "app/sprache.h"
#include "platform/settings_store.h"

namespace kiv {
namespace {

using testing::BoxRecorder;
using testing::TempProgram;

using StoredValue = std::variant<std::string, int, bool>;
// One value to put into the settings file; the alternative held by the variant decides the type it
// is stored with. Texts are spelled std::string("...") because under the C++17 variant rules a
// bare literal can end up as bool.
struct Stored {
  const char* name;
  StoredValue value;
};

// Loads the file before changing it, so values already stored are kept beside the new ones. The
// ASSERT at the end leaves only this helper when it fails: the calling test carries on.
void Store(const TempProgram& prog, const std::vector<Stored>& values) {
  SettingsStore store(prog.SettingsPath());
  store.Load();
  store.CreateKey(kSettingsKey);
  for (const Stored& v : values) {
    // Exactly one of the three get_if calls finds something, so a value is written once and with
    // its own type. The type matters to the reader: a vegas stored as text gives the default, not
    // a number.
    if (auto* s = std::get_if<std::string>(&v.value)) store.WriteString(kSettingsKey, v.name, *s);
    if (auto* i = std::get_if<int>(&v.value)) store.WriteInteger(kSettingsKey, v.name, *i);
    if (auto* b = std::get_if<bool>(&v.value)) store.WriteBool(kSettingsKey, v.name, *b);
  }
  ASSERT_TRUE(store.Save());
}

// One start of the program: the switches and stored values that go in, then the settings expected
// to come out. The expected autoLogin has no field of its own, since it follows from user.
struct StartCase {
  const char* title;
  std::vector<std::string> args;
  std::vector<Stored> stored;
  // Also creates deutsch.txt, so a row with a stored "deutsch" needs true here as well.
  bool englishFileExists;
  std::string interfaceLanguage;
  bool windowMode;
  bool nosex;
  bool partner;
  std::string learn;
  std::string user;
};

TEST(Settings, CommandLineAgainstStoredSettings) {
  // The rows with I=, i= and QPE show that switch names ignore case. The i= value is lowered too
  // (English gives "english"), while l= and n= keep theirs. In the last row "windowed" leaves
  // windowMode false: a switch has to match as a whole, not by its beginning.
  const StartCase cases[] = {
      {"I=English picks the file english.txt", {"I=English"}, {}, true, "english", false, false, false, "", ""},
      {"I=English without the file is ignored", {"I=English"}, {}, false, "", false, false, false, "", ""},
      {"command line wins over stored interface", {"i=english"}, {{"interface", std::string("deutsch")}}, true,
       "english", false, false, false, "", ""},
      {"stored interface when the command line has none", {}, {{"interface", std::string("deutsch")}}, true,
       "deutsch", false, false, false, "", ""},
      {"a stored language whose file is gone counts as not chosen", {}, {{"interface", std::string("french")}},
       true, "", false, false, false, "", ""},
      {"a stored name cannot leave the interface folder", {}, {{"interface", std::string("../interface/english")}},
       true, "", false, false, false, "", ""},
      {"missing i= file falls back to the stored one", {"i=french"}, {{"interface", std::string("deutsch")}},
       true, "deutsch", false, false, false, "", ""},
      {"i= cannot leave the interface folder", {"i=../english"}, {}, true, "", false, false, false, "", ""},
      {"stored Q-Portal sets nosex regardless of stored nosex", {},
       {{"edition", std::string("Q-Portal")}, {"nosex", false}}, false, "", false, true, true, "", ""},
      {"qpe on the command line", {"QPE"}, {{"edition", std::string("*kiv")}}, false, "", false, true, true, "", ""},
      {"nosex on the command line wins over stored false", {"nosex"}, {{"nosex", false}}, false, "", false, true,
       false, "", ""},
      {"stored nosex", {}, {{"nosex", true}}, false, "", false, true, false, "", ""},
      {"stored Window true starts in window mode", {}, {{"Window", true}}, false, "", true, false, false, "", ""},
      {"stored Window false keeps the command line's window", {"window"}, {{"Window", false}}, false, "", true,
       false, false, "", ""},
      {"stored learn and name", {}, {{"learn", std::string("Spanish")}, {"name", std::string("ANNA")}}, false,
       "", false, false, false, "Spanish", "ANNA"},
      {"l= and n= win over the stored ones, keeping their case", {"l=French", "n=Bob"},
       {{"learn", std::string("Spanish")}, {"name", std::string("ANNA")}}, false, "", false, false, false,
       "French", "Bob"},
      {"unknown switches are ignored", {"--whatever", "x=1", "windowed"}, {}, false, "", false, false, false, "",
       ""},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    // The folder exists even when no language file does, so those rows test a missing file and not
    // a missing folder.
    prog.MakeDir("interface");
    if (c.englishFileExists) {
      prog.Write("interface/english.txt", "welcome=Welcome\n");
      prog.Write("interface/deutsch.txt", "welcome=Willkommen\n");
    }
    // With nothing to store there is no settings file at all, and ReadSettings must still set
    // settingsLoaded.
    if (!c.stored.empty()) Store(prog, c.stored);
    auto app = prog.MakeApp();
    // The switches are read first, and ReadSettings then fills in what they left open. With
    // "nosex" given and false stored, the result therefore stays true.
    ReadCommandLine(*app, c.args);
    ReadSettings(*app);
    const Settings& s = app->settings;
    EXPECT_EQ(s.interfaceLanguage, c.interfaceLanguage);
    EXPECT_EQ(s.windowMode, c.windowMode);
    EXPECT_EQ(s.nosex, c.nosex);
    EXPECT_EQ(s.partnerEdition, c.partner);
    EXPECT_EQ(s.learningLanguage, c.learn);
    EXPECT_EQ(s.userName, c.user);
    // Logging in automatically is expected just when a name came out, whether from n= or from the
    // file.
    EXPECT_EQ(s.autoLogin, !c.user.empty());
    EXPECT_TRUE(s.settingsLoaded);
  }
}

TEST(Settings, NumbersAreClampedAndBadValuesGiveDefaults) {
  struct Case {
    const char* name;
    // nullopt skips Store, so the setting is read without a settings file.
    std::optional<StoredValue> stored;
    int expected;
  };
  // Numbers out of range move to the nearest limit: vegas 500 becomes 240 and 10 becomes 50,
  // MusicVolume 5 becomes 0 and -30 becomes -24. A value of the wrong type, or none, gives the
  // default of 120 or -12. A stored true is not taken as the number 1, which would have been
  // clamped to 50.
  const Case cases[] = {
      {"vegas", 500, 240},          {"vegas", 10, 50},           {"vegas", 150, 150},
      {"vegas", 60, 60},
      {"vegas", std::string("fast"), 120}, {"vegas", std::nullopt, 120}, {"vegas", true, 120},
      {"MusicVolume", 5, 0},        {"MusicVolume", -30, -24},   {"MusicVolume", -10, -10},
      {"MusicVolume", std::string("loud"), -12}, {"MusicVolume", std::nullopt, -12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.expected));
    TempProgram prog;
    if (c.stored) Store(prog, {{c.name, *c.stored}});
    auto app = prog.MakeApp();
    ReadSettings(*app);
    // Names other than "vegas" are compared with musicVolume, so a row for a further setting needs
    // its own branch here.
    int got = std::string(c.name) == "vegas" ? app->settings.vegasSpeed : app->settings.musicVolume;
    EXPECT_EQ(got, c.expected);
  }
}

TEST(Settings, StoredFoldersMustExist) {
  TempProgram prog;
  prog.MakeDir("elsewhere/words");
  std::string words = prog.Root() + "prog/elsewhere/words";
  // Four outcomes in one file: an existing obj folder is taken and gets a closing slash, a missing
  // mod folder falls back to the one beside the program, and a missing mp3 folder gives an empty
  // path. The source path is kept although nothing here creates it; only its backslashes become
  // slashes and a closing slash is added.
  Store(prog, {{"obj", words}, {"mod", prog.Root() + "missing"}, {"mp3", prog.Root() + "nomusic"},
               {"source", std::string("C:\\kiv\\source")}});
  auto app = prog.MakeApp();
  ReadSettings(*app);
  EXPECT_EQ(app->settings.languageDataFolder, words + "/");
  EXPECT_EQ(app->settings.moduleFolder, prog.Folder() + "mod/");
  EXPECT_EQ(app->settings.musicFolder, "");
  EXPECT_EQ(app->settings.sourceFolder, "C:/kiv/source/");

  // Without stored values, obj and mod come from the program folder, though this test creates
  // neither.
  TempProgram empty;
  auto defaults = empty.MakeApp();
  ReadSettings(*defaults);
  EXPECT_EQ(defaults->settings.languageDataFolder, empty.Folder() + "obj/");
  EXPECT_EQ(defaults->settings.moduleFolder, empty.Folder() + "mod/");
}

TEST(Settings, ReadingNeverCreatesTheFile) {
  TempProgram prog;
  auto app = prog.MakeApp();
  // The switch makes one setting differ from its default; even so, reading must leave the disk as
  // it was.
  ReadCommandLine(*app, {"window"});
  ReadSettings(*app);
  EXPECT_FALSE(prog.SettingsFileExists());
}

TEST(Settings, RandomBytesInTheFileGiveDefaults) {
  // The fixed seed gives the same bytes on each run, so a failing round can be repeated.
  std::mt19937 rng(626);
  for (int round = 0; round < 20; ++round) {
    TempProgram prog;
    // Between 1 and 4096 bytes, so the file is never empty.
    std::string bytes(1 + rng() % 4096, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    // Odd rounds begin with a valid section header. Without it the noise would stand before any
    // section and never be tried as values of the settings key.
    if (round % 2) bytes = "[Software\\kiv\\kiv626]\n" + bytes;
    prog.WriteSettings(bytes);
    auto app = prog.MakeApp();
    ReadSettings(*app);
    // Limits are compared rather than exact defaults, so the check holds whatever the noise
    // happens to contain.
    EXPECT_GE(app->settings.vegasSpeed, kVegasMin);
    EXPECT_LE(app->settings.vegasSpeed, kVegasMax);
    EXPECT_GE(app->settings.musicVolume, kMusicVolumeMin);
    EXPECT_LE(app->settings.musicVolume, kMusicVolumeMax);
    // Damaged content must not block the next save.
    EXPECT_TRUE(WriteSettings(*app));
  }
}

TEST(Settings, WriteBackFollowsTheRules) {
  TempProgram prog;
  // Gives the write-back something to remove (name) and something to leave alone (Window).
  Store(prog, {{"name", std::string("OLD")}, {"Window", true}});
  {
    // Keys of other parts survive the write-back.
    SettingsStore store(prog.SettingsPath());
    store.Load();
    store.WriteInteger(std::string(kSettingsKey) + "\\Sprachlabor", "topic", 3);
    ASSERT_TRUE(store.Save());
  }
  auto app = prog.MakeApp();
  // Needed before the changes below: WriteSettings returns false for an app whose settings were
  // never read.
  ReadSettings(*app);
  Settings& s = app->settings;
  // With autoLogin off, the stored name "OLD" has to disappear from the file, and autologin is
  // written as false.
  s.autoLogin = false;
  s.windowMode = false;
  s.interfaceLanguage = "english";
  s.learningLanguage = "Spanish";
  s.partnerEdition = true;
  s.vegasSpeed = 200;
  s.musicVolume = -6;
  s.musicFolder = prog.Folder() + "mp3/";  // the default folder is not written
  ASSERT_TRUE(WriteSettings(*app));

  // A new store reads the file from disk, so the checks see what was saved and not what is in
  // memory.
  SettingsStore store(prog.SettingsPath());
  store.Load();
  EXPECT_EQ(store.ReadString(kSettingsKey, "interface"), "english");
  EXPECT_EQ(store.ReadString(kSettingsKey, "learn"), "Spanish");
  // The edition flag is stored as text, the same text that the start cases read back as the
  // partner edition.
  EXPECT_EQ(store.ReadString(kSettingsKey, "edition"), "Q-Portal");
  EXPECT_FALSE(store.ValueExists(kSettingsKey, "name"));
  EXPECT_EQ(store.ReadBool(kSettingsKey, "autologin"), false);
  EXPECT_FALSE(store.ValueExists(kSettingsKey, "mp3"));
  EXPECT_EQ(store.ReadInteger(kSettingsKey, "vegas"), 200);
  EXPECT_EQ(store.ReadInteger(kSettingsKey, "MusicVolume"), -6);
  // Window is never written as false: the stored true stays.
  EXPECT_EQ(store.ReadBool(kSettingsKey, "Window"), true);
  EXPECT_EQ(store.ReadInteger(std::string(kSettingsKey) + "\\Sprachlabor", "topic"), 3);
}

// ReadSettings is left out on purpose here. Fields that never came from the file could otherwise
// replace what the user has stored, so WriteSettings refuses and creates nothing.
TEST(Settings, NothingIsWrittenUnlessLoaded) {
  TempProgram prog;
  auto app = prog.MakeApp();
  app->settings.userName = "X";
  EXPECT_FALSE(WriteSettings(*app));
  EXPECT_FALSE(prog.SettingsFileExists());
}

TEST(Settings, RemoveSettingsKeyAsksFirst) {
  struct Case {
    const char* title;
    bool keyExists;
    // What the message box returns. Only IDYES deletes; 0 leaves the key in place just as IDNO
    // does.
    int answer;
    bool keyAfter;
    // SETTINGS stands for the path of the settings file, which differs for each temporary program
    // and is put in below.
    std::vector<std::string> messages;
  };
  // The messages name the file the learner can find, not the key path.
  const Case cases[] = {
      {"yes deletes the key", true, IDYES, false, {"Delete SETTINGS?"}},
      {"no keeps it", true, IDNO, true, {"Delete SETTINGS?"}},
      {"the default button (Return) keeps it", true, 0, true, {"Delete SETTINGS?"}},
      {"a missing key is reported", false, IDOK, false, {"No key SETTINGS"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    prog.Write("interface/english.txt",
               "welcome=Hi\ndelkey=Delete %s?\nerrnokey=No key %s\nerrdelkey=Failed %s\n");
    if (c.keyExists) Store(prog, {{"vegas", 100}});
    auto app = prog.MakeApp();
    ReadCommandLine(*app, {"i=english"});
    ReadSettings(*app);
    // The questions come from the interface texts, so these must be loaded before
    // RemoveSettingsKey runs.
    app->sprache = std::make_unique<TSprache>(*app, app->settings.interfaceLanguage);
    BoxRecorder boxes(c.answer);
    RemoveSettingsKey(*app);
    std::vector<std::string> texts;
    for (const auto& call : boxes.calls) texts.push_back(call.text);
    std::vector<std::string> expected;
    // Works on a copy of the message, because replace changes it. Each message must contain
    // SETTINGS: otherwise find gives npos and replace throws std::out_of_range.
    for (std::string m : c.messages) expected.push_back(m.replace(m.find("SETTINGS"), 8, prog.SettingsPath()));
    EXPECT_EQ(texts, expected);
    SettingsStore store(prog.SettingsPath());
    store.Load();
    EXPECT_EQ(store.KeyExists(kSettingsKey), c.keyAfter);
    // Deleted, or there were none: the exit must not write them (back); a "no" keeps them.
    EXPECT_EQ(WriteSettings(*app), c.keyAfter);
    // The same store is loaded again, so this look at the key comes from the file as WriteSettings
    // left it.
    store.Load();
    EXPECT_EQ(store.KeyExists(kSettingsKey), c.keyAfter);
  }
}

TEST(Settings, AFileThatCannotBeReadIsKeptBesideIt) {
  // A valid file that the damaged rows build on. Values carry their type in front: i: for numbers,
  // s: for texts, b: for booleans.
  const std::string good =
      "; kiv626 settings\n\n[Software\\kiv\\kiv626]\nvegas=i:200\nname=s:Anna\n";
  struct Case {
    const char* title;
    std::string file;  // empty: no settings file at all
    // Whether the original is expected as a copy with .bad added to its name.
    bool kept;
  };
  // Each damaged row keeps the good lines, so vegas 200 and the name Anna must survive. The
  // vegas=i:100 before any section does not count, and the name that is not UTF-8 must not replace
  // Anna.
  const Case cases[] = {
      {"no file", "", false},
      {"a file as the program writes it", good, false},
      {"comments and empty lines are fine", good + "\n; note\n# note\n\n", false},
      {"a line without a type", good + "window=1\n", true},
      {"a number that is none", good + "MusicVolume=i:loud\n", true},
      {"a broken section header", good + "[Software\\kiv\n", true},
      {"a boolean that is neither 0 nor 1", good + "Window=b:yes\n", true},
      {"a value before any section", "vegas=i:100\n" + good, true},
      {"bytes that are not UTF-8", good + "name=s:\xFF\xFE\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    if (!c.file.empty()) prog.WriteSettings(c.file);
    auto app = prog.MakeApp();
    ReadSettings(*app);
    const std::string bad = prog.SettingsPath() + ".bad";
    EXPECT_EQ(std::filesystem::exists(bad), c.kept);
    if (!c.kept) {
      // A readable or absent file gives the user no message.
      EXPECT_TRUE(app->notes.empty());
      continue;
    }
    std::ifstream in(bad, std::ios::binary);
    // The copy has to match byte for byte; binary mode prevents any change to the line ends.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.file);
    ASSERT_EQ(app->notes.size(), 1u);
    EXPECT_NE(app->notes[0].find(bad), std::string::npos);
    // What could be read is used and written back.
    EXPECT_EQ(app->settings.vegasSpeed, 200);
    EXPECT_EQ(app->settings.userName, "Anna");
    EXPECT_TRUE(WriteSettings(*app));
    SettingsStore store(prog.SettingsPath());
    store.Load();
    // The rewritten file holds no broken lines any more, so the next start finds nothing to
    // complain about.
    EXPECT_FALSE(store.Damaged());
  }
}

TEST(Settings, StartProblemsSayWhatIsMissing) {
  struct Case {
    const char* title;
    std::vector<std::string> args;
    bool objFolder;
    std::vector<std::string> mentioned;  // one problem per entry, with these words in it
  };
  // The literal "fran\xE7" "ais" is split because the a after E7 is a hex digit and would be read
  // as part of the escape. Without the obj folder just the folder is reported, not Spanish as
  // well.
  const Case cases[] = {
      {"everything there", {"i=english", "l=spanish"}, true, {}},
      {"unknown interface language", {"i=fran\xE7" "ais"}, true,
       {"interface language \"fran\xE7" "ais\" not found"}},
      {"unknown learning language, with the ones there are", {"l=Klingon"}, true,
       {"learning language \"Klingon\" not found"}},
      {"no language data folder", {"l=spanish"}, false, {"obj/ is missing"}},
      {"both unknown", {"i=x", "l=y"}, true, {"\"x\"", "\"y\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    prog.Write("interface/english.txt", "welcome=Hi\n");
    // A learning language is set up as a text file and a folder of the same name.
    if (c.objFolder) {
      prog.Write("obj/spanish.txt", "x");
      prog.MakeDir("obj/spanish");
    }
    auto app = prog.MakeApp();
    ReadCommandLine(*app, c.args);
    ReadSettings(*app);
    const std::vector<std::string> problems = StartProblems(*app);
    // Stops the test on a wrong count, so the index below stays inside both lists.
    ASSERT_EQ(problems.size(), c.mentioned.size());
    for (std::size_t i = 0; i < problems.size(); ++i)
      EXPECT_NE(problems[i].find(c.mentioned[i]), std::string::npos) << problems[i];
  }
  TempProgram prog;
  prog.Write("obj/spanish.txt", "x");
  prog.MakeDir("obj/spanish");
  auto app = prog.MakeApp();
  ReadCommandLine(*app, {"l=Klingon"});
  ReadSettings(*app);
  EXPECT_NE(StartProblems(*app).at(0).find("available: spanish"), std::string::npos);

  // A language a module put into the learner's data folder is there too.
  std::filesystem::create_directories(app->settings.userDataFolder + "obj/nederlands");
  std::ofstream(app->settings.userDataFolder + "obj/nederlands.txt") << "x";
  // The folders are searched again on each call: the new language appears without another
  // ReadSettings, after those of the program folder.
  EXPECT_NE(StartProblems(*app).at(0).find("available: spanish, nederlands"), std::string::npos);
  // Changing the requested name is enough to clear the problem, so a language found only in the
  // user's data folder counts as present.
  app->settings.commandLineLearn = "nederlands";
  EXPECT_TRUE(StartProblems(*app).empty());
}

}  // namespace
}  // namespace kiv
