#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/app.h"
#include "app/app_test_support.h"
#include "app/command_dispatcher.h"
#include "app/helpers.h"
#include "app/main_window.h"
#include "app/sprache.h"
#include "games/objectbase.h"
#include "page/named_rects.h"
#include "view/xpage.h"
#include "platform/event_loop.h"
#include "platform/image_io.h"
#include "platform/inflate.h"
#include "platform/keys.h"
#include "platform/settings_store.h"
#include "sound/music.h"
#include "support/sound_files.h"

namespace kiv {
namespace {

using testing::BoxRecorder;
using testing::TempProgram;

// A program folder with the start pages and one interface language.
void WriteStartPages(const TempProgram& prog) {
  for (const char* page : {"welcome", "nolang", "languages", "name", "menu", "options"})
    prog.Write(std::string("hkiv/") + page + ".htx",
               DeflateZlib(std::string("<title>") + page + "</title>" + page + "\r\n"));
  prog.Write("interface/english.txt", "welcome=Welcome\nanonym=NOBODY\nhello=Hello there\n");
  prog.Write("interface/deutsch.txt", "welcome=Willkommen\nhello=Hallo\n");
}

struct StartCase {
  const char* title;
  std::vector<std::string> args;
  std::function<void(const TempProgram&)> setup;
  std::vector<std::string> pages;
  std::vector<std::pair<std::string, std::string>> variables;  // value "*" = not empty
};

TEST(StartPage, ChoosesAmongFourPages) {
  auto language = [](const TempProgram& p) {
    p.Write("obj/Spanish.txt", "cat=gato\n");
    p.MakeDir("obj/Spanish/voc");
  };
  const StartCase cases[] = {
      {"no interface language: welcome, whatever else is known", {"n=Ann"}, language,
       {"welcome.htx"}, {{"welcome", "*"}, {"moddir", "mod/"}}},
      {"no learning language installed: nolang", {"i=english"}, nullptr, {"nolang.htx"},
       {{"moddir", "mod/"}, {"langs", ""}}},
      {"installed languages that the object base cannot use: languages", {"i=english"},
       [](const TempProgram& p) {
         p.MakeDir("obj/Broken");
         std::filesystem::create_symlink(p.Folder() + "obj/nowhere", p.Folder() + "obj/Broken.txt");
       },
       {"languages.htx"}, {{"back", ""}, {"langs", "*"}}},
      {"no user name: name page, twice", {"i=english"}, language, {"name.htx", "name.htx"},
       {{"sprache", "Spanish"}}},
      {"known user: menu", {"i=english", "n=Ann"}, language, {"menu.htx"},
       {{"user", "Ann"}, {"sprache", "Spanish"}}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    WriteStartPages(prog);
    if (c.setup) c.setup(prog);
    BoxRecorder boxes;
    auto app = StartedApp(prog, c.args);
    TFX fx(*app);
    ASSERT_FALSE(c.pages.empty());
    EXPECT_EQ(fx.XP().XFile(), c.pages.back());
    EXPECT_TRUE(fx.Shown());

    // Again, as "startup" and "retry" do, watching every page set.
    fx.XP().SetVariable("back", "x");
    std::vector<std::string> shown;
    fx.OnPageShown = [&](const std::string& path) { shown.push_back(path); };
    fx.ShowStartPage();
    std::vector<std::string> expected;
    for (const std::string& p : c.pages) expected.push_back(prog.Folder() + "hkiv/" + p);
    EXPECT_EQ(shown, expected);
    for (const auto& [name, value] : c.variables) {
      std::string got = fx.XP().GetVariable(name);
      if (value == "*")
        EXPECT_FALSE(got.empty()) << name;
      else if (value == "mod/")
        EXPECT_EQ(got, prog.Folder() + "mod/") << name;
      else
        EXPECT_EQ(got, value) << name;
    }
    EXPECT_TRUE(boxes.calls.empty()) << boxes.calls.front().text;
  }
}

TEST(MainWindow, F5SwitchesBetweenFullScreenAndWindow) {
  TempProgram prog;
  WriteStartPages(prog);
  BoxRecorder boxes;
  auto app = StartedApp(prog, {});
  TFX fx(*app);  // full screen on a 1024 x 768 screen
  EXPECT_EQ(fx.XP().Bounds(), MakeRect(0, 0, 800, 600));
  EXPECT_EQ(fx.Width(), 800);
  EXPECT_EQ(fx.View().Dest(), MakeRect(0, 0, 1024, 768));

  int key = VK_F5;
  fx.FormKeyDown(key, 0);
  EXPECT_EQ(key, VK_F5);  // not consumed
  EXPECT_TRUE(app->settings.windowMode);
  EXPECT_EQ(fx.XP().Bounds(), MakeRect(0, 0, 800, 600));
  EXPECT_TRUE(fx.View().Identity());

  fx.InjectKeyDown(VK_F5);
  EXPECT_FALSE(app->settings.windowMode);
  EXPECT_EQ(fx.View().WindowWidth(), 1024);
  EXPECT_TRUE(fx.Shown());
}

// Full screen fills the screen with the page, its aspect kept: a click where a link shows
// on the screen reaches that link, whatever the screen's size.
TEST(MainWindow, FullScreenScalesThePageAndClicksFindTheirLinks) {
  TempProgram prog;
  WriteStartPages(prog);
  std::string menu = "<title>menu</title>";
  for (const char* name : {"one", "two", "three", "four"}) {
    menu += std::string("<a href=\"") + name + ".htx\">" + name + "</a><br>\r\n";
    prog.Write(std::string("hkiv/") + name + ".htx",
               DeflateZlib(std::string("<title>") + name + "</title>" + name));
  }
  menu += "<p align=right><a href=\"four.htx\">far right</a>";
  prog.Write("hkiv/menu.htx", DeflateZlib(menu));
  prog.Write("obj/Spanish.txt", "cat=gato\n");
  prog.MakeDir("obj/Spanish/voc");

  const std::tuple<int, int, Rect> screens[] = {
      {800, 600, MakeRect(0, 0, 800, 600)},
      {1920, 1080, MakeRect(240, 0, 1440, 1080)},
      {1366, 768, MakeRect(171, 0, 1024, 768)},
      {1280, 1024, MakeRect(0, 32, 1280, 960)},
  };
  for (const auto& [w, h, dest] : screens) {
    BoxRecorder boxes;
    auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=Ann"});
    app->screenOverride = ScreenInfo{w, h, 24};
    TFX fx(*app);
    ASSERT_TRUE(fx.XP().XFile().ends_with("menu.htx"));
    ASSERT_EQ(fx.View().Dest(), dest) << w << "x" << h;
    fx.Repaint();
    ASSERT_EQ(fx.Frame().Width(), w);
    ASSERT_TRUE(fx.XP().linkRects);
    const int count = fx.XP().linkRects->Count();
    ASSERT_GE(count, 5);
    for (int i = 0; i < count; ++i) {
      const Rect link = (*fx.XP().linkRects)[i].rect;
      const std::string target = fx.XP().linkRects->Name((*fx.XP().linkRects)[i].nameIndex);
      // The centre of the link, where the screen shows it (worked out here on its own).
      const double scale = static_cast<double>(dest.Width()) / 800;
      const Point shown{dest.left + static_cast<int>(((link.left + link.right) / 2 + 0.5) * scale),
                        dest.top + static_cast<int>(((link.top + link.bottom) / 2 + 0.5) * scale)};
      const Point at = fx.WindowToClient(shown);
      EXPECT_EQ(at, (Point{(link.left + link.right) / 2, (link.top + link.bottom) / 2}))
          << w << "x" << h << " " << target;
      fx.InjectMouseDown(MouseButton::Left, at.x, at.y);
      fx.InjectMouseUp(MouseButton::Left, at.x, at.y);
      EXPECT_TRUE(fx.XP().XFile().ends_with(target)) << w << "x" << h << " " << target;
      fx.ShowPage("menu.htx");
    }
    // The bars hit nothing.
    if (dest.left > 0) {
      EXPECT_LT(fx.WindowToClient({dest.left - 1, h / 2}).x, 0);
    }
    if (dest.top > 0) {
      EXPECT_LT(fx.WindowToClient({w / 2, dest.top - 1}).y, 0);
    }
  }
}

TEST(MainWindow, StartsInWindowModeWhenAsked) {
  TempProgram prog;
  WriteStartPages(prog);
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"window"});
  TFX fx(*app);
  EXPECT_EQ(fx.XP().Bounds(), MakeRect(0, 0, 800, 600));
  EXPECT_EQ(fx.Width(), 800);
}

TEST(MainWindow, MusicKeysAreNotConsumedWhileNoMusicPlays) {
  TempProgram prog;
  WriteStartPages(prog);
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english"});
  TFX fx(*app);
  ASSERT_NE(fx.Music(), nullptr);
  for (int k : {VK_UP, VK_DOWN, VK_RIGHT, VK_LEFT}) {
    int key = k;
    fx.FormKeyDown(key, 0);
    EXPECT_EQ(key, k);
  }
  // The page has the keyboard, so the keys go on to it.
  EXPECT_EQ(fx.FocusedControl(), &fx.XP());
  EXPECT_EQ(app->settings.musicVolume, -12);
  EXPECT_EQ(fx.XP().GetVariable("mp3vol"), "-12");
}

TEST(MainWindow, MusicKeysWhileMusicPlays) {
  TempProgram prog;
  WriteStartPages(prog);
  prog.Write("mp3/a.mp3", "");
  test::WriteSineWav(prog.Folder() + "mp3/a.mp3", 5000);  // known by its content
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english"});
  TFX fx(*app);
  ASSERT_EQ(fx.Music()->TrackCount(), 1);
  ASSERT_TRUE(fx.Music()->Toggle());
  fx.Music()->WaitForStart();
  ASSERT_TRUE(fx.Music()->IsPlaying());
  struct Case {
    int key;
    int volume;
  } cases[] = {{VK_UP, -10}, {VK_UP, -8}, {VK_DOWN, -10}};
  for (const Case& c : cases) {
    int key = c.key;
    fx.FormKeyDown(key, 0);
    EXPECT_EQ(key, 0) << "consumed";
    EXPECT_EQ(fx.Caption(), "Volume: " + std::to_string(c.volume));
    EXPECT_EQ(app->settings.musicVolume, c.volume);
    EXPECT_EQ(fx.XP().GetVariable("mp3vol"), std::to_string(c.volume));
  }
  int key = VK_RIGHT;
  fx.FormKeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(fx.Caption(), prog.Folder() + "mp3/a.mp3");
  fx.Music()->Stop();
}

// No sound device can be opened (SDL has no such driver): the learner is told once, in the
// interface language, the system's reason goes to the log, and the music line says "off"
// however often the music is switched on.
TEST(MainWindow, WithoutASoundDeviceTheLearnerIsToldOnceAndTheMusicIsOff) {
  const std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
  setenv("SDL_AUDIODRIVER", "kiv626-none", 1);
  TempProgram prog;
  WriteStartPages(prog);
  prog.Write("interface/english.txt", "anonym=NOBODY\nsnd_nodevice=No sound device.\n");
  prog.Write("obj/Spanish.txt", "cat=gato\n");
  prog.MakeDir("obj/Spanish/voc");
  prog.Write("mp3/a.mp3", "");
  test::WriteSineWav(prog.Folder() + "mp3/a.mp3", 5000);
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english", "n=Ann"});
  TFX fx(*app);
  ASSERT_EQ(fx.XP().XFile(), "menu.htx");
  ::testing::internal::CaptureStderr();
  // The menu's music link: the switch, then the menu again.
  fx.XPCommand("mp3test");
  fx.ShowPage("menu.htx");
  fx.Music()->WaitForStart();
  if (fx.Music()->IsPlaying()) {
    ::testing::internal::GetCapturedStderr();
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    GTEST_SKIP() << "an earlier test of this process opened the sound device";
  }
  for (int i = 0; i < 500 && boxes.calls.empty(); ++i) {
    EventLoop::Instance().ProcessMessages();
    if (boxes.calls.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("kiv626-none"), std::string::npos);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"No sound device."});
  EXPECT_EQ(fx.XP().GetVariable("mp3on"), "off");
  EXPECT_EQ(fx.XP().XFile(), "menu.htx");
  // Switched on again: nothing starts, nothing counts as playing, nothing is said twice.
  fx.XPCommand("mp3test");
  EXPECT_FALSE(fx.Music()->IsPlaying());
  EXPECT_EQ(fx.XP().GetVariable("mp3on"), "off");
  app->playSound(prog.Folder() + "mp3/a.mp3");
  EventLoop::Instance().ProcessMessages();
  EXPECT_EQ(boxes.calls.size(), 1u);
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
}

