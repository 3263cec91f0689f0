/*
 * Runs command texts such as "lab,thema03" through the main window and checks what they leave
 * behind: page variables, settings, pages shown, sounds played and message boxes. The fixture
 * builds a small program folder on disk, starts an app and a window on it, and hooks page changes
 * and sounds into lists that the tests compare. Where only the calls to the object base matter, a
 * recording fake takes its place through the app's pointer. Commands such as "hangman" and
 * "mp3dir" keep running until something ends them, so small controls post messages to themselves
 * beforehand and act from inside that loop.
 */
#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <map>

#include "app/app.h"
#include "learn/learner_session.h"
#include "app/app_test_support.h"
#include "app/home_test_support.h"
#include "app/command_dispatcher.h"
#include "app/command_table.h"
#include "app/helpers.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/shortcuts.h"
#include "app/sprache.h"
#include "games/hangman.h"
#include "games/game_clock.h"
#include "games/game_host.h"
#include "games/object_games.h"
#include "games/objectbase.h"
#include "lab/themen_liste.h"
#include "tasks/typing_tags.h"
#include "view/xpage.h"
#include "platform/event_loop.h"
#include "platform/control.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "platform/keys.h"
#include "platform/control.h"
#include "sound/music.h"
#include "support/sound_files.h"

namespace kiv {
namespace {

using testing::BoxRecorder;
using testing::TempProgram;

// The expected number 0 stands for no rule, so it covers the null result too. Matching is
// case-sensitive ("name" gives 1, "Name" gives 0) and takes in whole families: "labxyz+" falls
// under the same rule as "lab+", and "sspeed" under the same one as "sspeed+". "s1" and "sx" reach
// rule 9, but "s12" matches nothing.
TEST(CommandTable, FirstMatchingRuleWins) {
  const std::pair<const char*, int> cases[] = {
      {"name", 1},        {"Name", 0},          {"names", 0},      {"halt", 8},
      {"bgr", 4},         {"ram", 38},          {"memory", 42},    {"s12", 0},
      {"super", 5},       {"senso", 6},         {"sensoscore", 7}, {"s1", 9},
      {"sx", 9},          {"sspeed+", 43},      {"smodus+", 45},   {"sspeed", 43},
      {"snd=3", 10},      {"obj=9abc", 11},     {"class=fruit", 12}, {"hangman", 13},
      {"hmcont", 14},     {"hmfree", 15},       {"hmgiveup", 16},  {"hmstop", 17},
      {"hmx", 18},        {"hm", 18},           {"stop", 20},      {"+deutsch", 25},
      {"-autoread", 30},  {"lab", 31},          {"lab+", 33},      {"labxyz+", 33},
      {"lab-", 34},       {"labnext", 35},      {"thema03", 37},   {"mem=1/2", 41},
      {"mp3vol+", 44},    {"lang=Spanish", 47}, {"intl=x.txt", 48}, {"vspeed-", 50},
      {"gaps", 54},       {"gap=cat", 55},      {"unregistry", 58}, {"end", 59},
      {"", 0},            {"unknown", 0},
  };
  for (const auto& [command, number] : cases) {
    const CommandRule* rule = FindCommandRule(command);
    EXPECT_EQ(rule ? rule->number : 0, number) << command;
  }
  // The numbers must rise strictly in table order, which also rules out duplicates, and starting
  // from 0 keeps that value free for "no rule". Because the first match wins, the exact "hmstop"
  // (17) has to stand before the general rule that catches "hmx" and "hm" (18); a new rule must
  // fit into this order.
  int last = 0;
  for (const CommandRule& rule : CommandRules()) {
    EXPECT_GT(rule.number, last);
    last = rule.number;
  }
}

// Records what the dispatcher asks of the object base's games.
class FakeGames : public TXObjectbase {
 public:
  // The base constructor runs before any ordinary member of this class exists, so the services
  // handed to it here are static members.
  explicit FakeGames(const std::string& programFolder)
      : TXObjectbase(TObjectbaseFolders{programFolder, {programFolder + "obj/"}}, false,
                     TObjectbaseServices{random, host, clock, scores, answers}) {}
  std::vector<std::string> calls;
  int memory = 0;
  int senso = 0;
  bool saved = false;    // a board to go back to
  bool running = false;  // senso or the slide show on

  void OpenHighScores(const std::string& game) override { calls.push_back("open " + game); }
  void EnterScore(int score, const std::string& user) override {
    calls.push_back("score " + std::to_string(score) + " " + user);
  }
  void NextTripColours() override { calls.push_back("colours"); }
  void ShowTripPage() override { calls.push_back("trip page"); }
  void SaveTrip() override { calls.push_back("save"); }
  void RestoreTrip() override { calls.push_back("restore"); }
  bool HasSavedTrip() const override { return saved; }
  // Takes in the inherited stop flag, so the fake counts as ended as soon as a command sets it,
  // even while running is still true.
  bool GameRunning() const override { return running && !stop; }
  void TripAround(const std::string& id) override { calls.push_back("around " + id); }
  void TripOfClass(const std::string& c) override { calls.push_back("class " + c); }
  void TripMove(int slot, const std::string& id) override {
    calls.push_back("move " + std::to_string(slot) + " " + id);
  }
  void StartGaps() override { calls.push_back("gaps"); }
  // The scores are plain values rather than recorded calls, so a test can put one in beforehand
  // and afterwards see whether the command reset it.
  int MemoryScore() const override { return memory; }
  void SetMemoryScore(int score) override { memory = score; }
  void DealMemory() override { calls.push_back("deal"); }
  void ShowMemoryPage() override { calls.push_back("memory page"); }
  void TurnCard(int c, int r) override {
    calls.push_back("turn " + std::to_string(c) + "/" + std::to_string(r));
  }
  void StartSenso() override { calls.push_back("senso"); }
  void SensoClick(int field) override { calls.push_back("field " + std::to_string(field)); }
  int SensoScore() const override { return senso; }
  void SetSensoScore(int score) override { senso = score; }
  void RunSuper() override { calls.push_back("super"); }
  void SuperSpeedStep(char step) override { calls.push_back("speed " + Step(step)); }
  void SuperModeStep(char step) override { calls.push_back("mode " + Step(step)); }

