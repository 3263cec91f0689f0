// The main window's answers to what pages ask: commands, special codes, keys, drags and
// hints. This holds the start's vocabulary; the rest of the commands join it here.
#include "app/app.h"
#include "app/helpers.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/sprache.h"
#include "games/objectbase.h"
#include "page/xpage.h"
#include "platform/event_loop.h"
#include "platform/keys.h"

namespace kiv {

namespace {

// A file name from a page that becomes part of a path: no folders, no way up.
bool IsBareFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
         name != "..";
}

// Characters 6 to 260 of a command (1-based): the argument after a five-letter prefix.
std::string Argument(const std::string& command) {
  return command.size() > 5 ? command.substr(5, 255) : std::string();
}

}  // namespace

void TFX::XPClick() {}

void TFX::XPKeyDown(int& key, int shift) {
  if (key == VK_ESCAPE) Minimize1Click();
}

void TFX::XPMoveCommand(std::string& code) {}

void TFX::XPHintChange(const std::string& text) {}

void TFX::XPDrag(const std::string& text) {}

void TFX::InstallModules(bool withDialog) {}

void TFX::OfferShortcuts() {}

void TFX::XPSpecialCode(std::string& code) {
  if (!code.empty() && code[0] == '#') {
    code = app_.sprache ? app_.sprache->Translate(code) : std::string();
  } else if (code == "prgdir") {
    code = app_.settings.programFolder;
  } else if (code == "version") {
    code = VersionString();
  }
}

void TFX::XPCommand(const std::string& command) {
  EventLoop::Instance().ProcessMessages();
  std::string rest = command;
  bool stopAll = false;
  while (!stopAll) {
    std::size_t comma = rest.find(',');
    std::string one = rest.substr(0, comma);
    RunCommand(one, stopAll);
    if (comma == std::string::npos) break;
    rest = rest.substr(comma + 1);
  }
}

void TFX::RunCommand(const std::string& command, bool& stopAll) {
  Settings& s = app_.settings;
  if (command == "name") {
    std::string user = xp_->GetVariable("name");
    for (char& c : user)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (user.empty() && app_.sprache) user = app_.sprache->Translate("#anonym");
    s.userName = user;
    xp_->SetVariable("user", user);
    ShowPage("menu.htx");
    if (xp_->CanFocus()) xp_->SetFocus();
  } else if (command == "noname") {
    if (s.userName.empty() && app_.sprache) {
      s.userName = app_.sprache->Translate("#anonym");
      xp_->SetVariable("user", s.userName);
    }
    if (xp_->CanFocus()) xp_->SetFocus();
  } else if (command == "retry") {
    InstallModules(true);
    ShowStartPage();
  } else if (command.rfind("lang=", 0) == 0) {
    std::string name = Argument(command);
    objectbase_->SetLanguage(name);
    if (objectbase_->Language() == name) {
      xp_->SetVariable("sprache", name);
      ShowPage("menu.htx");
    } else {
      stopAll = true;
    }
  } else if (command.rfind("intl=", 0) == 0) {
    std::string file = Argument(command);
    if (IsBareFileName(file) && app_.sprache)
      app_.sprache->Load(InterfaceFolder(app_) + file);
  } else if (command == "interface") {
    std::string list;
    if (app_.sprache) app_.sprache->BuildInterfaceList(true, list);
    xp_->SetVariable("interface", list);
  } else if (command == "startup") {
    if (s.offerShortcuts) OfferShortcuts();
    InstallModules(false);
    ShowStartPage();
  } else if (command == "end") {
    Close();
  }
}

}  // namespace kiv