TEST(MainWindow, MusicEventShowsTheTrackAsCaption) {
  TempProgram prog;
  WriteStartPages(prog);
  BoxRecorder boxes;
  auto app = StartedApp(prog, {});
  TFX fx(*app);
  EXPECT_EQ(fx.Caption(), "*kiv 626");
  fx.FormMessage(kMsgMusicEvent + 1, 0);  // other messages leave it alone
  EXPECT_EQ(fx.Caption(), "*kiv 626");
  fx.FormMessage(kMsgMusicEvent, 0);
  EXPECT_EQ(fx.Caption(), fx.Music()->CurrentTrack());
}

TEST(MainWindow, SpecialCodesAnswerFromTheInterfaceTexts) {
  TempProgram prog;
  WriteStartPages(prog);
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english"});
  TFX fx(*app);
  struct Case {
    std::string code;
    std::string expected;
  };
  const Case cases[] = {
      {"#hello", "Hello there"}, {"#HELLO", "Hello there"}, {"#unknown", ""},
      {"prgdir", prog.Folder()}, {"version", VersionString()}, {"other", "other"},
  };
  for (const Case& c : cases) {
    std::string code = c.code;
    fx.XPSpecialCode(code);
    EXPECT_EQ(code, c.expected) << c.code;
  }
}