 private:
  // Unused by the fake's overrides, but the base borrows them.
  static inline std::mt19937 random;
  struct SilentHost : TGameHost {
    void PlaySound(const std::string&) override {}
    std::string InterfaceText(const std::string&) override { return {}; }
    void ShowMessage(const std::string&) override {}
    void PlayMusic() override {}
    void StopMusic() override {}
  };
  // A zero character means the command carried no sign and is recorded as "none"; any other
  // character is recorded as it came, so "sspeedx" shows up as "speed x".
  static std::string Step(char step) { return step ? std::string(1, step) : "none"; }
  static inline SilentHost host;
  static inline TEventLoopClock clock;
  static inline SettingsStore scores{""};
  // Stands before answers, which is built from it; static members of one class are initialised in
  // the order they are written.
  static inline TSystemLearnClock learnClock;
  static inline TLearnerSession answers{learnClock};
};

// A started main window with one learning language ("Spanish": cat = gato, with a sound)
// and an interface language, recording pages shown and sounds played.
class Commands : public ::testing::Test {
 protected:
  // The files are written before the app and the window start on them. The interface texts are
  // loaded after ReadSettings because their language name is taken from the settings, and the
  // window comes last, when the app it is built on is complete.
  void SetUp() override {
    for (const char* page : {"welcome", "nolang", "languages", "name", "menu", "freescore",
                             "laborergebnis", "labor", "senso", "options"})
      prog.Write(std::string("hkiv/") + page + ".htx",
                 DeflateZlib(std::string("<title>") + page + "</title>" + page + "\r\n"));
    prog.Write("interface/english.txt",
               "welcome=Welcome\nanonym=NOBODY\nwelldone=Well done\nnoway=No way\nhello=Hello there\n"
               "cunshort=Remove?\nerr_open=Cannot open %s\nerr_mp3=No music in %s\n");
    prog.Write("interface/deutsch.txt", "welcome=Willkommen\nhello=Hallo\n");
    // The explicit length keeps the zero bytes inside the data; without it the string would end
    // after "ID=cat". The literal has 26 characters, and the 27th is its own closing zero. Whoever
    // changes an entry must count again.
    prog.Write("kiv.626", DeflateZlib(std::string("ID=cat\0IC=cat.bmp\0ID=dog\0\0", 27)));
    prog.Write("obj/Spanish.txt", "cat=gato\ndog=perro\n");
    prog.Write("obj/Spanish/voc/gato.mp3", "not really a sound");
    app = prog.MakeApp();
    ReadCommandLine(*app, {"i=english"});
    ReadSettings(*app);
    app->sprache = std::make_unique<TSprache>(*app, app->settings.interfaceLanguage);
    fx = std::make_unique<TFX>(*app);
    // Keeps the file name alone, so tests need not know the folder. A path without a slash stays
    // whole, because npos + 1 is 0.
    fx->OnPageShown = [this](const std::string& path) {
      shown.push_back(path.substr(path.rfind('/') + 1));
    };
    app->playSound = [this](const std::string& file) { played.push_back(file); };
  }
  // The app holds a bare pointer to the fake, so it is pointed back at the window's object base
  // before anything is destroyed. The window then goes while the app it refers to is still alive.
  void TearDown() override {
    if (fake) app->objectbase = &fx->Objectbase();
    fx.reset();
  }
  void Run(const std::string& text) { fx->XPCommand(text); }
  // Eight topics of the learning language; the translation table comes from english.lab.
  void WriteLabFile() {
    std::string topics;
    for (int i = 0; i < 8; ++i) topics += "**** Topic " + std::to_string(i) + "\r\nCat=Gato\r\n";
    prog.Write("interface/Spanish.lab", topics);
    prog.Write("interface/english.lab", "Cat=Cat\r\n");
    app->settings.learningLanguage = "Spanish";
  }
  TXPage& XP() { return fx->XP(); }
  // The fixture owns the fake, and the app merely points at it. Call this once per test: a second
  // call would destroy the first fake and leave the reference returned earlier dangling.
  FakeGames& UseFakeGames() {
    fake = std::make_unique<FakeGames>(prog.Folder());
    app->objectbase = fake.get();
    return *fake;
  }
  // Builds the path without looking at the disk. SetUp writes the file for "gato" alone, so
  // Sound("perro") names a file that does not exist unless a test writes it.
  std::string Sound(const std::string& name) const {
    return prog.Folder() + "obj/Spanish/voc/" + name + ".mp3";
  }

