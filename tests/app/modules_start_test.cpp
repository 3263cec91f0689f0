#include <gtest/gtest.h>

#include <filesystem>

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
               "err_def=Not a module.\nerr_crdir=Cannot create %s\nerr_space=Needs %.1f MB\n");
    prog.Write("kiv.626", DeflateZlib(std::string("ID=apple\0ID=tree\0\0", 19)));
    prog.MakeDir("obj");
    prog.Write("mod/626Dutch.kiv", ModuleBytes()
                                       .Info("?#ID=Dutch", 0)
                                       .File("Dutch.txt", "<PROGRAMM>obj\\", "apple=de appel\r\ntree=de boom\r\n")
                                       .File("de appel.mp3", "<SPRACHE>voc\\", "mp3", true)
                                       .WithFileSize());
  }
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
  EXPECT_EQ(boxes.calls[1].flags & 0xF0u, static_cast<unsigned>(MB_ICONERROR));
  EXPECT_EQ(fx->XP().XFile(), "nolang.htx");
  EXPECT_EQ(fx->XP().GetVariable("moddir"), prog.Folder() + "mod/");
}

TEST_F(ModulesAtStart, FailuresShowTheirTextWithArguments) {
  prog.Write("mod/626Broken.kiv", "no module");
  prog.Write("mod/626Blocked.kiv",
             ModuleBytes().File("x.htx", "<PROGRAMM>hkiv\\menu.htx\\", "x").Bytes());
  auto fx = Start(IDYES);
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Install Blocked?", "Cannot create " + prog.Folder() + "hkiv/menu.htx/",
                         "Install Broken?", "Not a module.", "Install Dutch?"}));
  EXPECT_EQ(fx->Objectbase().Language(), "Dutch");
}

TEST(ProgressWindow, CentredWithLabelAndBar) {
  Form form(800, 600, true);
  {
    TIMonitor monitor(form);
    EXPECT_EQ(monitor.Bounds().left, (800 - monitor.Width()) / 2);
    EXPECT_EQ(monitor.Parent(), &form);
    monitor.SetText("Installing 626Dutch.kiv");
    monitor.Progress(50);
    monitor.Progress(130);
    EXPECT_EQ(monitor.Position(), 100);
    form.Repaint();
    // The bar is painted in its colour from its left end to its right end.
    Rect b = monitor.Bounds();
    int barY = b.top + 1 + TIMonitor::kCaptionHeight + 82;
    EXPECT_EQ(form.Surface().Pixel(b.left + 1 + 12, barY), RGBColor(6, 176, 37));
    EXPECT_EQ(form.Surface().Pixel(b.left + 1 + 307, barY), RGBColor(6, 176, 37));
  }
  form.Repaint();
  EXPECT_EQ(form.Surface().Pixel(400, 300), kWhite);
}

}  // namespace
}  // namespace kiv
