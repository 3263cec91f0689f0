/*
 * Checks the launcher files for the desktop and the application menu, and how their folders are
 * found. The fixture points the home folder into a temporary directory, so the real desktop is not
 * touched. MakeShortcut creates or removes one launcher, DesktopEntryText gives its content, and
 * OfferShortcuts puts the desktop question to the user before creating files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/app_test_support.h"
#include "app/home_test_support.h"
#include "app/shortcuts.h"
#include "app/sprache.h"
#include "platform/desktop_paths.h"

namespace kiv {
namespace {

namespace fs = std::filesystem;
using testing::BoxRecorder;
using testing::ScopedHome;
using testing::TempProgram;

// Gives an empty string when the file cannot be opened, so a missing launcher shows up as a text
// that is not found.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Shortcuts : public ::testing::Test {
 protected:
  std::string Home() const { return prog.Root() + "home/"; }
  std::string OnDesktop() const { return Home() + "Desktop/kiv626.desktop"; }
  std::string InMenu() const { return Home() + ".local/share/applications/kiv626.desktop"; }
  TempProgram prog;
  // Must stay below prog: members are initialised in the order of declaration, and this one uses
  // prog.Root().
  ScopedHome home{prog.Root() + "home/"};
};

TEST_F(Shortcuts, DesktopFolderFollowsTheUserDirs) {
  EXPECT_EQ(DesktopFolder(), Home() + "Desktop/");
  fs::create_directories(Home() + ".config");
  // $HOME is replaced and an absolute path is taken as it is. A relative path or a file without
  // the desktop line falls back to Desktop in the home folder.
  const std::pair<const char*, std::string> cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", Home() + "Schreibtisch/"},
      {"# comment\n  XDG_DESKTOP_DIR=\"/srv/desk\"\n", "/srv/desk/"},
      {"XDG_DESKTOP_DIR=relative\n", Home() + "Desktop/"},
      {"XDG_DOWNLOAD_DIR=\"$HOME/dl\"\n", Home() + "Desktop/"},
  };
  for (const auto& [text, folder] : cases) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // DesktopFolder reads it.
    std::ofstream(Home() + ".config/user-dirs.dirs") << text;
    EXPECT_EQ(DesktopFolder(), folder) << text;
  }
  // An absolute XDG_DATA_HOME moves both the menu and the data folder; a relative one is ignored
  // in favour of .local/share.
  setenv("XDG_DATA_HOME", (prog.Root() + "data").c_str(), 1);
  EXPECT_EQ(ApplicationsFolder(), prog.Root() + "data/applications/");
  EXPECT_EQ(UserDataFolder(), prog.Root() + "data/kiv626/");
  setenv("XDG_DATA_HOME", "not/absolute", 1);
  EXPECT_EQ(UserDataFolder(), Home() + ".local/share/kiv626/");
}

TEST_F(Shortcuts, CreateReplaceRemove) {
  // The desktop folder has to exist beforehand, while MakeShortcut creates the menu folder itself.
  fs::create_directories(Home() + "Desktop");
  prog.Write("kiv626.svg", "<svg/>");
  MakeShortcut(prog.Folder() + "kiv626", "kiv626", kShortcutDesktop, false);
  MakeShortcut(prog.Folder() + "kiv626", "kiv626", kShortcutPrograms, false);
  for (const std::string& file : {OnDesktop(), InMenu()}) {
    std::string text = ReadText(file);
    EXPECT_NE(text.find("[Desktop Entry]\nType=Application\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Exec=\"" + prog.Folder() + "kiv626\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Icon=" + prog.Folder() + "kiv626.svg\n"), std::string::npos) << text;
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_TRUE(st.st_mode & S_IXUSR) << file;
  }
  // Creating again replaces the launcher: it now starts the other program file.
  MakeShortcut(prog.Root() + "other/kiv626", "kiv626", kShortcutDesktop, false);
  EXPECT_NE(ReadText(OnDesktop()).find("Exec=\"" + prog.Root() + "other/kiv626\"\n"), std::string::npos);
  EXPECT_EQ(ReadText(OnDesktop()).find("Icon="), std::string::npos);  // no icon beside it

  // The last argument true removes the launcher of this kind only; the menu entry stays.
  MakeShortcut(prog.Folder() + "kiv626", "kiv626", kShortcutDesktop, true);
  EXPECT_FALSE(fs::exists(OnDesktop()));
  EXPECT_TRUE(fs::exists(InMenu()));
  MakeShortcut(prog.Folder() + "kiv626", "kiv626", kShortcutDesktop, true);  // nothing there
  MakeShortcut(prog.Folder() + "kiv626", "kiv626", kShortcutPrograms, true);
  EXPECT_FALSE(fs::exists(InMenu()));
}

TEST_F(Shortcuts, KindsWithoutAFolderDoNothing) {
  // No desktop folder: the session shows no desktop, so none is made up.
  MakeShortcut(prog.Folder() + "kiv626", "kiv626", kShortcutDesktop, false);
  EXPECT_FALSE(fs::exists(Home() + "Desktop"));
  // 9 stands for a number outside the named kinds.
  for (int kind : {int(kShortcutQuickLaunch), int(kShortcutSendTo), int(kShortcutStartMenu), 9}) {
    EXPECT_EQ(ShortcutFolder(kind), "");
    MakeShortcut(prog.Folder() + "kiv626", "kiv626", kind, false);
  }
  EXPECT_FALSE(fs::exists(Home() + ".local"));
}

TEST(DesktopEntry, ExecQuotesWhatTheShellWouldRead) {
  // Two layers of escaping meet here. Quoting puts a backslash before $, ", ` and \, then the file
  // format doubles each backslash: one backslash in the path becomes four, and $ gets two in
  // front. A percent sign is doubled because Exec uses it for field codes. The byte E9 is
  // Windows-1252 and comes out as UTF-8, C3 A9.
  const std::pair<std::string, std::string> cases[] = {
      {"/opt/kiv 626/kiv626", "Exec=\"/opt/kiv 626/kiv626\"\n"},
      {"/opt/$HOME/a\"b`c/100%", "Exec=\"/opt/\\\\$HOME/a\\\\\"b\\\\`c/100%%\"\n"},
      {"/opt/back\\slash", "Exec=\"/opt/back\\\\\\\\slash\"\n"},
      {"/opt/caf\xE9/kiv626", "Exec=\"/opt/caf\xC3\xA9/kiv626\"\n"},
  };
  for (const auto& [target, line] : cases) {
    std::string text = DesktopEntryText(target, "");
    EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(text.find("Icon="), std::string::npos);
  }
  // The line break in the icon path is dropped, since it would end the Icon line and start another
  // one.
  EXPECT_NE(DesktopEntryText("/a", "/i\ncon.svg").find("Icon=/icon.svg\n"), std::string::npos);
}

TEST_F(Shortcuts, OfferAsksAboutTheDesktopOnceAndAlwaysAddsTheMenuEntry) {
  fs::create_directories(Home() + "Desktop");
  prog.Write("interface/english.txt", "welcome=Welcome\nscdesktop=Desktop icon?\n");
  auto app = prog.MakeApp();
  app->settings.interfaceLanguage = "english";
  app->sprache = std::make_unique<TSprache>(*app, "english");
  app->settings.offerShortcuts = true;
  // IDNO goes first, because the launcher made by IDYES would still be there. The second round
  // starts with offerShortcuts already false and is still asked, so OfferShortcuts does not test
  // the flag itself.
  for (int answer : {IDNO, IDYES}) {
    BoxRecorder boxes(answer);
    OfferShortcuts(*app);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, "Desktop icon?");
    EXPECT_EQ(fs::exists(OnDesktop()), answer == IDYES);
    EXPECT_TRUE(fs::exists(InMenu()));
    EXPECT_FALSE(app->settings.offerShortcuts);
  }
}

}  // namespace
}  // namespace kiv