  // Declared first and therefore destroyed last, so the folder on disk outlives the app and the
  // window that work in it.
  TempProgram prog;
  BoxRecorder boxes;
  std::unique_ptr<App> app;
  std::unique_ptr<TFX> fx;
  std::unique_ptr<FakeGames> fake;
  std::vector<std::string> shown;
  std::vector<std::string> played;
};

TEST_F(Commands, TextRunsInOrderAndSkipsEmptyCommands) {
  app->settings.autoLogin = true;
  // The flag starts on, goes off, is asked for, and goes on again. If the commands were gathered
  // or reordered, the "autolog" in the middle would see it on and set the condition.
  Run("-autolog,,autolog,+autolog");
  EXPECT_FALSE(XP().HasCondition("autolog"));  // "autolog" saw the flag off
  EXPECT_TRUE(app->settings.autoLogin);
  Run(",unknown,,");
  EXPECT_TRUE(shown.empty());
}

TEST_F(Commands, LanguageThatCannotBeMadeCurrentStopsTheText) {
  // "+autolog" serves as a marker: the setting turns true only if the text got past the command
  // before it. Klingon has no word file, so the text ends there and Spanish stays the language;
  // French, written below, lets the same text run to its end.
  Run("lang=Klingon,+autolog");
  EXPECT_FALSE(app->settings.autoLogin);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(fx->Objectbase().Language(), "Spanish");

  prog.Write("obj/French.txt", "cat=chat\n");
  Run("lang=French,+autolog");
  EXPECT_EQ(fx->Objectbase().Language(), "French");
  EXPECT_EQ(XP().GetVariable("sprache"), "French");
  EXPECT_EQ(shown, std::vector<std::string>{"menu.htx"});
  EXPECT_TRUE(app->settings.autoLogin);
}

TEST_F(Commands, NameAndSettings) {
  // Names are upper-cased as Windows-1252 letters, accents included; ß and ÷ stay.
  struct Case {
    const char* typed;
    const char* user;
  };
  // The letters are written as byte escapes so the source file's encoding cannot change them. No
  // single offset would do: E0 becomes C0 (0x20 lower), 9A becomes 8A (0x10 lower) and FF becomes
  // 9F (0x60 lower).
  for (const Case& c : {Case{"ann-marie", "ANN-MARIE"}, Case{"Zo\xEB", "ZO\xCB"},
                        Case{"\xE0\xE7\xF1\xFE\xF7\xDF", "\xC0\xC7\xD1\xDE\xF7\xDF"},
                        Case{"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"}}) {
    SCOPED_TRACE(c.typed);
    shown.clear();
    XP().SetVariable("name", c.typed);
    Run("name");
    EXPECT_EQ(app->settings.userName, c.user);
    EXPECT_EQ(XP().GetVariable("user"), c.user);
    EXPECT_EQ(shown, std::vector<std::string>{"menu.htx"});
  }

  // An empty name is replaced by the interface text "anonym", which SetUp defines as "NOBODY".
  // "noname" below falls back on the same text when the settings hold no user.
  XP().SetVariable("name", "");
  Run("name");
  EXPECT_EQ(app->settings.userName, "NOBODY");

  app->settings.userName.clear();
  Run("noname");
  EXPECT_EQ(XP().GetVariable("user"), "NOBODY");

  Run("languages");
  EXPECT_NE(XP().GetVariable("langs").find("<u>Spanish</u>"), std::string::npos);
  EXPECT_EQ(XP().GetVariable("back"), "menu.htx");

  Run("intl=deutsch.txt,interface");
  // XPSpecialCode writes its answer over its argument, so the code has to be set again before each
  // call; otherwise the second call would be asked for "Hallo".
  std::string code = "#hello";
  fx->XPSpecialCode(code);
  EXPECT_EQ(code, "Hallo");
  EXPECT_NE(XP().GetVariable("interface").find("<u>deutsch</u>"), std::string::npos);

  // A name with a folder in it never leaves the interface folder.
  Run("intl=../english.txt");
  code = "#hello";
  fx->XPSpecialCode(code);
  EXPECT_EQ(code, "Hallo");
}

TEST_F(Commands, AfterANameTheLanguagePageMarksTheLanguageOfALearnerWhoHadOne) {
  struct Case {
    const char* title;
    const char* userBefore;
    bool marked;       // the current language marked (no link) rather than a link
    const char* back;  // the language page's way back
  };
  const Case cases[] = {
      {"a new learner chooses from every language", "", false, ""},
      {"a changed user sees the current one and may go back", "ANN", true, "menu.htx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    app->settings.userName = c.userBefore;
    // What an earlier visit to "Other language" left.
    XP().SetVariable("langs", "stale");
    XP().SetVariable("back", "stale");
    XP().SetVariable("name", "bea");
    Run("name");
    EXPECT_EQ(XP().GetVariable("firstrun"), "+");
    const std::string langs = XP().GetVariable("langs");
    EXPECT_EQ(langs.find("<u>Spanish</u>") != std::string::npos, c.marked) << langs;
    EXPECT_EQ(langs.find("[lang=Spanish]") != std::string::npos, !c.marked) << langs;
    EXPECT_EQ(XP().GetVariable("back"), c.back);
  }
}

TEST_F(Commands, EscapeTakesTheNamePagesWayBackFromItsField) {
  prog.Write("hkiv/name.htx",
             DeflateZlib("<title>name</title><INPUT COORDS=20,40,200,30 NAME=\"name\" MAXL=20>"
                         "<A HREF=\"\xA7[noname]menu.htx\" KEY=ESC>back</A>"));
  RegisterTypingTags();  // as the program's start does
  app->settings.userName = "ANN";
  fx->Show();
  XP().ExecuteLink("\xA7[autolog]name.htx", XP().ClientRect());
  // Lets whatever the link and the new page put into the queue run before the page name and the
  // focus are looked at.
  EventLoop::Instance().ProcessMessages();
  ASSERT_TRUE(XP().XFile().ends_with("name.htx")) << XP().XFile();
  // The name field has the keys, as when the learner starts typing.
  ASSERT_NE(fx->FocusedControl(), nullptr);
  ASSERT_NE(fx->FocusedControl(), &XP());
  fx->InjectText("x");
  fx->InjectKeyDown(VK_ESCAPE);
  EXPECT_TRUE(XP().XFile().ends_with("menu.htx")) << XP().XFile();
  // The typed "x" must not become the name. The Escape link runs "noname" rather than "name", so
  // the user stays ANN and "firstrun", which "name" would have set to "+", stays empty.
  EXPECT_EQ(app->settings.userName, "ANN");
  EXPECT_TRUE(XP().GetVariable("firstrun").empty());
}

TEST_F(Commands, F1ShowsTheHelpUnlessAnAnswerFieldHasTheKeys) {
  prog.Write("hkiv/help.htx", DeflateZlib("<title>help</title>help"));
  prog.Write("hkiv/field.htx", DeflateZlib("<EDIT COORDS=20,40,200,30 LSG=\"gato\"> <a href=\"menu.htx\">menu</a>"));
  RegisterTypingTags();  // as the program's start does
  app->settings.userName = "ANN";
  fx->Show();
  XP().ExecuteLink("field.htx", XP().ClientRect());
  EventLoop::Instance().ProcessMessages();
  ASSERT_NE(fx->FocusedControl(), &XP());
  // The start and the link have already recorded pages, so the list is emptied to count only what
  // F1 shows.
  shown.clear();
  fx->InjectKeyDown(VK_F1);  // the field's: another accent
  EXPECT_TRUE(shown.empty());
  // The ring on the link: the page has the keys.
  fx->InjectKeyDown(VK_TAB);
  fx->InjectKeyDown(VK_F1);
  EXPECT_EQ(shown, std::vector<std::string>{"help.htx"});
}

// A learning page asks for an object's word with "*" and its number: the first word in the
// learning language, nothing for a number without an object.
TEST_F(Commands, ObjectNumberCodesGiveTheWordInTheLearningLanguage) {
  Run("lang=Spanish");
  ASSERT_EQ(app->settings.learningLanguage, "Spanish");
  // The number is the object's position in kiv.626: cat is 0, dog is 1, and 2 is the first one
  // past the end. A number out of range turns into an empty text, while something that is not a
  // number at all, such as "*x" or "*", comes back unchanged.
  const std::pair<std::string, std::string> cases[] = {
      {"*0", "gato"}, {"*1", "perro"}, {"*2", ""}, {"*-1", ""}, {"*x", "*x"}, {"*", "*"},
  };
  for (const auto& [asked, answer] : cases) {
    std::string code = asked;
    fx->XPSpecialCode(code);
    EXPECT_EQ(code, answer) << asked;
  }
}

TEST_F(Commands, UnshortAsksAndRemovesBothShortcuts) {
  std::string home = prog.Root() + "home/";
  // The home folder is redirected before the first shortcut is made, so the shortcuts land in the
  // temporary folder and the tester's own desktop is left alone.
  testing::ScopedHome scoped(home);
  std::filesystem::create_directories(home + "Desktop");
  MakeShortcut(prog.Folder() + "kiv626", "kiv626", kShortcutDesktop, false);
  MakeShortcut(prog.Folder() + "kiv626", "kiv626", kShortcutPrograms, false);
  const std::string files[] = {home + "Desktop/kiv626.desktop",
                               home + ".local/share/applications/kiv626.desktop"};

  // Refusing comes first, while both files exist, so the same pair can show that No keeps them and
  // Yes removes them. The box count goes up on each run, whatever the answer.
  boxes.SetAnswer(IDNO);
  Run("unshort");
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, "Remove?");
  for (const std::string& f : files) EXPECT_TRUE(std::filesystem::exists(f)) << f;
  boxes.SetAnswer(IDYES);
  Run("unshort");
  for (const std::string& f : files) EXPECT_FALSE(std::filesystem::exists(f)) << f;
  Run("unshort");  // nothing left to remove: asked, and nothing happens
  EXPECT_EQ(boxes.calls.size(), 3u);
}

TEST_F(Commands, SoundOfAnObject) {
  int cat = fx->Objectbase().FindByID("cat");
  int dog = fx->Objectbase().FindByID("dog");
  // One good number is followed by four that cannot play: an object with no sound file, a text, a
  // number past the end and a negative one. The single entry in played shows that none of them
  // adds a sound or an error.
  Run("snd=" + std::to_string(cat) + ",snd=" + std::to_string(dog) + ",snd=x,snd=99,snd=-1");
  EXPECT_EQ(played, std::vector<std::string>{Sound("gato")});  // "perro" has no sound file
}

TEST_F(Commands, DroppedWordsSetGapVariables) {
  // Dropping a word plays its sound and stores the sound's path in a variable named after the gap.
  // A word with no sound file still gets its variable, but an empty one.
  fx->XPDrag("gato");
  fx->XPDrag("perro");
  EXPECT_EQ(XP().GetVariable("gap=gato"), Sound("gato"));
  EXPECT_EQ(XP().GetVariable("gap=perro"), "");
  EXPECT_EQ(played, std::vector<std::string>{Sound("gato")});

  // The pointer over a gap picture shows a link only once its word was dropped.
  std::string code = "\xA7[gap=gato]";
  fx->XPMoveCommand(code);
  EXPECT_EQ(code, Sound("gato"));
  // "perro" was dropped as well, but its variable is empty, so the pointer shows no link. A
  // command that is not a gap, like "snd=1" below, passes through untouched.
  code = "\xA7[gap=perro]";
  fx->XPMoveCommand(code);
  EXPECT_EQ(code, "");
  code = "\xA7[snd=1]";
  fx->XPMoveCommand(code);
  EXPECT_EQ(code, "\xA7[snd=1]");

  // The drops above already played "gato"; without clearing, the replay through the gap command
  // could not be told from them.
  played.clear();
  Run("gap=gato,gap=perro,gap=unknown");
  EXPECT_EQ(played, std::vector<std::string>{Sound("gato")});
}

TEST_F(Commands, SpecialCodes) {
  XP().SetVariable("_lomo0", "first");
  XP().SetVariable("_lomo3", "third");
  // After "#" comes the key of an interface text, looked up without regard to case, and an unknown
  // key gives an empty text. A code with no meaning of its own, such as "other" or "lomo" without
  // its question mark, is handed back as it is.
  const std::pair<std::string, std::string> cases[] = {
      {"#hello", "Hello there"}, {"#HELLO", "Hello there"}, {"#missing", ""},
      {"prgdir", prog.Folder()}, {"version", VersionString()}, {"?lomo", "first"},
      {"other", "other"},        {"lomo", "lomo"},
  };
  for (const auto& [in, out] : cases) {
    std::string code = in;
    fx->XPSpecialCode(code);
    EXPECT_EQ(code, out) << in;
  }
  // The help page's places: the settings file and the learner's data folder.
  for (const auto& [in, out] : {std::pair<std::string, std::string>{"setfile", app->settingsPath},
                                {"datadir", app->settings.userDataFolder}}) {
    // If the expected value were empty, a code wrongly answered with nothing would still compare
    // equal, so the setting must be filled first.
    ASSERT_FALSE(out.empty()) << in;
    std::string code = in;
    fx->XPSpecialCode(code);
    EXPECT_EQ(code, out) << in;
  }
  // With the lab open the current topic's pictures, falling back to the first topic's.
  WriteLabFile();
  // Topic 3 picks "_lomo3", which is "third". Topic 7 below has no "_lomo7", so the answer falls
  // back to "_lomo0", which is "first".
  Run("lab,thema03");
  std::string code = "?lomo";
  fx->XPSpecialCode(code);
  EXPECT_EQ(code, "third");
  Run("thema07");
  code = "?lomo";
  fx->XPSpecialCode(code);
  EXPECT_EQ(code, "first");
}

TEST_F(Commands, LabResultsNeedTheLab) {
  Run("lab+,lab-");
  EXPECT_EQ(XP().GetVariable("LabErgebnis"), "");
  EXPECT_TRUE(shown.empty());

  WriteLabFile();
  Run("lab");
  ASSERT_NE(fx->Dispatcher().Labs(), nullptr);
  Run("lab+");
  EXPECT_EQ(XP().GetVariable("LabErgebnis"), "Well done");
  Run("lab-");
  EXPECT_EQ(XP().GetVariable("LabErgebnis"), "No way");
  // Whatever stands between "lab" and the closing sign makes no difference to the result: this
  // takes the same rule as "lab+". Opening the lab records no page, so the three entries come from
  // the three results.
  Run("labsatz2+");
  EXPECT_EQ(XP().GetVariable("LabErgebnis"), "Well done");
  EXPECT_EQ(shown, (std::vector<std::string>{"laborergebnis.htx", "laborergebnis.htx",
                                             "laborergebnis.htx"}));

  // "deutsch" is switched on and off within one text, so the later command decides. "diktat" is
  // left on, which shows that the options are kept apart.
  Run("+diktat,+deutsch,-deutsch");
  EXPECT_TRUE(fx->Dispatcher().Labs()->Option("diktat"));
  EXPECT_FALSE(fx->Dispatcher().Labs()->Option("deutsch"));

  // A topic number that is not a number ends the text.
  Run("thema0x,+autolog");
  EXPECT_FALSE(app->settings.autoLogin);

  // Closing the lab destroys it, so Labs() is null again, but the result variable keeps its text.
  Run("exitlab,lab+");
  EXPECT_EQ(fx->Dispatcher().Labs(), nullptr);
  EXPECT_EQ(XP().GetVariable("LabErgebnis"), "Well done");
}

// "Delete all settings" (yes, or none there yet): the settings, an open high-score list and
// the lab's progress stay out of the file for the rest of the run, the exit included.
TEST_F(Commands, AfterDeleteAllSettingsNothingIsWritten) {
  // Hides the fixture's recorder of the same name for the length of this test.
  BoxRecorder boxes;
  boxes.SetAnswer(IDYES);  // the question's default is No
  for (bool storedBefore : {false, true}) {
    SCOPED_TRACE(storedBefore ? "settings deleted" : "no settings yet");
    std::filesystem::remove(prog.SettingsPath());
    if (storedBefore) {
      ASSERT_TRUE(WriteSettings(*app));
    }
    WriteLabFile();
    Run("lab");
    ASSERT_NE(fx->Dispatcher().Labs(), nullptr);
    // Leaves a high-score list open while the settings are deleted. Opening another list further
    // down would normally write this one, which is one of the ways the file could come back to
    // life.
    fx->Objectbase().OpenHighScores("ram");
    Run("unregistry");
    Run("exitlab");
    fx->Objectbase().OpenHighScores("senso");  // writes the list it replaces
    // Destroying the window runs what the program does on exit, so it must happen before the file
    // is read. The store below is a fresh one and sees what is on disk, not what the app still
    // holds in memory.
    fx.reset();
    SettingsStore store(prog.SettingsPath());
    store.Load();
    EXPECT_FALSE(store.KeyExists(kSettingsKey)) << prog.ReadSettingsFile();
    fx = std::make_unique<TFX>(*app);
    // The app lives on into the second round, so this flag is set again to let that round begin
    // like the first, with settings that count as loaded.
    app->settings.settingsLoaded = true;
  }
}

TEST_F(Commands, LabNavigationGoesToTheOpenLab) {
  Run("labnext,lablist,thema02");
  EXPECT_TRUE(shown.empty());  // without a lab nothing happens

  WriteLabFile();
  Run("lab,thema02");
  EXPECT_EQ(fx->Dispatcher().Labs()->CurrentTopic(), 2);
  EXPECT_FALSE(XP().GetVariable("LabSatz").empty());
  Run("labnext");
  // The step past the last sentence comes back to index 0, since each topic in the file has a
  // single sentence.
  EXPECT_EQ(fx->Dispatcher().Labs()->CurrentSentence(), 0);  // the topic's only sentence
  Run("lablist");
  // "lab" opens without showing a page; the two "labor.htx" entries come from "thema02" and
  // "labnext".
  EXPECT_EQ(shown, (std::vector<std::string>{"labor.htx", "labor.htx", "laborliste.htx"}));
}

TEST_F(Commands, ALabWithoutItsTopicFileIsReportedAndStaysClosed) {
  BoxRecorder boxes;
  app->settings.learningLanguage = "Spanish";
  // No topic file was written here, so "lab" fails with a message naming it. "labnext" then meets
  // no open lab and has nothing to do.
  Run("lab,labnext");
  EXPECT_EQ(fx->Dispatcher().Labs(), nullptr);
  ASSERT_FALSE(boxes.calls.empty());
  EXPECT_NE(boxes.calls.back().text.find("Spanish.lab"), std::string::npos);
  EXPECT_TRUE(shown.empty());
}

// Installed for all users, the program folder could not take the module: its language, lab
// topics, lab sounds and pages lie in the learner's data folder, and are found there.
TEST_F(Commands, ALanguageInTheLearnersDataFolderHasItsLabAndPages) {
  BoxRecorder boxes;
  const std::string data = app->settings.userDataFolder;
  // Writes into the learner's data folder, where prog.Write would use the program folder. The
  // parent folders are made first, because an output stream does not create them.
  auto write = [&](const std::string& relative, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(data + relative).parent_path());
    std::ofstream(data + relative, std::ios::binary) << bytes;
  };
  write("obj/Dutch.txt", "cat=kat\r\n");
  write("obj/Dutch/lab/kat.mp3", "mp3");
  write("interface/Dutch.lab", "**** Animals\r\nCat!=Kat!\r\n");
  write("hkiv/dutch.htx", DeflateZlib("<title>dutch</title>dutch\r\n"));
  // Of the files for this language, the translation table alone lies in the program folder, so the
  // lab has to bring together files from both places.
  prog.Write("interface/english uk.lab", "Cat!=Cat!\r\n");
  Run("lang=Dutch");
  ASSERT_EQ(fx->Objectbase().Language(), "Dutch");
  Run("lab");
  ASSERT_NE(fx->Dispatcher().Labs(), nullptr);
  // The text after << is evaluated only when the check fails, that is when calls has an entry, so
  // front() is not reached on an empty list.
  EXPECT_TRUE(boxes.calls.empty()) << boxes.calls.front().text;
  EXPECT_EQ(XP().GetVariable("LabSatz"), "Kat!");
  EXPECT_EQ(ExtractFilePath(XP().GetVariable("normal")), data + "obj/Dutch/lab/");
  EXPECT_TRUE(XP().HasCondition("normal")) << "the sentence's sound is there";
  // This page exists only in the data folder and the menu only in the program folder, so XPath()
  // tells which of the two was used.
  fx->ShowPage("dutch.htx");
  EXPECT_EQ(XP().XPath(), data + "hkiv/");
  fx->ShowPage("menu.htx");
  EXPECT_EQ(XP().XPath(), prog.Folder() + "hkiv/") << "the program's own pages first";
}

TEST_F(Commands, GamesOfTheObjectBase) {
  FakeGames& games = UseFakeGames();
  // The digit after "obj=" is a slot: 5 moves the object there, while 9 or a letter starts a trip
  // around it, and the id is what follows that one character. Ill-formed texts make no call:
  // "mem=3-4" lacks the slash, "mem=" is empty, and "s5", "s12" and "s" name no field. The
  // expected lists also fix the order, so "ram" opens its score list before it deals.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"obj=5cat", {"move 5 cat"}},
      {"obj=9cat", {"around cat"}},
      {"obj=xcat", {"around cat"}},
      {"class=fruit", {"class fruit"}},
      {"mem=3/4,mem=3-4,mem=", {"turn 3/4"}},
      {"bgr", {"colours", "trip page"}},
      {"ram", {"open ram", "deal", "memory page"}},
      {"gaps", {"gaps"}},
      {"hangman", {"open hm"}},
      {"s1,s4,s5,s12,s", {"field 1", "field 4"}},
      {"senso", {"open senso", "senso"}},
      {"super", {"super"}},
      {"sspeed+,sspeed-,sspeed,sspeedx", {"speed +", "speed -", "speed none", "speed x"}},
      {"smodus+,smodus", {"mode +", "mode none"}},
  };
  for (const auto& [text, expected] : cases) {
    games.calls.clear();
    Run(text);
    EXPECT_EQ(games.calls, expected) << text;
  }

