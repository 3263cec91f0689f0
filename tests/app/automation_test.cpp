/*
 * Tests the automation that drives the program from a script. ParseScript turns text into
 * ScriptLine entries, TakeStartAnswers removes the leading answers, and RunScript plays the rest
 * on a TFX window, with printed values and errors going to separate streams. The window tests work
 * in a temporary program folder. They share the one EventLoop instance, which stays terminated
 * once a script has closed the window, so it is reset before another script runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/app.h"
#include "app/app_test_support.h"
#include "app/automation.h"
#include "app/main_window.h"
#include "app/sprache.h"
#include "view/xpage.h"
#include "platform/event_loop.h"
#include "platform/keys.h"
#include "platform/message_box.h"
#include "platform/system.h"

namespace kiv {
namespace {

using testing::BoxRecorder;
using testing::TempProgram;

TEST(ProgramOptions, SeparatesOwnSwitchesFromTheProgramOnes) {
  ProgramOptions o = ParseProgramOptions({"--headless", "i=english", "--script", "s.txt", "window"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.scriptFile, "s.txt");
  // Arguments without leading dashes are passed on in their original order, while "s.txt" is
  // consumed as the value of --script.
  EXPECT_EQ(o.rest, (std::vector<std::string>{"i=english", "window"}));
  EXPECT_TRUE(o.error.empty());
  // A switch that lacks its value and an unknown switch are both reported through error.
  EXPECT_FALSE(ParseProgramOptions({"--script"}).error.empty());
  EXPECT_FALSE(ParseProgramOptions({"--frobnicate"}).error.empty());
  EXPECT_TRUE(ParseProgramOptions({"--help"}).help);
  EXPECT_TRUE(ParseProgramOptions({"--version"}).version);
}

// Names match in either case, letters give their upper-case code, and 0 means that there is no
// such key. F0 and F13 sit just outside the accepted range.
TEST(Script, KeyNames) {
  const std::pair<const char*, int> cases[] = {
      {"Return", VK_RETURN}, {"escape", VK_ESCAPE}, {"Backspace", VK_BACK}, {"Tab", VK_TAB},
      {"Up", VK_UP},         {"Down", VK_DOWN},     {"Left", VK_LEFT},      {"Right", VK_RIGHT},
      {"F1", VK_F1},         {"F5", VK_F5},         {"F12", VK_F12},        {"a", 'A'},
      {"Z", 'Z'},            {"F13", 0},            {"F0", 0},              {"Hyper", 0},
      {"Menu", 93},          {"", 0},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(ScriptKeyCode(name), code) << name;
}

TEST(Script, ParsesGoodLinesAndNamesTheFirstBadOne) {
  std::vector<ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(ParseScript("# comment\n\nmove 1 2\r\nclick 3 4\nrclick 5 6\ndrag 1 2 3 4\nkey F5\n"
                          "type Hello  W\xC3\xB6rld\nwait 10\nshot a b.png\nshow menu.htx\n"
                          "command lang=x,startup\nprint user\nanswer No\nquit\nkey Shift+Tab\nkey a\n",
                          lines, error))
      << error;
  // The comment and the blank line produce no entry, so 15 commands remain.
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0].op, ScriptOp::Move);
  EXPECT_EQ(lines[0].numbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(lines[0].lineNumber, 3);
  EXPECT_EQ(lines[3].numbers, (std::vector<int>{1, 2, 3, 4}));
  // The second number is the shift state, 0 when no modifier is given.
  EXPECT_EQ(lines[4].numbers, (std::vector<int>{VK_F5, 0}));
  // The script is UTF-8 and the text is kept in Windows-1252, so the two bytes C3 B6 become the
  // single byte F6. The double blank survives because the argument is not split into words.
  EXPECT_EQ(lines[5].text, "Hello  W\xF6rld");
  EXPECT_EQ(lines[7].text, "a b.png");
  EXPECT_EQ(lines[9].text, "lang=x,startup");
  EXPECT_EQ(lines[11].numbers, (std::vector<int>{IDNO}));
  EXPECT_EQ(lines[12].op, ScriptOp::Quit);
  EXPECT_EQ(lines[13].numbers, (std::vector<int>{VK_TAB, kiv::ssShift}));
  EXPECT_EQ(lines[14].text, "a");  // a letter key types its letter

  // Each text fails for one reason, and the message names the line at fault, blank lines included.
  // The huge wait does not fit an int and is refused like a negative one. In the type case the
  // first character exists in Windows-1252 and the second does not, so one bad character is
  // enough.
  const std::pair<const char*, const char*> bad[] = {
      {"jump 1 2", "script line 1: unknown command"},
      {"quit\nmove 1", "script line 2: expected X Y"},
      {"click a b", "script line 1: expected X Y"},
      {"drag 1 2 3", "script line 1: expected X1 Y1 X2 Y2"},
      {"key Hyper", "script line 1: unknown key"},
      {"key shift+", "script line 1: unknown key"},
      {"wait -5", "script line 1: expected milliseconds"},
      {"wait 99999999999999", "script line 1: expected milliseconds"},
      {"answer maybe", "script line 1: expected yes, no, ok, cancel or keys"},
      {"\n\nshot", "script line 3: expected a file name"},
      {"type \xE2\x82\xAC\xE4\xB8\xAD", "script line 1: text has characters outside Windows-1252"},
      {"quit now", "script line 1: quit takes no argument"},
      {"sound now", "script line 1: sound takes no argument"},
      {"choose", "script line 1: expected a file name"},
  };
  for (const auto& [text, message] : bad) {
    std::vector<ScriptLine> out;
    std::string err;
    EXPECT_FALSE(ParseScript(text, out, err)) << text;
    // A match at position 0 means that err starts with the message; more text may follow it.
    EXPECT_EQ(err.rfind(message, 0), 0u) << err;
  }
}

// The start shows its boxes (a module offered) before a script runs: the answers that open
// the script answer them in turn, and the script goes on without them.
TEST(Script, AnswersAtItsHeadAnswerTheBoxesOfTheStart) {
  std::vector<ScriptLine> lines;
  std::string error;
  ASSERT_TRUE(ParseScript("answer no\nanswer yes\nprint sprache\nanswer no\n", lines, error));
  std::ostringstream err;
  MessageBoxPrinter boxes(err);
  // The two leading answers are taken out of lines and queued. The one after print stays, because
  // it belongs to a box that comes up while the script runs.
  for (int answer : TakeStartAnswers(lines)) boxes.AddAnswer(answer);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].op, ScriptOp::Print);
  EXPECT_EQ(lines[1].op, ScriptOp::Answer);
  // The boxes use up the queued answers in order, so the third finds none left.
  EXPECT_EQ(ShowMessageBox("first", "*kiv626", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(ShowMessageBox("second", "*kiv626", MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(ShowMessageBox("third", "*kiv626", MB_YESNO | MB_ICONQUESTION), IDYES);  // the default

  // "keys" needs script lines to answer the box in the window: it stays in the script.
  std::vector<ScriptLine> byKeys;
  ASSERT_TRUE(ParseScript("answer keys\nkey Return\n", byKeys, error));
  EXPECT_TRUE(TakeStartAnswers(byKeys).empty());
  EXPECT_EQ(byKeys.size(), 2u);
}

TEST(Script, RunsOnTheMainWindow) {
  TempProgram prog;
  // Pages are stored zlib-compressed, so the test packs its text before writing it.
  for (const char* page : {"welcome", "menu"})
    prog.Write(std::string("hkiv/") + page + ".htx", DeflateZlib(std::string(page) + "\r\n"));
  prog.Write("interface/english.txt", "welcome=Welcome\n");
  auto app = prog.MakeApp();
  ReadSettings(*app);
  app->sprache = std::make_unique<TSprache>(*app);
  std::ostringstream out, err;
  MessageBoxPrinter boxes(err);
  TFX fx(*app);
  std::string shot = prog.Root() + "shot.png";
  std::vector<ScriptLine> lines;
  std::string error;
  // The answer comes before the show line that raises the box, since it must be queued by then.
  // The print after quit must leave no output.
  ASSERT_TRUE(ParseScript("print moddir\ncommand intl=english.txt\nkey F5\nshow menu.htx\n"
                          "answer no\nshow missing.htx\nshot " + shot + "\nprint none\nsound\nquit\nprint moddir\n",
                          lines, error));
  EXPECT_EQ(RunScript(fx, lines, &boxes, out, err), 0);
  // Three lines are printed: the module folder, an empty line for "none", which has no value, and
  // the state of the sound.
  EXPECT_EQ(out.str(), prog.Folder() + "mod/\n\n stopped\n");  // no sound was started
  // The command names the file, but the setting holds the language without its extension.
  EXPECT_EQ(app->settings.interfaceLanguage, "english");
  EXPECT_TRUE(app->settings.windowMode);
  // The failed show leaves the page before it in place.
  EXPECT_EQ(fx.XP().XFile(), "menu.htx");
  EXPECT_TRUE(std::filesystem::exists(shot));
  // The missing page's box went to the error stream with the chosen answer.
  EXPECT_NE(err.str().find("missing.htx"), std::string::npos);
  // 7 is the value of IDNO, the answer queued by the script.
  EXPECT_NE(err.str().find("-> 7"), std::string::npos);

  // The quit line closed the window; the next script starts on a fresh loop.
  EventLoop::Instance().ResetTerminated();
  std::vector<ScriptLine> badShot;
  ASSERT_TRUE(ParseScript("shot " + prog.Root() + "no/such/folder/x.png\n", badShot, error));
  std::ostringstream err2;
  // A shot that cannot be written ends the run with 2, and the error names the script line.
  EXPECT_EQ(RunScript(fx, badShot, &boxes, out, err2), 2);
  EXPECT_NE(err2.str().find("script line 1"), std::string::npos);
}


// "choose" answers the open file chooser with a path; with no chooser open, or a file it
// does not list, the script fails and says why.
TEST(Script, ChooseAnswersTheFileChooser) {
  TempProgram prog;
  prog.Write("hkiv/menu.htx", DeflateZlib(std::string("menu\r\n")));
  prog.Write("interface/english.txt", "welcome=Welcome\n");
  prog.Write("elsewhere/songs/a.mp3", "x");
  // This file exists, so the refusal in the last case comes from the chooser's list and not from a
  // missing file.
  prog.Write("elsewhere/songs/notes.txt", "x");
  auto app = prog.MakeApp();
  ReadSettings(*app);
  app->sprache = std::make_unique<TSprache>(*app);
  std::ostringstream boxText;
  MessageBoxPrinter boxes(boxText);
  TFX fx(*app);
  const std::string songs = prog.Folder() + "elsewhere/songs/";
  const struct Case {
    std::string script;
    int exitCode;
    std::string out;
    std::string err;
  } cases[] = {
      {"command mp3dir\nchoose " + songs + "a.mp3\nprint mp3dir\n", 0, songs + "\n", ""},
      {"choose " + songs + "a.mp3\n", 2, "", "script line 1: no file chooser is open\n"},
      {"command mp3dir\nchoose " + songs + "notes.txt\n", 2, "",
       "script line 2: the file chooser does not list " + songs + "notes.txt\n"},
  };
  for (const Case& c : cases) {
    // Each script ends by closing the window; the next starts on a fresh loop.
    EventLoop::Instance().ResetTerminated();
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(c.script, lines, error)) << error;
    std::ostringstream out, err;
    EXPECT_EQ(RunScript(fx, lines, &boxes, out, err), c.exitCode) << c.script;
    EXPECT_EQ(out.str(), c.out) << c.script;
    EXPECT_EQ(err.str(), c.err) << c.script;
    // All cases share one window, so a chooser left open here would spoil the second case, which
    // needs none open.
    EXPECT_EQ(fx.Chooser(), nullptr) << c.script;
  }
  // The loop outlives this test, so it is left ready for the next one.
  EventLoop::Instance().ResetTerminated();
}

// A command that runs a loop of its own (as the games do) must not hold the script up: the
// lines after it run inside the loop, and quit ends the loop by closing the window.
TEST(Script, GoesOnWhileACommandRunsALoopAndQuitEndsIt) {
  struct Case {
    const char* title;
    const char* script;
    const char* printed;
  };
  const Case cases[] = {
      {"quit inside the loop", "command loop\nprint inside\nwait 5\nprint inside\nquit\nprint never\n",
       "yes\nyes\n"},
      {"the end of the script inside the loop", "command loop\nprint inside\n", "yes\n"},
      {"a click inside the loop", "command loop\nclick 5 5\nprint inside\nquit\n", "yes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    prog.Write("hkiv/menu.htx", DeflateZlib(std::string("menu\r\n")));
    auto app = prog.MakeApp();
    ReadSettings(*app);
    app->sprache = std::make_unique<TSprache>(*app);
    std::ostringstream out, err;
    MessageBoxPrinter boxes(err);
    TFX fx(*app);
    EventLoop& loop = EventLoop::Instance();
    // If the loop were still terminated, the while loop in the handler would end before its first
    // round.
    loop.ResetTerminated();
    int loopsEnded = 0;
    // Stands in for a game: "inside" reads "yes" only while the handler is looping, so each
    // printed "yes" proves that its line ran within the command.
    fx.XP().OnCommand = [&](const std::string& command) {
      if (command != "loop") return;
      fx.XP().SetVariable("inside", "yes");
      // Only termination ends this loop, and script lines can run only from ProcessMessages. If
      // the script waited for the command to return, quit would never be reached and the test
      // would hang.
      while (!loop.Terminated()) {
        loop.ProcessMessages();
        SleepMs(1);
      }
      fx.XP().SetVariable("inside", "no");
      ++loopsEnded;
    };
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(c.script, lines, error));
    EXPECT_EQ(RunScript(fx, lines, &boxes, out, err), 0);
    EXPECT_EQ(out.str(), c.printed);
    // The handler has returned by the time RunScript does. This also holds for the case without
    // quit, where the end of the script closes the window.
    EXPECT_EQ(loopsEnded, 1);
    EXPECT_TRUE(loop.Terminated());
    loop.ResetTerminated();
  }
}

}  // namespace
}  // namespace kiv
