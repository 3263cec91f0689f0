/*
 * Starts the program in a temporary folder and checks how language modules get installed, then
 * tests the progress window by itself. The fixture puts pages, interface texts, an object file and
 * one module on disk, and Start builds the App and the window on top of them. The window's
 * constructor already offers the waiting modules, so a test has to place its files before it calls
 * Start. Message boxes are answered and recorded by BoxRecorder; the tests then look at the
 * recorded texts, the disk and the page shown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "platform/inflate.h"
#include "app/app_test_support.h"
#include "app/helpers.h"
#include "app/main_window.h"
#include "app/module_test_support.h"
#include "app/modules.h"
#include "app/progress_window.h"
#include "app/settings.h"
#include "app/sprache.h"
#include "games/objectbase.h"
#include "view/file_chooser.h"
#include "view/xpage.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using testing::BoxRecorder;
using testing::ModuleBytes;
using testing::TempProgram;

// A program with no learning language yet and modules waiting in mod/.
class ModulesAtStart : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* page : {"nolang", "languages", "name", "menu"})
      prog.Write(std::string("hkiv/") + page + ".htx", DeflateZlib(std::string(page) + "\r\n"));
    prog.Write("interface/english.txt",
               "welcome=Welcome\nifrage1=Install %s?\nia=Not installed.\nistart=Installing %s\n"
               "err_def=Not a module.\nerr_crdir=Cannot create %s\nerr_space=Needs %.1f MB\n"
               "fc_modtitle=Choose a language module\nfc_modfilter=*kiv modules (*.kiv)\n");
    // The length is given because the text holds null characters; without it the string would end
    // after "ID=apple". 19 is 8 + 1 for the first entry, 7 + 1 for the second, the extra null and
    // the literal's own terminator.
    prog.Write("kiv.626", DeflateZlib(std::string("ID=apple\0ID=tree\0\0", 19)));
    prog.MakeDir("obj");
    // One entry is stored plain and one compressed, so an install reads both kinds of data.
    // <SPRACHE> leads to obj/Dutch/, which puts the sound in obj/Dutch/voc/.
    prog.Write("mod/626Dutch.kiv", ModuleBytes()
                                       .Info("?#ID=Dutch", 0)
                                       .File("Dutch.txt", "<PROGRAMM>obj\\", "apple=de appel\r\ntree=de boom\r\n")
                                       .File("de appel.mp3", "<SPRACHE>voc\\", "mp3", true)
                                       .WithFileSize());
  }
  // The answer is set first, since the questions come up while the window is being constructed. A
  // second call replaces app, so the window of the first call must be destroyed before it.
  std::unique_ptr<TFX> Start(int answer) {
    boxes.SetAnswer(answer);
    app = prog.MakeApp();
    app->settings.userDataFolder = prog.Root() + "data/";
    ReadCommandLine(*app, {"i=english"});
    ReadSettings(*app);
    app->sprache = std::make_unique<TSprache>(*app, app->settings.interfaceLanguage);
    auto fx = std::make_unique<TFX>(*app);
    return fx;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& c : boxes.calls) texts.push_back(c.text);
    return texts;
  }
  // Members are destroyed in reverse order: app goes before the recorder and the temporary folder.
  TempProgram prog;
  BoxRecorder boxes;
  std::unique_ptr<App> app;
};

TEST_F(ModulesAtStart, AcceptedModuleIsInstalledAndItsLanguageUsed) {
  auto fx = Start(IDYES);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Install Dutch?"});
  EXPECT_TRUE(fs::exists(prog.Folder() + "obj/Dutch/voc/de appel.mp3"));
  EXPECT_EQ(fx->Objectbase().Language(), "Dutch");
  EXPECT_EQ(fx->XP().GetVariable("sprache"), "Dutch");
  EXPECT_EQ(fx->XP().XFile(), "name.htx");
  // The progress window is gone again, and the module is not offered a second time.
  for (Control* c : fx->Children()) EXPECT_NE(c->name, "IMonitor");
  fx.reset();
  boxes.calls.clear();
  fx = Start(IDYES);
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(ModulesAtStart, DeclinedModuleIsReportedAndTheNoLanguagePageShown) {
  auto fx = Start(IDNO);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Install Dutch?", "Not installed."}));
  // The mask keeps only the icon bits of the box flags, so the choice of buttons does not matter
  // here.
  EXPECT_EQ(boxes.calls[1].flags & 0xF0u, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(fx->XP().XFile(), "nolang.htx");
  EXPECT_EQ(fx->XP().GetVariable("moddir"), prog.Folder() + "mod/");
}

TEST_F(ModulesAtStart, FailuresShowTheirTextWithArguments) {
  prog.Write("mod/626Broken.kiv", "no module");
  // SetUp wrote hkiv/menu.htx as a file, so a folder of that name cannot be created and the
  // install stops with err_crdir.
  prog.Write("mod/626Blocked.kiv",
             ModuleBytes().File("x.htx", "<PROGRAMM>hkiv\\menu.htx\\", "x").Bytes());
  auto fx = Start(IDYES);
  // The modules come in the order of their names, not in the order they were written. The name in
  // the question is taken from the file name, 626Broken.kiv giving "Broken", so even a file that
  // is no module is asked about first. A failure does not keep the next module from being offered.
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Install Blocked?", "Cannot create " + prog.Folder() + "hkiv/menu.htx/",
                         "Install Broken?", "Not a module.", "Install Dutch?"}));
  EXPECT_EQ(fx->Objectbase().Language(), "Dutch");
}

TEST_F(ModulesAtStart, AModuleRefusedForSafetyNamesTheEntryOnStandardError) {
  prog.Write("mod/626Evil.kiv", ModuleBytes().File("evil.txt", "<PROGRAMM>..\\outside\\", "x").Bytes());
  std::ostringstream err;
  // The redirection must be in place before Start, as the message is written during construction.
  // The old buffer is put back before err goes out of scope; otherwise std::cerr would keep a
  // pointer to a destroyed buffer.
  std::streambuf* before = std::cerr.rdbuf(err.rdbuf());
  auto fx = Start(IDYES);
  std::cerr.rdbuf(before);
  EXPECT_EQ(err.str(), "kiv626: module " + prog.Folder() +
                           "mod/626Evil.kiv refused: entry \"evil.txt\" into \"<PROGRAMM>..\\outside\\\": "
                           "it would lie outside the program and language data folders (" +
                           prog.Folder() + "../outside/evil.txt)\n");
  EXPECT_FALSE(fs::exists(prog.Root() + "outside"));
}

// Takes the window's file chooser once it is open: records where it opened and what it
// said, then picks the file (or cancels when there is none).
class ChooserPick : public Control {
 public:
  // Must be created before the command that opens the chooser: the message posted here is handled
  // while that command is still running, which is how the pick can be made from inside it.
  ChooserPick(TFX& fx, std::string path) : fx_(fx), path_(std::move(path)) { PostMessage(1, 0); }
  void HandleMessage(int, std::intptr_t) override {
    TFileChooser* chooser = fx_.Chooser();
    if (!chooser) {
      // The chooser may not be open yet, so the message is posted again. The count ends this after
      // 1000 tries, so a chooser that never opens does not keep the messages going forever.
      if (++waits_ < 1000) PostMessage(1, 0);
      return;
    }
    // Folder and texts are copied before Cancel or Choose, because the chooser is gone once the
    // command returns.
    folder = chooser->Folder();
    texts = chooser->Texts();
    if (path_.empty())
      chooser->Cancel();
    else
      taken = chooser->Choose(path_);
  }
  std::string folder;
  TFileChooserTexts texts;
  bool taken = false;

 private:
  TFX& fx_;
  std::string path_;
  int waits_ = 0;
};

// Nothing waits in mod/: "retry" lets the learner pick a module anywhere, starting in the
// program folder; a cancel or a file that is no module installs nothing.
TEST_F(ModulesAtStart, RetryPicksAModuleFromAnotherFolder) {
  fs::create_directories(prog.Root() + "downloads");
  // Moving the module away leaves mod/ without one, so the start asks nothing and ends on
  // nolang.htx.
  fs::rename(prog.Folder() + "mod/626Dutch.kiv", prog.Root() + "downloads/626Dutch.kiv");
  // The copy has the same bytes but lacks "626" in its name. The chooser takes it, yet nothing is
  // installed, so the name alone can rule a file out.
  fs::copy_file(prog.Root() + "downloads/626Dutch.kiv", prog.Root() + "downloads/dutch.kiv");
  auto fx = Start(IDYES);
  ASSERT_TRUE(boxes.calls.empty());
  ASSERT_EQ(fx->XP().XFile(), "nolang.htx");
  for (const char* path : {"", "downloads/dutch.kiv"}) {
    // An empty path makes the pick cancel, so taken stays false; the other path is expected to be
    // taken.
    ChooserPick pick(*fx, *path ? prog.Root() + path : std::string());
    fx->XPCommand("retry");
    EXPECT_EQ(pick.folder, prog.Folder()) << path;
    EXPECT_EQ(pick.texts.title, "Choose a language module");
    EXPECT_EQ(pick.texts.filter, "*kiv modules (*.kiv)");
    EXPECT_EQ(pick.taken, *path != 0) << path;
    EXPECT_TRUE(boxes.calls.empty()) << path;
    EXPECT_EQ(fx->XP().XFile(), "nolang.htx") << path;
    EXPECT_EQ(fx->Chooser(), nullptr);
  }
  ChooserPick pick(*fx, prog.Root() + "downloads/626Dutch.kiv");
  fx->XPCommand("retry");
  EXPECT_TRUE(pick.taken);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Install Dutch?"});
  EXPECT_TRUE(fs::exists(prog.Folder() + "obj/Dutch/voc/de appel.mp3"));
  EXPECT_EQ(fx->Objectbase().Language(), "Dutch");
  EXPECT_EQ(fx->XP().XFile(), "name.htx");
}

TEST(ProgressWindow, CentredWithLabelAndBar) {
  Form form(800, 600, true);
  {
    TIMonitor monitor(form);
    EXPECT_EQ(monitor.Bounds().left, (800 - monitor.Width()) / 2);
    EXPECT_EQ(monitor.Parent(), &form);
    monitor.SetText("Installing 626Dutch.kiv");
    monitor.Progress(50);
    // 130 is held at 100, so the bar is full when its two ends are probed below.
    monitor.Progress(130);
    EXPECT_EQ(monitor.Position(), 100);
    form.Repaint();
    // The bar is painted in its colour from its left end to its right end.
    Rect b = monitor.Bounds();
    int barY = b.top + 1 + TIMonitor::kCaptionHeight + 82;
    EXPECT_EQ(form.Surface().Pixel(b.left + 1 + 12, barY), RGBColor(6, 176, 37));
    EXPECT_EQ(form.Surface().Pixel(b.left + 1 + 307, barY), RGBColor(6, 176, 37));
  }
  // The monitor was destroyed at the end of the block. The form's middle, (400, 300) of 800 by
  // 600, has to be white again, which shows that the monitor took itself off the form.
  form.Repaint();
  EXPECT_EQ(form.Surface().Pixel(400, 300), kWhite);
}

}  // namespace
}  // namespace kiv