  games.memory = 17;
  app->settings.userName = "ANN";
  games.calls.clear();
  Run("ramscore");
  EXPECT_EQ(games.calls, std::vector<std::string>{"score 17 ANN"});

  // The score must be read before it is reset: 23 goes to the page variable and to the score list,
  // and the game's own count ends at 0.
  games.senso = 23;
  games.calls.clear();
  Run("sensoscore");
  EXPECT_EQ(XP().GetVariable("sensoscore"), "23");
  EXPECT_EQ(games.senso, 0);
  EXPECT_EQ(games.calls, std::vector<std::string>{"score 23 ANN"});

  // Backspace goes back to the board before, when there is one, and a running game ends
  // first, as its own stop would.
  const struct {
    bool saved, running;
    std::vector<std::string> calls;
    bool halted;
  } backs[] = {{false, false, {}, false},
               {true, false, {"restore", "trip page"}, false},
               {true, true, {}, true},
               {false, true, {}, true}};
  for (const auto& b : backs) {
    SCOPED_TRACE(::testing::Message() << "saved " << b.saved << ", running " << b.running);
    games.calls.clear();
    games.saved = b.saved;
    games.running = b.running;
    // The third row leaves stop on, and GameRunning() takes it into account, so without this reset
    // the fourth row would no longer describe a running game.
    games.stop = false;
    int key = VK_BACK;
    fx->XPKeyDown(key, 0);
    EXPECT_EQ(games.calls, b.calls);
    EXPECT_EQ(games.stop, b.halted);
  }