TEST(MainWindow, StartCommands) {
  TempProgram prog;
  WriteStartPages(prog);
  prog.Write("obj/Spanish.txt", "cat=gato\n");
  prog.MakeDir("obj/Spanish");
  BoxRecorder boxes;
  auto app = StartedApp(prog, {});
  TFX fx(*app);
  EXPECT_EQ(fx.XP().XFile(), "welcome.htx");

  // The welcome page's link: load the language, continue the start.
  fx.XPCommand("intl=deutsch.txt,startup");
  EXPECT_EQ(app->settings.interfaceLanguage, "deutsch");
  EXPECT_EQ(fx.XP().XFile(), "name.htx");
  std::string code = "#hello";
  fx.XPSpecialCode(code);
  EXPECT_EQ(code, "Hallo");

  // A file name that leaves the interface folder is not loaded.
  prog.Write("evil.txt", "welcome=x\nhello=evil\n");
  fx.XPCommand("intl=../evil.txt");
  EXPECT_EQ(app->settings.interfaceLanguage, "deutsch");

  fx.XPCommand("intl=english.txt,interface");
  EXPECT_EQ(fx.XP().GetVariable("interface"),
            "<a href=\"\xA7[intl=deutsch.txt,interface]options.htx\">deutsch</a>  | <u>english</u> ");

  // A language that cannot be used ends the whole command text.
  fx.XP().SetVariable("name", "");
  fx.XPCommand("lang=Klingon,name");
  EXPECT_EQ(fx.XP().XFile(), "name.htx");
  fx.XP().SetVariable("name", "jo\xE9 b");
  fx.XPCommand("lang=Spanish,name");
  EXPECT_EQ(app->settings.userName, "JO\xC9 B");
  EXPECT_EQ(fx.XP().GetVariable("user"), "JO\xC9 B");
  EXPECT_EQ(fx.XP().XFile(), "menu.htx");
  fx.XP().SetVariable("name", "");
  fx.XPCommand("name");
  EXPECT_EQ(app->settings.userName, "NOBODY");

  EventLoop::Instance().ResetTerminated();
  fx.XPCommand("end");
  EXPECT_TRUE(EventLoop::Instance().Terminated());
  EventLoop::Instance().ResetTerminated();
}

