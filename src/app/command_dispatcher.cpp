#include "app/command_dispatcher.h"

#include "app/app.h"
#include "app/command_args.h"
#include "app/command_table.h"
#include "app/helpers.h"
#include "app/review_round.h"
#include "app/main_window.h"
#include "app/settings.h"
#include "app/shortcuts.h"
#include "app/sprache.h"
#include "games/hangman.h"
#include "games/object_games.h"
#include "games/objectbase.h"
#include "games/vegas.h"
#include "lab/themen_liste.h"
#include "view/xpage.h"
#include "platform/encoding.h"
#include "platform/event_loop.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "sound/music.h"
#include "sound/xplayer.h"

namespace kiv {

namespace {

// A file name from a page that becomes part of a path: no folders, no way up.
bool IsBareFileName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
         name != "..";
}

constexpr int kMusicVolumeStep = 2;  // dB, as the cursor keys

}  // namespace

TCommandDispatcher::TCommandDispatcher(TFX& fx) : fx_(fx) {}

TCommandDispatcher::~TCommandDispatcher() = default;

App& TCommandDispatcher::app() { return fx_.GetApp(); }
TXPage& TCommandDispatcher::page() { return fx_.XP(); }
void TCommandDispatcher::Show(const std::string& fileName) { fx_.ShowPage(fileName); }

TObjectGames* TCommandDispatcher::Games() const {
  return fx_.GetApp().objectbase;
}

void TCommandDispatcher::Execute(const std::string& text) {
  EventLoop::Instance().ProcessMessages();
  // Each step works on its own copy: commands that run game loops let further commands in.
  std::string rest = text;
  while (true) {
    std::size_t comma = rest.find(',');
    std::string command = rest.substr(0, comma);
    if (!command.empty() && !RunOne(command)) return;
    if (comma == std::string::npos) return;
    rest.erase(0, comma + 1);
  }
}

bool TCommandDispatcher::RunOne(const std::string& command) {
  const CommandRule* rule = FindCommandRule(command);
  if (!rule) return true;  // unknown commands are ignored
  return (this->*rule->action)(command);
}

void TCommandDispatcher::StopLoops() {
  if (hangman_) hangman_->Stop();
  if (vegas_) vegas_->Abort();
}

// ---- start, user and settings ----

bool TCommandDispatcher::Name(const std::string&) {
  Settings& s = app().settings;
  // The menu asks for the language to learn after a name (the page variable "firstrun"). A
  // learner who had one marks it there and may go back; a new one chooses from every language.
  const bool changed = !s.userName.empty();
  page().SetVariable("firstrun", "+");
  page().SetVariable("langs", BuildLanguageList(app(), changed ? s.learningLanguage : std::string()));
  page().SetVariable("back", changed ? "menu.htx" : "");
  std::string user = UpperCase(page().GetVariable("name"));
  if (user.empty() && app().sprache) user = app().sprache->Translate("#anonym");
  s.userName = user;
  page().SetVariable("user", user);
  fx_.OpenLearnerMemory();
  Show("menu.htx");
  if (page().CanFocus()) page().SetFocus();
  return true;
}

bool TCommandDispatcher::NoName(const std::string&) {
  Settings& s = app().settings;
  if (s.userName.empty()) {
    s.userName = app().sprache ? app().sprache->Translate("#anonym") : std::string();
    page().SetVariable("user", s.userName);
  }
  if (page().CanFocus()) page().SetFocus();
  return true;
}

bool TCommandDispatcher::Retry(const std::string&) {
  fx_.InstallModules(true);
  fx_.ShowStartPage();
  return true;
}

bool TCommandDispatcher::AutoLog(const std::string&) {
  fx_.PublishAutoLogin();
  return true;
}

bool TCommandDispatcher::AutoLogOn(const std::string&) {
  app().settings.autoLogin = true;
  return true;
}

bool TCommandDispatcher::AutoLogOff(const std::string&) {
  app().settings.autoLogin = false;
  return true;
}