  games.stop = false;
  Run("halt");
  EXPECT_TRUE(games.stop);
}

// On the menu with no board before, Backspace leaves the menu where it is.
TEST_F(Commands, BackspaceWithoutABoardBeforeDoesNothing) {
  Run("name");
  ASSERT_EQ(XP().title, "menu");
  int key = VK_BACK;
  fx->XPKeyDown(key, 0);
  EXPECT_EQ(XP().title, "menu");
}

// Sends a command from the event queue once the Hangman loop runs, as a click would.
class CommandWhileHangmanRuns : public Control {
 public:
  // Must be created before the command that starts the game, because that command does not return
  // until the game's loop ends. The first message then waits in the queue until a loop takes it
  // out.
  CommandWhileHangmanRuns(TFX& fx, std::string command) : fx_(fx), command_(std::move(command)) {
    PostMessage(1, 0);
  }
  void HandleMessage(int, std::intptr_t) override {
    // The game may not exist yet, or exist without running, when the message arrives. In both
    // cases the control posts itself another message; once the command is sent it posts no more,
    // so it goes out once.
    THangman* game = fx_.Dispatcher().Hangman();
    if (game && game->Running())
      fx_.XPCommand(command_);
    else
      PostMessage(1, 0);
  }

 private:
  TFX& fx_;
  std::string command_;
};