TEST(StartPage, TheNamePageShowsWhetherTheNameIsRemembered) {
  for (bool remembered : {false, true}) {
    SCOPED_TRACE(remembered ? "remembered" : "not remembered");
    TempProgram prog;
    WriteStartPages(prog);
    prog.Write("obj/Spanish.txt", "cat=gato\n");
    prog.MakeDir("obj/Spanish");
    auto app = StartedApp(prog, {"i=english"});
    TFX fx(*app);
    ASSERT_EQ(fx.XP().XFile(), "name.htx");
    // The box's link as the learner ticks (or unticks) it, then the start page once more.
    fx.XP().SetCondition("autolog", !remembered);
    fx.XPCommand(remembered ? "+autolog" : "-autolog");
    fx.ShowStartPage();
    EXPECT_EQ(fx.XP().XFile(), "name.htx");
    EXPECT_EQ(fx.XP().HasCondition("autolog"), remembered);
  }
}

TEST(MainWindow, DestroyWritesTheSettingsBack) {
  TempProgram prog;
  WriteStartPages(prog);
  prog.Write("obj/Spanish.txt", "cat=gato\n");
  prog.MakeDir("obj/Spanish");
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english", "n=Ann"});
  {
    TFX fx(*app);
    int key = VK_F5;
    fx.FormKeyDown(key, 0);
    EXPECT_EQ(app->objectbase, &fx.Objectbase());
  }
  EXPECT_EQ(app->objectbase, nullptr);
  EXPECT_EQ(app->sprache, nullptr);
  SettingsStore store(prog.SettingsPath());
  store.Load();
  EXPECT_EQ(store.ReadString(kSettingsKey, "interface"), "english");
  EXPECT_EQ(store.ReadString(kSettingsKey, "learn"), "Spanish");
  EXPECT_EQ(store.ReadString(kSettingsKey, "name"), "Ann");
  EXPECT_EQ(store.ReadBool(kSettingsKey, "Window"), true);
}

