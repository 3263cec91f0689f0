/*
 * Checks the app's small helpers: placeholder formatting, key messages, key/value splitting,
 * version strings, file listing, the language list and sound playback. The pure text helpers run
 * from tables of input and expected output. The others work on real files that a TempProgram
 * writes to disk, with the App made from that folder. Nothing is shown or played: a BoxRecorder
 * collects message boxes and gives a preset answer, and a lambda put in app->playSound collects
 * the sound paths.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/app_test_support.h"
#include "app/helpers.h"
#include "app/sprache.h"
#include "platform/system.h"

namespace kiv {
namespace {

using testing::BoxRecorder;
using testing::TempProgram;

// Arguments are taken in order unless a zero-based index is given, so "%1:s %0:s" with a and b
// gives "b a". Whatever cannot be filled stays in the text as written. 2.25 is exact in binary, so
// "%.1f" meets a true tie and rounds to the even digit, 2.2.
TEST(FormatMessage, FillsPlaceholdersSafely) {
  struct Case {
    const char* text;
    std::vector<MessageArg> args;
    const char* expected;
  };
  const Case cases[] = {
      {"File %s not found", {std::string("a.txt")}, "File a.txt not found"},
      {"%d MB needed", {42LL}, "42 MB needed"},
      {"%f MB needed", {1.5}, "1.50 MB needed"},
      {"%.1f MB", {2.25}, "2.2 MB"},
      {"%s and %s", {std::string("a"), std::string("b")}, "a and b"},
      {"%1:s %0:s", {std::string("a"), std::string("b")}, "b a"},
      {"100%% sure", {std::string("x")}, "100% sure"},
      {"%s %s %n %x", {std::string("only")}, "only %s %n %x"},  // missing arguments stay
      {"%d", {std::string("text")}, "text"},                     // wrong type: shown as it is
      {"%s", {7LL}, "7"},
      {"%5d|%-5s|", {3LL, std::string("ab")}, "    3|ab   |"},
      {"ends with %", {std::string("x")}, "ends with %"},
      {"%q %", {std::string("x")}, "%q %"},
      {"%999999999s", {std::string("x")}, nullptr},  // width is capped, no huge allocation
      {"%f", {1e308}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string got = FormatMessage(c.text, c.args);
    // A null expected text means that only the length matters. 1e308 with two decimals already
    // takes 309 digits, a point and 2 more, 312 characters, well within the 2000 allowed.
    if (c.expected)
      EXPECT_EQ(got, c.expected);
    else
      EXPECT_LE(got.size(), 2000u);
  }
}

// The fixture leaves app->sprache to each test, since having an interface language or not is what
// they compare. app is declared after prog and so is destroyed before it.
class KeyMessage : public ::testing::Test {
 protected:
  void SetUp() override {
    // The "|" in err_open stands for a line break and reaches the box as "\r". The stray "% " in
    // percent would matter only if that text were formatted.
    prog.Write("interface/english.txt",
               "welcome=Hello\nerr_open=Cannot open %s|Sorry\npercent=100% %s %d\n");
    app = prog.MakeApp();
  }
  TempProgram prog;
  std::unique_ptr<App> app;
};

TEST_F(KeyMessage, SilentWithoutInterfaceLanguage) {
  app->sprache = std::make_unique<TSprache>(*app);
  BoxRecorder boxes(IDYES);
  // The recorder would answer IDYES, so getting IDCANCEL shows that no box was asked at all.
  EXPECT_EQ(ShowKeyMessage(*app, "#err_open", {std::string("x")}, MB_ICONERROR), IDCANCEL);
  EXPECT_EQ(ShowKeyMessage(*app, "plain text"), IDCANCEL);
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(KeyMessage, ShowsTranslatedFormattedText) {
  app->sprache = std::make_unique<TSprache>(*app, "english");
  BoxRecorder boxes(IDYES);
  // The key is in capitals here and in small letters in the file, so the lookup must ignore case.
  // With no flags given the box gets the warning icon and an OK button, and the box's answer is
  // passed back.
  EXPECT_EQ(ShowKeyMessage(*app, "#ERR_OPEN", {std::string("/tmp/a b.txt")}), IDYES);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, "Cannot open /tmp/a b.txt\rSorry");
  EXPECT_EQ(boxes.calls[0].caption, "*kiv626");
  EXPECT_EQ(boxes.calls[0].flags, unsigned(MB_ICONWARNING | MB_OK));

  // Without arguments the text is shown as it stands, "%" included.
  ShowKeyMessage(*app, "#percent", {}, MB_ICONERROR);
  // Each ShowKeyMessage call adds one record, so these indexes follow the order of the calls
  // above; a call put in between shifts them.
  EXPECT_EQ(boxes.calls[1].text, "100% %s %d");
  EXPECT_EQ(boxes.calls[1].flags, unsigned(MB_ICONERROR));
  // An argument text holding placeholders is inserted, never interpreted.
  ShowKeyMessage(*app, "#err_open", {std::string("%s%n%d")});
  EXPECT_EQ(boxes.calls[2].text, "Cannot open %s%n%d\rSorry");
  // Unknown key: empty text, still shown.
  ShowKeyMessage(*app, "#nothing");
  EXPECT_EQ(boxes.calls[3].text, "");
}

// "=" is looked for first and a TAB only when there is none; the split is at the first one found
// and blanks around both parts are dropped. Without a separator the value is "ERROR!!!", which
// keeps "word" apart from "key=", whose value is really empty.
TEST(SplitKeyValue, SplitsAtFirstSeparator) {
  struct Case {
    const char* line;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"a=b", "a", "b"},
      {"  key  =  value  ", "key", "value"},
      {"a=b=c", "a", "b=c"},
      {"key\tvalue", "key", "value"},
      {"a\tb=c", "a\tb", "c"},  // "=" wins over an earlier TAB
      {"word", "word", "ERROR!!!"},
      {"key=", "key", ""},
      {"=value", "", "value"},
      {"", "", "ERROR!!!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string key, value;
    SplitKeyValue(c.line, key, value);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(value, c.value);
  }
}

TEST(VersionString, JoinsReleaseAndBuildDigits) {
  std::string v4 = VersionString4();
  int a = 0, b = 0, c = 0, d = 0;
  ASSERT_EQ(std::sscanf(v4.c_str(), "%d.%d.%d.%d", &a, &b, &c, &d), 4);
  EXPECT_EQ(VersionString(), std::to_string(a) + "." + std::to_string(b) + std::to_string(c) +
                                 std::to_string(d));
}

TEST(ListFiles, CountsFilesOfOneExtension) {
  TempProgram prog;
  prog.Write("d/a.txt", "");
  prog.Write("d/B.TXT", "");
  prog.Write("d/c.txt.bak", "");
  prog.Write("d/noext", "");
  prog.MakeDir("d/folder.txt");
  std::vector<std::string> names;
  EXPECT_EQ(ListFiles(prog.Folder() + "d", &names, ".txt"), 2);
  // Directory order is not fixed, so the names are sorted first; by byte value "B" (0x42) comes
  // before "a" (0x61).
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.TXT", "a.txt"}));
  // A folder that does not exist counts as empty, and the name list may be null when only the
  // count is wanted.
  EXPECT_EQ(ListFiles(prog.Folder() + "missing/", nullptr, ".txt"), 0);
}

TEST(LanguageList, KeepsLanguagesWithWordFileAndFolder) {
  struct Case {
    const char* title;
    std::string learning;
    std::string marked;
    std::string expectedMarkup;
    std::string expectedLearning;
    int expectedCount;
  };
  // The hex escape ends at "[" because that is no hex digit; a letter from a to f straight after
  // it would be read as part of the number.
  const std::string link = "<a href=\"\xA7[lang=";
  // Of the files made below, a lacks its folder and d lacks its word file, which leaves b and C,
  // count 2. b comes before C although "C" has the lower byte value, so the order ignores case.
  const Case cases[] = {
      {"only languages with a folder; first becomes current", "", "",
       "<font color=#999999>" + link + "b]\">b</a> | " + link + "C]\">C</a>", "b", 2},
      {"marked one is underlined, case-insensitively", "C", "c",
       "<font color=#999999>" + link + "b]\">b</a> | <u>C</u>", "C", 2},
      {"a learning language that is not installed is replaced", "a", "",
       "<font color=#999999>" + link + "b]\">b</a> | " + link + "C]\">C</a>", "b", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    prog.Write("obj/a.txt", "");
    prog.Write("obj/b.txt", "");
    prog.Write("obj/C.txt", "");
    prog.MakeDir("obj/b");
    prog.MakeDir("obj/C");
    prog.MakeDir("obj/d");  // a folder without a word file
    auto app = prog.MakeApp();
    ReadSettings(*app);
    // Set after ReadSettings, so that the case's own value is what BuildLanguageList finds and may
    // replace.
    app->settings.learningLanguage = c.learning;
    EXPECT_EQ(BuildLanguageList(*app, c.marked), c.expectedMarkup);
    EXPECT_EQ(app->settings.learningLanguage, c.expectedLearning);
    EXPECT_EQ(app->settings.learningLanguageCount, c.expectedCount);
  }

  TempProgram none;
  auto app = none.MakeApp();
  ReadSettings(*app);
  // With nothing installed there is no first language to fall back on, so the stale choice is
  // cleared instead of kept.
  app->settings.learningLanguage = "x";
  EXPECT_EQ(BuildLanguageList(*app, ""), "");
  EXPECT_EQ(app->settings.learningLanguage, "");
  EXPECT_EQ(app->settings.learningLanguageCount, 0);

  // A language data "folder" that is a file reads as no languages.
  TempProgram broken;
  broken.Write("obj", "not a folder");
  auto brokenApp = broken.MakeApp();
  ReadSettings(*brokenApp);
  brokenApp->settings.languageDataFolder = broken.Folder() + "obj/";
  EXPECT_EQ(BuildLanguageList(*brokenApp, ""), "");
  EXPECT_EQ(brokenApp->settings.learningLanguageCount, 0);
}

// PlayFile passes a path on without looking for the file, and drops an empty one. PlayEffect looks
// in the program's sound folder and stays silent when the file is missing, so four calls leave two
// entries.
TEST(Sounds, PlayThroughTheSharedPlayer) {
  TempProgram prog;
  prog.Write("sound/ding.wav", "RIFF");
  auto app = prog.MakeApp();
  std::vector<std::string> played;
  app->playSound = [&](const std::string& f) { played.push_back(f); };
  PlayFile(*app, "");
  PlayFile(*app, "/x/y.mp3", "klang");
  PlayEffect(*app, "ding.wav");
  PlayEffect(*app, "missing.wav");
  EXPECT_EQ(played, (std::vector<std::string>{"/x/y.mp3", prog.Folder() + "sound/ding.wav"}));
}

}  // namespace
}  // namespace kiv