TEST_F(Commands, HangmanLivesUntilFreed) {
  Run("hmcont,hmx,hmstop");  // no game: nothing happens
  EXPECT_EQ(fx->Dispatcher().Hangman(), nullptr);
  // Words without pictures: the game says why it cannot start and the page stays.
  app->settings.userName = "ANN";
  Run("hangman");
  ASSERT_NE(fx->Dispatcher().Hangman(), nullptr);
  EXPECT_EQ(fx->Dispatcher().Hangman()->UserName(), "ANN");
  EXPECT_EQ(boxes.calls.size(), 1u);
  EXPECT_TRUE(shown.empty());

  // With pictures the game runs until "hmstop" arrives, then shows its scores.
  fx.reset();
  prog.Write("kiv.626", DeflateZlib(std::string("ID=cat\0IM=cat.jpg\0ID=dog\0\0", 27)));
  prog.Write("obj/Spanish/voc/perro.mp3", "not really a sound");
  prog.Write("hkiv/free.htx", DeflateZlib(std::string("$[hangman]\r\n")));
  fx = std::make_unique<TFX>(*app);
  fx->OnPageShown = [this](const std::string& path) { shown.push_back(path.substr(path.rfind('/') + 1)); };
  {
    // The inner block ends this helper's life before the next one is made, so two of them are not
    // waiting for the same game.
    CommandWhileHangmanRuns stop(*fx, "hmstop");
    Run("hangman");
  }
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "freescore.htx");
  // Kept to compare addresses later: the second start has to return this very object, which is why
  // it still carries ANN after the settings changed to BEA.
  THangman* game = fx->Dispatcher().Hangman();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->stop);
  app->settings.userName = "BEA";
  {
    CommandWhileHangmanRuns stop(*fx, "hmstop");
    Run("hangman");
  }
  EXPECT_EQ(fx->Dispatcher().Hangman(), game);  // reused, with its own user
  EXPECT_EQ(game->UserName(), "ANN");
  // Freed from inside its loop: it goes once the loop has returned.
  {
    CommandWhileHangmanRuns free(*fx, "hmfree");
    Run("hangman");
  }
  // After this the local pointer game no longer refers to a living object and must not be used.
  EXPECT_EQ(fx->Dispatcher().Hangman(), nullptr);
}