TEST(MainWindow, CloseStopsGameLoops) {
  TempProgram prog;
  WriteStartPages(prog);
  BoxRecorder boxes;
  auto app = StartedApp(prog, {});
  TFX fx(*app);
  bool canClose = false;
  fx.FormCloseQuery(canClose);
  EXPECT_TRUE(canClose);
  EXPECT_TRUE(fx.Objectbase().stop);
}

// Moves the loop's frozen clock one millisecond per pass of the event queue, and closes the
// window once the clock has gone `closeAfter` past the start (0: at once, before the command).
class ClosingTicker : public Control {
 public:
  ClosingTicker(TFX& fx, std::uint32_t closeAfter) : fx_(fx), closeAfter_(closeAfter) {
    start_ = EventLoop::Instance().Now();
    if (closeAfter_ == 0) {  // closed before the command gets its turn
      closedAt = start_;
      fx_.Close();
    }
    PostMessage(1, 0);
  }
  void HandleMessage(int, std::intptr_t) override {
    EventLoop& loop = EventLoop::Instance();
    loop.AdvanceClock(1);
    if (closedAt == 0 && loop.Now() - start_ >= closeAfter_) {
      closedAt = loop.Now();
      fx_.Close();
    }
    PostMessage(1, 0);
  }
  std::uint32_t closedAt = 0;

 private:
  TFX& fx_;
  std::uint32_t closeAfter_;
  std::uint32_t start_ = 0;
};

