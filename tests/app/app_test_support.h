// A temporary program folder with its own settings file, for tests of the application shell.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "app/sprache.h"
#include "platform/inflate.h"
#include "support/message_recorder.h"

namespace kiv::testing {

class TempProgram {
 public:
  TempProgram() {
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("kiv626_app_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "prog");
  }
  ~TempProgram() {
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::all, ec);
    std::filesystem::remove_all(root_, ec);
  }

  std::string Folder() const { return (root_ / "prog").string() + "/"; }
  std::string SettingsPath() const { return (root_ / "settings.ini").string(); }
  std::string Root() const { return root_.string() + "/"; }

  void Write(const std::string& relative, const std::string& bytes) const {
    auto path = root_ / "prog" / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  void MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(root_ / "prog" / relative);
  }
  void WriteSettings(const std::string& iniText) const {
    std::ofstream(SettingsPath(), std::ios::binary) << iniText;
  }
  std::string ReadSettingsFile() const {
    std::ifstream in(SettingsPath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool SettingsFileExists() const { return std::filesystem::exists(SettingsPath()); }

  // An App whose program folder and settings file are the temporary ones.
  std::unique_ptr<App> MakeApp() const {
    auto app = std::make_unique<App>(Folder());
    app->settingsPath = SettingsPath();
    // Never the real user's data folder: languages installed there would leak in.
    app->settings.userDataFolder = Root() + "data/";
    app->headless = true;
    app->screenOverride = ScreenInfo{1024, 768, 24};
    return app;
  }

 private:
  std::filesystem::path root_;
};

using BoxRecorder = test::MessageRecorder;

// An application as main() has it before the window opens: command line and settings read,
// interface texts loaded.
inline std::unique_ptr<App> StartedApp(const TempProgram& prog, const std::vector<std::string>& args) {
  auto app = prog.MakeApp();
  ReadCommandLine(*app, args);
  ReadSettings(*app);
  app->sprache = std::make_unique<TSprache>(*app, app->settings.interfaceLanguage);
  return app;
}

}  // namespace kiv::testing