TEST_F(Commands, VegasCommandsNeedARunningGame) {
  // Taken before the commands so the check does not depend on the default speed. Without a game,
  // "vspeed+" must leave the stored setting alone too.
  int speed = app->settings.vegasSpeed;
  Run("vclick,stop,vspeed+");
  EXPECT_EQ(app->settings.vegasSpeed, speed);
  // Neither word has a picture: the learner is told, and no game stays behind.
  Run("vegas");
  EXPECT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(fx->Dispatcher().Vegas(), nullptr);
}

TEST_F(Commands, MusicVolumeSteps) {
  int before = fx->Music()->Volume();
  Run("mp3vol+,mp3vol+,mp3vol-,mp3vol-,mp3vol-,mp3volx");
  // The volume is kept in three places, the music, the page variable and the settings, and one
  // command has to bring all three to the same value.
  EXPECT_EQ(fx->Music()->Volume(), before - 2);
  EXPECT_EQ(XP().GetVariable("mp3vol"), std::to_string(before - 2));
  EXPECT_EQ(app->settings.musicVolume, before - 2);
}

// Answers the window's file chooser once it is open, with keys and typed letters as a
// person would: "Return", "Escape", "Backspace" or letters to type.
class ChooserAnswer : public Control {
 public:
  ChooserAnswer(TFX& fx, std::vector<std::string> steps) : fx_(fx), steps_(std::move(steps)) {
    PostMessage(1, 0);
  }
  void HandleMessage(int, std::intptr_t) override {
    if (!fx_.Chooser()) {
      // Gives up at the 1000th message, so a chooser that does not open cannot keep the queue busy
      // forever; sawChooser then stays false and tells the test.
      if (++waits_ < 1000) PostMessage(1, 0);
      return;
    }
    sawChooser = true;
    for (const std::string& step : steps_) {
      // A step that is no key name gives 0 here and is typed as text, so "s" goes to the chooser
      // as a letter.
      int key = step == "Return" ? VK_RETURN : step == "Escape" ? VK_ESCAPE
                : step == "Backspace" ? VK_BACK : 0;
      if (key) fx_.InjectKeyDown(key);
      else fx_.InjectText(step);
    }
  }
  bool sawChooser = false;

 private:
  TFX& fx_;
  std::vector<std::string> steps_;
  int waits_ = 0;
};