// Game commands run inside the command handler and let messages in while they run; closing
// the window from one of those messages must let the command return within 200 ms of the
// loop's clock, whatever the game is doing then. Hangman and the trip move wait for the
// learner and run until they are stopped; gaps and memory deal their boards between messages.
TEST(MainWindow, ClosingTheWindowEndsEveryGameLoopAtOnce) {
  struct Case {
    const char* title;
    std::function<std::string(TXObjectbase&)> command;
    bool waits;  // still running when the window closes
    std::vector<std::uint32_t> closeAfters;
  };
  const Case cases[] = {
      {"trip move", [](TXObjectbase& base) { return "obj=0" + base.Object(base.Trip()[0]).ID; }, true,
       {5, 30, 90}},
      {"hangman", [](TXObjectbase&) { return std::string("hangman"); }, true, {0, 1, 30, 1500}},
      {"vegas", [](TXObjectbase&) { return std::string("vegas"); }, true, {0}},
      {"gaps", [](TXObjectbase&) { return std::string("gaps"); }, false, {1, 5}},
      {"memory", [](TXObjectbase&) { return std::string("ram"); }, false, {1, 5, 30}},
  };
  for (const Case& c : cases) {
    for (std::uint32_t closeAfter : c.closeAfters) {
      SCOPED_TRACE(std::string(c.title) + " closed after " + std::to_string(closeAfter));
      TempProgram prog;
      WriteStartPages(prog);
      for (const char* page : {"trip", "gaps", "ram", "free", "freescore", "vegas", "vegasscore"})
        prog.Write(std::string("hkiv/") + page + ".htx", DeflateZlib(std::string(page) + "\r\n"));
      std::string objects, words;
      for (int i = 0; i < 20; ++i) {
        const std::string id = "o" + std::to_string(i), end(1, '\0');
        objects += "ID=" + id + end + "IM=" + id + ".jpg" + end + "CL=things" + end;
        words += id + "=word" + std::to_string(i) + "\n";
        prog.Write("obj/Spanish/voc/word" + std::to_string(i) + ".mp3", "not a sound");
      }
      objects += std::string(1, '\0');
      prog.Write("kiv.626", DeflateZlib(objects));
      prog.Write("obj/Spanish.txt", words);
      BoxRecorder boxes;
      auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=Ann"});
      TFX fx(*app);
      EventLoop& loop = EventLoop::Instance();
      loop.ResetTerminated();
      fx.XPCommand("lang=Spanish");
      fx.XPCommand("class=things");
      const std::string command = c.command(fx.Objectbase());

      loop.UseManualClock(true);
      {
        ClosingTicker ticker(fx, closeAfter);
        fx.XPCommand(command);
        if (c.waits) {
          ASSERT_NE(ticker.closedAt, 0u) << "the game ended before the window closed";
        }
        if (ticker.closedAt != 0) {
          EXPECT_LE(loop.Now() - ticker.closedAt, 200u);
        }
      }
      loop.UseManualClock(false);
      if (c.waits) {
        EXPECT_TRUE(loop.Terminated());
      }
      loop.ResetTerminated();
    }
  }
}

// Senso, the slide show and Vegas run inside their commands as well: closing the window in
// the middle of each must let its command return at once.
TEST(MainWindow, ClosingTheWindowEndsSensoSuperAndVegasAtOnce) {
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"senso", 600}, {"senso", 3000}, {"super", 700}, {"super", 2500}, {"vegas", 300}, {"vegas", 4600}};
  for (const auto& [command, closeAfter] : cases) {
    SCOPED_TRACE(::testing::Message() << command << " " << closeAfter);
    TempProgram prog;
    WriteStartPages(prog);
    for (const char* page : {"senso", "super", "vegas", "vegasscore"})
      prog.Write(std::string("hkiv/") + page + ".htx", DeflateZlib(std::string(page) + "\r\n"));
    std::string objects, words;
    for (int i = 0; i < 8; ++i) {
      const std::string id = "o" + std::to_string(i), end(1, '\0');
      objects += "ID=" + id + end + "IM=" + id + ".bmp" + end;
      words += id + "=word" + std::to_string(i) + "\n";
      prog.Write("hkiv/img/" + id + ".bmp", EncodeBmp(Bitmap(240, 160, RGBColor(30 * i, 90, 200))));
      prog.Write("obj/Spanish/voc/word" + std::to_string(i) + ".mp3", "sound");
    }
    prog.Write("kiv.626", DeflateZlib(objects + std::string(1, '\0')));
    prog.Write("obj/Spanish.txt", words);
    BoxRecorder boxes;
    auto app = StartedApp(prog, {"i=english", "l=Spanish"});
    TFX fx(*app);
    EventLoop& loop = EventLoop::Instance();
    loop.ResetTerminated();
    fx.XPCommand("lang=Spanish");

    loop.UseManualClock(true);
    {
      ClosingTicker ticker(fx, closeAfter);
      fx.XPCommand(command);
      ASSERT_NE(ticker.closedAt, 0u) << "the game ended before the window closed";
      EXPECT_LE(loop.Now() - ticker.closedAt, 30u);
    }
    loop.UseManualClock(false);
    EXPECT_TRUE(loop.Terminated());
    EXPECT_EQ(fx.Dispatcher().Vegas(), nullptr);
    EXPECT_TRUE(boxes.calls.empty()) << boxes.calls[0].text;
    loop.ResetTerminated();
  }
}

