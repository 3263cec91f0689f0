/*
 * Checks when the window opens a learner's memory file, what it tells the learner if that fails,
 * and where exports go. StartedApp and TFX bring up a small program in a temporary folder; the
 * opening waits in the event queue, so most tests call ProcessMessages before they look at
 * fx.Learner(). Message boxes are recorded, and their number matters as much as their text.
 * Problem cases are prepared on disk before the window is made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/app_test_support.h"
#include "app/home_test_support.h"
#include "app/learner_memory_opening.h"
#include "app/main_window.h"
#include "app/sprache.h"
#include "learn/learner_file_name.h"
#include "learn/learner_session.h"
#include "learn/sql.h"
#include "platform/event_loop.h"
#include "platform/desktop_paths.h"
#include "platform/inflate.h"
#include "view/xpage.h"

namespace kiv {
namespace {

using testing::BoxRecorder;
using testing::TempProgram;

// Both languages get a word file and a folder, since a language without either is not offered. The
// message texts are short and distinct so that a test can tell from the box which case was met.
void WriteProgram(const TempProgram& prog) {
  for (const char* page : {"name", "menu"})
    prog.Write(std::string("hkiv/") + page + ".htx", DeflateZlib(std::string("<title>") + page + "</title>x\r\n"));
  prog.Write("interface/english.txt",
             "anonym=NOBODY\nmem_damaged=Damaged, kept as %s\nmem_foreign=Foreign, kept as %s\n"
             "mem_locked=Locked\nmem_unavailable=Cannot keep it in %s\nexp_done=Saved as %s\n");
  for (const char* language : {"Spanish", "French"}) {
    prog.Write(std::string("obj/") + language + ".txt", "cat=gato\n");
    prog.MakeDir(std::string("obj/") + language + "/voc");
  }
}

// Builds the path with the program's own LearnerFileName, so files planted by a test lie where the
// window will look.
std::string LearnerFile(const TempProgram& prog, const std::string& learner) {
  return prog.Root() + "data/learners/" + LearnerFileName(learner);
}

TEST(LearnerMemoryOpening, OpensAfterTheFirstFrameNotBefore) {
  TempProgram prog;
  WriteProgram(prog);
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=Ann"});
  TFX fx(*app);
  // The window is made and its start page shown without touching the memory.
  EXPECT_EQ(fx.Learner().Memory(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(LearnerFile(prog, "Ann")));
  // Runs the queued opening. The file is created here, which is why the check above had to come
  // first.
  EventLoop::Instance().ProcessMessages();
  ASSERT_NE(fx.Learner().Memory(), nullptr);
  EXPECT_EQ(fx.Learner().Place().learner, "Ann");
  EXPECT_EQ(fx.Learner().Place().language, "Spanish");
  EXPECT_TRUE(std::filesystem::exists(LearnerFile(prog, "Ann")));
  EXPECT_TRUE(boxes.calls.empty());
}

TEST(LearnerMemoryOpening, ReopensForAnotherLearnerOrLanguage) {
  TempProgram prog;
  WriteProgram(prog);
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=Ann"});
  TFX fx(*app);
  EventLoop::Instance().ProcessMessages();
  // The "name" command takes the learner's name from this page variable, as if it had been typed,
  // and stores it in capitals.
  fx.XP().SetVariable("name", "bob");
  fx.XPCommand("name");
  // No ProcessMessages here: once the window is up, a change of learner or language reopens the
  // memory within the command itself.
  EXPECT_EQ(fx.Learner().Place().learner, "BOB");
  ASSERT_NE(fx.Learner().Memory(), nullptr);
  fx.XPCommand("lang=French");
  EXPECT_EQ(fx.Learner().Place().language, "French");
  EXPECT_EQ(fx.Learner().Memory()->Language(), "French");
  EXPECT_TRUE(boxes.calls.empty());
}

// What a learner's file can be found like, and the one message each gives.
TEST(LearnerMemoryOpening, TellsOnceWhatWasFound) {
  // setup gets the path where Ann's file belongs and may leave an open database in holder, which
  // then stays open for the whole case.
  struct Case {
    const char* title;
    std::function<void(const std::string& file, std::unique_ptr<TSql>& holder)> setup;
    std::string message;  // "" = none; "*" stands for the bad file's place
    bool memory;
  };
  const Case cases[] = {
      {"a new learner", [](const std::string&, std::unique_ptr<TSql>&) {}, "", true},
      {"random bytes",
       [](const std::string& file, std::unique_ptr<TSql>&) {
         // 3000 equal bytes lack the header that SQLite expects, so the file is no database at
         // all.
         std::ofstream(file, std::ios::binary) << std::string(3000, '\x5A');
       },
       "Damaged, kept as *", true},
      {"another program's database",
       [](const std::string& file, std::unique_ptr<TSql>& holder) {
         // A sound database, but with a table of another program. It is closed again before the
         // window starts, so only its content can be the cause.
         ASSERT_EQ(TSql::Open(file, true, 100, holder), kSqlOk);
         holder->Exec("CREATE TABLE photos(x)");
         holder.reset();
       },
       "Foreign, kept as *", true},
      {"held by another copy",
       [](const std::string& file, std::unique_ptr<TSql>& holder) {
         {
           // Makes a proper learner file first. The inner block closes the session, since the
           // exclusive lock below could not be taken while it is open.
           auto s = TLearnerMemory::Open({std::filesystem::path(file).parent_path().string() + "/", "Ann", "Spanish"},
                                         TSystemLearnClock{});
         }
         ASSERT_EQ(TSql::Open(file, false, 100, holder), kSqlOk);
         // The transaction is left open on purpose: the lock lasts as long as holder does, and the
         // window finds a good file that it cannot use.
         holder->Exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO learner VALUES('x')");
       },
       "Locked", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    TempProgram prog;
    WriteProgram(prog);
    // The setups write straight to the learner's file, so its folder has to exist before they run.
    std::filesystem::create_directories(prog.Root() + "data/learners");
    std::unique_ptr<TSql> holder;
    c.setup(LearnerFile(prog, "Ann"), holder);
    BoxRecorder boxes;
    auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=Ann"});
    TFX fx(*app);
    EventLoop::Instance().ProcessMessages();
    // A damaged or foreign file still ends with a working memory, because it is put aside and a
    // new one is started. Only the locked file leaves the learner without.
    EXPECT_EQ(fx.Learner().Memory() != nullptr, c.memory);
    std::string expected = c.message;
    // The name under which the bad file was kept is known only after the opening, so the star is
    // filled in now.
    if (auto star = expected.find('*'); star != std::string::npos)
      expected.replace(star, 1, fx.Learner().BadFile());
    if (expected.empty()) {
      EXPECT_TRUE(boxes.calls.empty());
    } else {
      ASSERT_EQ(boxes.calls.size(), 1u);
      EXPECT_EQ(boxes.calls[0].text, expected);
      if (c.message.find('*') != std::string::npos) {
        EXPECT_NE(fx.Learner().BadFile().find(".bad"), std::string::npos);
      }
    }
    // Once: the same learner and language again says nothing more.
    fx.OpenLearnerMemory();
    // At most one covers the silent case too; the checks above have already fixed the exact number
    // for the first opening.
    EXPECT_LE(boxes.calls.size(), 1u);
  }
}

TEST(LearnerMemoryOpening, AFolderThatCannotBeMadeLeavesTheProgramWithoutMemory) {
  TempProgram prog;
  WriteProgram(prog);
  std::filesystem::create_directories(prog.Root() + "data");
  // A plain file with the folder's name makes creating the folder fail, whatever rights the test
  // runs with.
  std::ofstream(prog.Root() + "data/learners", std::ios::binary) << "a file where the folder belongs";
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=Ann"});
  TFX fx(*app);
  EventLoop::Instance().ProcessMessages();
  EXPECT_EQ(fx.Learner().Memory(), nullptr);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, "Cannot keep it in " + prog.Root() + "data/learners/");
}

// "Adaptive picks" on the Options page: on by default, switched by its check box, kept in
// the settings.
TEST(LearnerMemoryOpening, AdaptivePicksAreAnOptionKeptInTheSettings) {
  TempProgram prog;
  WriteProgram(prog);
  BoxRecorder boxes;
  {
    auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=Ann"});
    TFX fx(*app);
    EXPECT_TRUE(fx.Learner().Adaptive());
    EXPECT_TRUE(fx.XP().HasCondition("adaptive"));
    // The sign before the name switches the option, and three places must agree: the learner
    // session, the page's condition for the check box and the stored setting.
    fx.XPCommand("-adaptive");
    EXPECT_FALSE(fx.Learner().Adaptive());
    EXPECT_FALSE(fx.XP().HasCondition("adaptive"));
  }
  EXPECT_NE(prog.ReadSettingsFile().find("AdaptivePicks=b:0"), std::string::npos) << prog.ReadSettingsFile();
  // A second run in the same folder. The block above has ended the first one, and the option is
  // not on the command line, so false can only come from the settings file.
  auto app = StartedApp(prog, {"i=english"});
  EXPECT_FALSE(app->settings.adaptivePicks);
  TFX fx(*app);
  EXPECT_FALSE(fx.Learner().Adaptive());
  fx.XPCommand("+adaptive");
  EXPECT_TRUE(app->settings.adaptivePicks);
  EXPECT_TRUE(fx.Learner().Adaptive());
}

TEST(LearnerMemoryOpening, TheDocumentsFolderFollowsTheUserDirs) {
  TempProgram prog;
  const std::string home = prog.Root() + "home/";
  testing::ScopedHome scoped(home);
  // Checked before .config exists, so this is the answer without any user-dirs file.
  EXPECT_EQ(DocumentsFolder(), home + "Documents/");
  std::filesystem::create_directories(home + ".config");
  // $HOME is replaced and an absolute path taken as it is. A relative path or a missing entry
  // falls back to Documents, and the result ends with a slash each time.
  const std::pair<const char*, std::string> cases[] = {
      {"XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n", home + "Dokumente/"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs/"},
      {"XDG_DOCUMENTS_DIR=relative\n", home + "Documents/"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desk\"\n", home + "Documents/"},
  };
  for (const auto& [text, folder] : cases) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // DocumentsFolder reads it. Each case overwrites the one before.
    std::ofstream(home + ".config/user-dirs.dirs") << text;
    EXPECT_EQ(DocumentsFolder(), folder) << text;
  }
}

// The export goes into the documents folder under a name made from the learner's name
// safely, and the message names the file.
TEST(LearnerMemoryOpening, ExportWritesTheMemoryIntoTheDocumentsFolder) {
  TempProgram prog;
  WriteProgram(prog);
  // Has to be in place before the export, which would otherwise write into the real user's
  // documents folder.
  testing::ScopedHome home(prog.Root() + "home");
  BoxRecorder boxes;
  auto app = StartedApp(prog, {"i=english", "l=Spanish", "n=../../x"});
  TFX fx(*app);
  // The memory must be open before an answer can be recorded in it.
  EventLoop::Instance().ProcessMessages();
  fx.Learner().Answer({TItemKind::Word, "cat", "=gato", "animal"}, TOutcome::GapDropRight);
  fx.XPCommand("memexport");
  ASSERT_EQ(boxes.calls.size(), 1u);
  const std::string folder = prog.Root() + "home/Documents/";
  ASSERT_EQ(boxes.calls[0].text.rfind("Saved as " + folder, 0), 0u) << boxes.calls[0].text;
  // "Saved as " is 9 characters long; the rest is the full path of the file.
  const std::string file = boxes.calls[0].text.substr(9);
  // The learner is called "../../x", so a name used unchanged would lead out of the folder; the
  // file must lie directly in it.
  EXPECT_EQ(std::filesystem::path(file).parent_path().string() + "/", folder);
  std::ifstream in(file, std::ios::binary);
  std::string csv((std::istreambuf_iterator<char>(in)), {});
  // A cell that begins with "=" would be taken for a formula by a spreadsheet, so the export puts
  // an apostrophe before it.
  EXPECT_NE(csv.find("'=gato"), std::string::npos) << csv;
}

}  // namespace
}  // namespace kiv