TEST_F(Commands, MusicFolderFromTheChosenFile) {
  prog.Write("songs/a.mp3", "x");
  prog.Write("songs/b.mp3", "x");
  std::string before = XP().GetVariable("mp3dir");
  {
    // "s" picks the songs folder, Return goes into it, and Escape leaves without a choice. The
    // second round replaces Escape with another Return, which takes the listed file.
    ChooserAnswer cancel(*fx, {"s", "Return", "Escape"});
    Run("mp3dir");
    EXPECT_TRUE(cancel.sawChooser);
    EXPECT_EQ(fx->Chooser(), nullptr) << "closed again";
  }
  EXPECT_EQ(XP().GetVariable("mp3dir"), before);
  shown.clear();
  ChooserAnswer choose(*fx, {"s", "Return", "Return"});
  Run("mp3dir");
  // The choice is a file, but what is kept is its folder, with a closing slash. The count of 2
  // covers both files in it, not just the chosen one.
  EXPECT_EQ(XP().GetVariable("mp3dir"), prog.Folder() + "songs/");
  EXPECT_EQ(XP().GetVariable("mp3count"), "2");
  EXPECT_EQ(shown.size(), 1u);  // the page again
}

TEST_F(Commands, MusicKeysDoNotReachTheMusicWhileTheChooserIsOpen) {
  prog.Write("songs/a.mp3", "");
  // Replaces the empty file with a real tone, since this test needs music that actually plays.
  test::WriteSineWav(prog.Folder() + "songs/a.mp3", 5000);
  {
    ChooserAnswer choose(*fx, {"s", "Return", "Return"});
    Run("mp3dir");
  }
  Run("mp3test");
  TMusic* music = fx->Music();
  // The music has to be playing before the chooser opens; otherwise there would be nothing for its
  // keys to reach by mistake.
  music->WaitForStart();
  const int volume = music->Volume();
  // Down moves the chooser's selection, not the volume; Escape then cancels.
  struct Downs : Control {
    // A struct inside the test body cannot use the fixture's members, so it carries its own
    // pointer to the window, set before the first message is posted.
    TFX* fx = nullptr;
    bool done = false;
    void HandleMessage(int, std::intptr_t) override {
      if (!fx->Chooser()) {
        if (!done) PostMessage(1, 0);
        return;
      }
      done = true;
      fx->InjectKeyDown(VK_DOWN);
      fx->InjectKeyDown(VK_UP);
      fx->InjectKeyDown(VK_ESCAPE);
    }
  } downs;
  downs.fx = fx.get();
  downs.PostMessage(1, 0);
  Run("mp3dir");
  EXPECT_TRUE(downs.done);
  EXPECT_EQ(music->Volume(), volume);
  Run("musicstop");
}

TEST_F(Commands, MusicOnOffAndStop) {
  // Long enough not to end during the test; the mixer knows the tone by its content.
  prog.Write("songs/a.mp3", "");
  test::WriteSineWav(prog.Folder() + "songs/a.mp3", 5000);
  {
    ChooserAnswer choose(*fx, {"s", "Return", "Return"});
    Run("mp3dir");
  }
  TMusic* music = fx->Music();
  ASSERT_EQ(music->TrackCount(), 1);
  EXPECT_EQ(XP().GetVariable("mp3on"), "off");
  // "mp3test" switches between on and off, while "musicstop" ends in off from either state. The
  // steps go off, on, off, on, off, off, so a stop is tried with music playing as well as with
  // none.
  struct Step {
    const char* command;
    bool playing;
  } steps[] = {{"musicstop", false}, {"mp3test", true},   {"mp3test", false},
               {"mp3test", true},    {"musicstop", false}, {"musicstop", false}};
  for (const Step& step : steps) {
    Run(step.command);
    EXPECT_EQ(XP().GetVariable("mp3on"), step.playing ? "on" : "off") << step.command;
    // Starting may still be under way when the command returns, so the test waits before asking
    // whether music plays.
    music->WaitForStart();
    EXPECT_EQ(music->IsPlaying(), step.playing) << step.command;
  }
  EXPECT_EQ(music->CurrentTrack(), prog.Folder() + "songs/a.mp3");
}

TEST_F(Commands, ChosenMusicFolderThatIsGoneIsReported) {
  prog.Write("songs/a.mp3", "x");
  prog.Write("gone/b.mp3", "x");
  {
    ChooserAnswer choose(*fx, {"s", "Return", "Return"});
    Run("mp3dir");
  }
  boxes.calls.clear();
  // The folder goes away between the choice and its use.
  struct Remover : Control {
    TFX* fx = nullptr;
    std::string folder;
    bool done = false;
    void HandleMessage(int, std::intptr_t) override {
      if (!fx->Chooser()) {
        if (!done) PostMessage(1, 0);
        return;
      }
      done = true;
      fx->InjectKeyDown(VK_BACK);  // from songs/ up to the program folder
      fx->InjectText("g");
      fx->InjectKeyDown(VK_RETURN);
      // Has to fall between the two Returns: the first goes into the folder while it still exists,
      // and the second picks a file that is still listed but already gone.
      std::filesystem::remove_all(folder);
      fx->InjectKeyDown(VK_RETURN);  // the file that was listed
    }
  } remover;
  remover.fx = fx.get();
  remover.folder = prog.Folder() + "gone";
  remover.PostMessage(1, 0);
  Run("mp3dir");
  ASSERT_TRUE(remover.done);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, "No music in " + prog.Folder() + "gone/");
  // The mask keeps just the icon bits of the box's flags, so the check does not depend on which
  // buttons it has.
  EXPECT_EQ(boxes.calls[0].flags & 0xF0u, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(XP().GetVariable("mp3dir"), prog.Folder() + "songs/") << "the old folder stays";
  EXPECT_EQ(XP().GetVariable("mp3count"), "1");
}

}  // namespace
}  // namespace kiv