// Eight objects with pictures and sounds in "Spanish", and the pages of the games drawn
// over their own page (with Hangman's).
void WriteDrawnGames(const TempProgram& prog) {
  WriteStartPages(prog);
  for (const char* page : {"senso", "super", "vegas", "vegasscore", "free", "freescore", "trip"})
    prog.Write(std::string("hkiv/") + page + ".htx", DeflateZlib(std::string(page) + "\r\n"));
  std::string objects, words;
  for (int i = 0; i < 8; ++i) {
    const std::string id = "o" + std::to_string(i), end(1, '\0');
    objects += "ID=" + id + end + "IM=" + id + ".bmp" + end;
    words += id + "=word" + std::to_string(i) + "\n";
    prog.Write("hkiv/img/" + id + ".bmp", EncodeBmp(Bitmap(240, 160, RGBColor(30 * i, 90, 200))));
    prog.Write("obj/Spanish/voc/word" + std::to_string(i) + ".mp3", "sound");
  }
  prog.Write("kiv.626", DeflateZlib(objects + std::string(1, '\0')));
  prog.Write("obj/Spanish.txt", words);
}

// Moves the loop's frozen clock one millisecond per pass of the event queue and, `after`
// past the start, runs `act` once (as a key or click arriving then would). A game still
// running `giveUp` after that is ended by closing the window.
class ActingTicker : public Control {
 public:
  ActingTicker(TFX& fx, std::uint32_t after, std::function<void()> act, std::uint32_t giveUp = 10000)
      : fx_(fx), after_(after), giveUp_(giveUp), act_(std::move(act)) {
    start_ = EventLoop::Instance().Now();
    PostMessage(1, 0);
  }
  void HandleMessage(int, std::intptr_t) override {
    EventLoop& loop = EventLoop::Instance();
    loop.AdvanceClock(1);
    if (actedAt == 0 && loop.Now() - start_ >= after_) {
      actedAt = loop.Now();
      act_();
    } else if (actedAt != 0 && closedAt == 0 && loop.Now() - actedAt >= giveUp_) {
      closedAt = loop.Now();
      fx_.Close();
    }
    PostMessage(1, 0);
  }
  std::uint32_t actedAt = 0;
  std::uint32_t closedAt = 0;

 private:
  TFX& fx_;
  std::uint32_t after_, giveUp_;
  std::uint32_t start_ = 0;
  std::function<void()> act_;
};

// Backspace in a running game ends it as the game's own stop would, and the trip board does
// not cover it: senso and the slide show halt at once, Hangman shows its scores, Vegas says
// goodbye and shows its scores.
TEST(MainWindow, BackspaceInARunningGameEndsItFirst) {
  struct Case {
    const char* command;
    std::uint32_t pressAfter;
    std::uint32_t endsWithin;  // of the loop's clock, after the key
    const char* pageAfter;
  };
  const Case cases[] = {{"senso", 600, 30, "senso.htx"},     {"senso", 3000, 30, "senso.htx"},
                        {"super", 700, 30, "super.htx"},     {"hangman", 50, 30, "freescore.htx"},
                        {"vegas", 300, 2000, "vegasscore.htx"}, {"vegas", 4600, 2000, "vegasscore.htx"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.command << " " << c.pressAfter);
    TempProgram prog;
    WriteDrawnGames(prog);
    BoxRecorder boxes;
    auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=Ann"});
    TFX fx(*app);
    EventLoop& loop = EventLoop::Instance();
    loop.ResetTerminated();
    fx.XPCommand("lang=Spanish");

    loop.UseManualClock(true);
    {
      ActingTicker ticker(fx, c.pressAfter, [&fx] { fx.InjectKeyDown(VK_BACK); });
      fx.XPCommand(c.command);
      ASSERT_NE(ticker.actedAt, 0u) << "the game ended before the key";
      EXPECT_EQ(ticker.closedAt, 0u) << "the game ran on";
      EXPECT_LE(loop.Now() - ticker.actedAt, c.endsWithin);
    }
    loop.UseManualClock(false);
    EXPECT_EQ(fx.XP().XFile(), c.pageAfter);
    EXPECT_EQ(fx.Dispatcher().Vegas(), nullptr);
    loop.ResetTerminated();
  }
}