bool TCommandDispatcher::Languages(const std::string&) {
  page().SetVariable("langs", BuildLanguageList(app(), app().settings.learningLanguage));
  page().SetVariable("back", "menu.htx");
  return true;
}

bool TCommandDispatcher::Lang(const std::string& command) {
  std::string name = CharsFrom(command, 6, 255);
  TXObjectbase* base = app().objectbase;
  if (base) base->SetLanguage(name);
  if (!base || base->Language() != name) return false;  // not installed: the rest of the text stops
  app().settings.learningLanguage = name;
  page().SetVariable("sprache", name);
  fx_.OpenLearnerMemory();
  Show("menu.htx");
  return true;
}

bool TCommandDispatcher::Intl(const std::string& command) {
  std::string file = CharsFrom(command, 6, 255);
  if (IsBareFileName(file) && app().sprache) app().sprache->Load(InterfaceFolder(app()) + file);
  return true;
}

bool TCommandDispatcher::Interface(const std::string&) {
  std::string list;
  if (app().sprache) app().sprache->BuildInterfaceList(true, list);
  page().SetVariable("interface", list);
  return true;
}

bool TCommandDispatcher::Startup(const std::string&) {
  if (app().settings.offerShortcuts) fx_.OfferShortcuts();
  fx_.InstallModules(false);
  fx_.ShowStartPage();
  return true;
}

bool TCommandDispatcher::Unshort(const std::string&) {
  RemoveShortcuts(app());
  return true;
}

bool TCommandDispatcher::Unregistry(const std::string&) {
  // Clears the write-back flag itself, unless the learner says no: a "no" keeps this run's
  // settings. Without them nothing goes into the file for the rest of the run.
  RemoveSettingsKey(app());
  if (!app().settings.settingsLoaded) fx_.KeepSettingsFileUnwritten();
  return true;
}

bool TCommandDispatcher::End(const std::string&) {
  fx_.Close();
  return true;
}

// ---- background music ----

bool TCommandDispatcher::MusicVolume(const std::string& command) {
  TMusic* music = fx_.Music();
  char sign = CharAt(command, 7);
  if (!music || (sign != '+' && sign != '-')) return true;
  music->ChangeVolume(sign == '+' ? kMusicVolumeStep : -kMusicVolumeStep);
  app().settings.musicVolume = music->Volume();
  fx_.PublishMusicState();
  return true;
}

bool TCommandDispatcher::MusicToggle(const std::string&) {
  if (TMusic* music = fx_.Music()) music->Toggle();
  fx_.PublishMusicState();
  return true;
}

bool TCommandDispatcher::MusicStop(const std::string&) {
  if (TMusic* music = fx_.Music()) music->Stop();
  fx_.PublishMusicState();
  return true;
}

bool TCommandDispatcher::MusicFolder(const std::string&) {
  TMusic* music = fx_.Music();
  if (!music) return true;
  std::string start =
      DirectoryExists(music->Folder()) ? music->Folder() : app().settings.programFolder;
  TFileChoice choice;
  choice.folder = start;
  choice.extensions = "mp3";
  const std::string chosen = fx_.ChooseFile(choice);
  if (chosen.empty()) return true;
  music->SetFolder(ExtractFilePath(NormalizeSlashes(chosen)));
  fx_.PublishMusicState();
  // Shown again so its variable references show the new folder.
  if (!page().XFile().empty()) Show(page().XPath() + page().XFile());
  return true;
}

// ---- voice recorder ----

bool TCommandDispatcher::RecorderModel(const std::string&) {
  // The model to compare with is the word or lab sentence heard last; effects and page
  // sounds are no model.
  const std::string last = NormalizeSlashes(fx_.Player().fileName);
  const std::string folder = ExtractFilePath(last);
  const bool spoken = (folder.ends_with("/voc/") || folder.ends_with("/lab/")) && FileExists(last);
  page().SetVariable("recmodel", spoken ? last : std::string());
  page().SetVariable("recword", spoken ? ChangeFileExt(ExtractFileName(last), "") : std::string());
  return true;
}

}  // namespace kiv