// The slide show starts the music and stops it at its end: the menu's music line says so,
// whether the music played before or not.
TEST(MainWindow, TheSlideShowKeepsTheMusicLineTrue) {
  for (bool playingBefore : {false, true}) {
    SCOPED_TRACE(playingBefore ? "music on before" : "music off before");
    TempProgram prog;
    WriteDrawnGames(prog);
    prog.Write("mp3/a.mp3", "");
    test::WriteSineWav(prog.Folder() + "mp3/a.mp3", 5000);
    BoxRecorder boxes;
    auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=Ann"});
    TFX fx(*app);
    EventLoop& loop = EventLoop::Instance();
    loop.ResetTerminated();
    fx.XPCommand("lang=Spanish");
    if (playingBefore) fx.XPCommand("mp3test");
    fx.Music()->WaitForStart();
    ASSERT_EQ(fx.XP().GetVariable("mp3on"), playingBefore ? "on" : "off");

    std::string duringShow;
    loop.UseManualClock(true);
    {
      ActingTicker ticker(fx, 700, [&] {
        duringShow = fx.XP().GetVariable("mp3on");
        fx.XPCommand("halt");
      });
      fx.XPCommand("super");
      EXPECT_EQ(ticker.closedAt, 0u);
    }
    loop.UseManualClock(false);
    fx.Music()->WaitForStart();
    EXPECT_EQ(duringShow, "on");
    EXPECT_FALSE(fx.Music()->IsPlaying());
    EXPECT_EQ(fx.XP().GetVariable("mp3on"), "off");
    loop.ResetTerminated();
  }
}

// A music folder chosen in an earlier run that has gone since (a stick not plugged in) is
// told at start, with the folder; the program's own folder plays meanwhile. A program
// without music of its own starts quietly.
TEST(MainWindow, AStoredMusicFolderThatIsGoneIsToldAtStart) {
  struct Case {
    const char* title;
    const char* stored;  // below the temporary root; nullptr: nothing stored
    bool ownMusic;       // the program folder has "mp3/"
    bool told;
  };
  const Case cases[] = {{"stored folder gone", "stick/music", true, true},
                        {"stored folder gone, no music of its own", "stick/music", false, true},
                        {"stored folder there", "prog/songs", false, false},
                        {"nothing stored, no music of its own", nullptr, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    WriteStartPages(prog);
    prog.Write("interface/english.txt", "welcome=Welcome\nerr_mp3=No music in %s\n");
    prog.Write("songs/a.mp3", "x");
    if (c.ownMusic) prog.Write("mp3/b.mp3", "x");
    const std::string folder = c.stored ? prog.Root() + c.stored + "/" : std::string();
    if (c.stored) {
      SettingsStore store(prog.SettingsPath());
      store.WriteString(kSettingsKey, "mp3", folder);
      ASSERT_TRUE(store.Save());
    }
    BoxRecorder boxes;
    auto app = StartedApp(prog, {"i=english"});
    TFX fx(*app);
    if (c.told) {
      ASSERT_EQ(boxes.calls.size(), 1u);
      EXPECT_EQ(boxes.calls[0].text, "No music in " + folder);
      EXPECT_EQ(boxes.calls[0].flags & MB_ICONERROR, static_cast<unsigned>(MB_ICONERROR));
    } else {
      EXPECT_TRUE(boxes.calls.empty()) << boxes.calls[0].text;
    }
    EXPECT_EQ(fx.Music()->TrackCount(), c.ownMusic || (c.stored && !c.told) ? 1 : 0);
  }
}

TEST(MainWindow, MissingStartPageIsReportedAndTheWindowStays) {
  TempProgram prog;
  prog.Write("interface/english.txt", "welcome=Welcome\n");
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english"});
  TFX fx(*app);
  EXPECT_TRUE(fx.Shown());
  EXPECT_FALSE(boxes.calls.empty());
}

}  // namespace
}  // namespace kiv
