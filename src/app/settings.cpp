#include "app/settings.h"

#include <algorithm>
#include <utility>

#include "app/app.h"
#include "app/data_folders.h"
#include "app/helpers.h"
#include "app/sprache.h"
#include "games/objectbase.h"
#include "games/vegas.h"
#include "platform/desktop_paths.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "sound/music.h"

namespace kiv {

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.substr(0, prefix.size()) == prefix;
}

// A stored folder as a program folder path ("/" separators, trailing "/"), or empty.
std::string FolderValue(const SettingsStore& store, const char* name) {
  std::string v = Trim(store.ReadString(kSettingsKey, name).value_or(""));
  if (v.empty()) return {};
  return IncludeTrailingSlash(NormalizeSlashes(v));
}

// The name becomes part of a path: a bare file name only.
bool IsInterfaceName(const std::string& name) {
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
         name != "..";
}

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

static_assert(kVegasMin == kVegasSlowest, "a speed the game allows must survive a restart");

// The file is rewritten at exit from the lines that could be read; the whole damaged file
// stays beside it so nothing the learner had is lost without a trace.
void KeepDamagedSettings(App& app) {
  const std::string copy = app.settingsPath + ".bad";
  std::optional<std::string> data = ReadWholeFile(app.settingsPath);
  if (data && WriteFileAtomic(copy, *data)) {
    app.notes.push_back("the settings file " + app.settingsPath +
                        " has lines that cannot be read; they are left out, and the file as it was is kept as " +
                        copy);
  } else {
    app.notes.push_back("the settings file " + app.settingsPath +
                        " has lines that cannot be read; they are left out");
  }
}

// In either place: a module may have gone to the user's data folder.
bool LearningLanguageExists(const Settings& s, const std::string& name) {
  return IsInterfaceName(name) && LanguageInstalled(s, name);
}

// "a, b, c" of the names of files with the extension in the folder, without it.
std::string NamesIn(const std::string& folder, const char* ext, bool withFolder) {
  std::vector<std::string> files;
  ListFiles(folder, &files, ext);
  std::sort(files.begin(), files.end(),
            [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
  std::string list;
  for (const std::string& f : files) {
    std::string name = f.substr(0, f.size() - 4);
    if (name.empty() || (withFolder && !DirectoryExists(folder + name))) continue;
    if (!list.empty()) list += ", ";
    list += name;
  }
  return list.empty() ? "none" : list;
}

// The installed learning languages of both places.
std::string AvailableLanguages(const Settings& s) {
  std::string list;
  for (const std::string& folder : LanguageDataFolders(s)) {
    if (!DirectoryExists(folder)) continue;
    std::string names = NamesIn(folder, ".txt", true);
    if (names == "none") continue;
    list += (list.empty() ? "" : ", ") + names;
  }
  return list.empty() ? "none" : list;
}

}  // namespace

std::string PageFolder(const App& app) { return app.settings.programFolder + "hkiv/"; }
std::string InterfaceFolder(const App& app) { return app.settings.programFolder + "interface/"; }
std::string SoundFolder(const App& app) { return app.settings.programFolder + "sound/"; }
std::string DefaultMusicFolder(const App& app) { return app.settings.programFolder + "mp3/"; }

void ReadCommandLine(App& app, const std::vector<std::string>& args) {
  Settings& s = app.settings;
  for (const std::string& arg : args) {
    std::string p = LowerCase(arg);
    if (StartsWith(p, "i=")) {
      std::string name = p.substr(2);
      s.commandLineInterface = name;
      if (IsInterfaceName(name) && FileExists(InterfaceFolder(app) + name + ".txt"))
        s.interfaceLanguage = name;
    } else if (p == "window") {
      s.windowMode = true;
    } else if (p == "register") {
      s.offerShortcuts = true;
    } else if (p == "nosex") {
      s.nosex = true;
    } else if (p == "qpe") {
      s.partnerEdition = true;
      s.nosex = true;
    } else if (StartsWith(p, "l=")) {
      // Names keep the case they were typed in.
      s.commandLineLearn = Trim(arg.substr(2));
    } else if (StartsWith(p, "n=")) {
      s.commandLineName = Trim(arg.substr(2));
    }
  }
}

void ReadSettings(App& app) {
  Settings& s = app.settings;
  s.settingsLoaded = true;
  if (s.programFolder.empty()) s.programFolder = ExecutableFolder();

  SettingsStore store(app.settingsPath);
  store.Load();  // a missing file reads as an empty store; nothing is created
  if (store.Damaged()) KeepDamagedSettings(app);
  const char* key = kSettingsKey;

  if (s.interfaceLanguage.empty()) {
    // Like "i=": a stored language whose file is gone would leave every text empty and
    // the welcome page out of reach, so it counts as not chosen.
    std::string name = store.ReadString(key, "interface").value_or("");
    if (IsInterfaceName(name) && FileExists(InterfaceFolder(app) + name + ".txt"))
      s.interfaceLanguage = name;
  }
  s.learningLanguage = store.ReadString(key, "learn").value_or("");
  if (!s.partnerEdition && store.ReadString(key, "edition").value_or("") == "Q-Portal") {
    s.partnerEdition = true;
    s.nosex = true;
  }
  if (!s.nosex) s.nosex = store.ReadBool(key, "nosex").value_or(false);
  s.userName = store.ReadString(key, "name").value_or("");

  s.languageDataFolder = FolderValue(store, "obj");
  if (s.languageDataFolder.empty() || !DirectoryExists(s.languageDataFolder))
    s.languageDataFolder = s.programFolder + "obj/";
  s.moduleFolder = FolderValue(store, "mod");
  if (s.moduleFolder.empty() || !DirectoryExists(s.moduleFolder))
    s.moduleFolder = s.programFolder + "mod/";
  s.sourceFolder = FolderValue(store, "source");
  if (s.userDataFolder.empty()) s.userDataFolder = UserDataFolder();
  s.musicFolder = FolderValue(store, "mp3");
  s.lostMusicFolder.clear();
  if (!s.musicFolder.empty() && !DirectoryExists(s.musicFolder)) s.lostMusicFolder = std::exchange(s.musicFolder, {});

  s.vegasSpeed = Clamp(store.ReadInteger(key, "vegas").value_or(kVegasDefault), kVegasMin, kVegasMax);
  s.musicVolume = Clamp(store.ReadInteger(key, "MusicVolume").value_or(kMusicVolumeDefault),
                        kMusicVolumeMin, kMusicVolumeMax);
  if (store.ReadBool(key, "Window").value_or(false)) s.windowMode = true;
  s.adaptivePicks = store.ReadBool(key, "AdaptivePicks").value_or(true);

  // Names given on the command line win over the stored ones.
  if (!s.commandLineLearn.empty()) s.learningLanguage = s.commandLineLearn;
  if (!s.commandLineName.empty()) s.userName = s.commandLineName;
  s.autoLogin = !s.userName.empty();
}

std::vector<std::string> StartProblems(const App& app) {
  const Settings& s = app.settings;
  std::vector<std::string> problems;
  const std::string& ui = s.commandLineInterface;
  if (!ui.empty() && !(IsInterfaceName(ui) && FileExists(InterfaceFolder(app) + ui + ".txt"))) {
    problems.push_back("interface language \"" + ui + "\" not found: there is no file " +
                       InterfaceFolder(app) + ui + ".txt (available: " +
                       NamesIn(InterfaceFolder(app), ".txt", false) + ")");
  }
  if (!DirectoryExists(s.languageDataFolder)) {
    problems.push_back("the language data folder " + s.languageDataFolder +
                       " is missing: no language to learn can be used");
  } else if (!s.commandLineLearn.empty() && !LearningLanguageExists(s, s.commandLineLearn)) {
    problems.push_back("learning language \"" + s.commandLineLearn + "\" not found: " +
                       s.languageDataFolder + " needs " + s.commandLineLearn + ".txt and the folder " +
                       s.commandLineLearn + "/ (available: " + AvailableLanguages(s) + ")");
  }
  return problems;
}

bool WriteSettings(App& app) {
  Settings& s = app.settings;
  if (!s.settingsLoaded) return false;
  SettingsStore store(app.settingsPath);
  store.Load();  // keeps what other parts stored below the key
  const char* key = kSettingsKey;
  store.CreateKey(key);

  if (!s.interfaceLanguage.empty()) store.WriteString(key, "interface", s.interfaceLanguage);
  store.WriteString(key, "learn", app.objectbase ? app.objectbase->Language() : s.learningLanguage);
  store.WriteString(key, "edition", s.partnerEdition ? "Q-Portal" : "*kiv");
  store.WriteBool(key, "nosex", s.nosex);
  if (s.autoLogin)
    store.WriteString(key, "name", s.userName);
  else
    store.DeleteValue(key, "name");
  store.WriteBool(key, "autologin", s.autoLogin);
  std::string musicFolder = app.music ? app.music->Folder() : s.musicFolder;
  if (!musicFolder.empty() && !SameText(musicFolder, DefaultMusicFolder(app)))
    store.WriteString(key, "mp3", musicFolder);
  store.WriteInteger(key, "vegas", s.vegasSpeed);
  store.WriteInteger(key, "MusicVolume", s.musicVolume);
  if (s.windowMode) store.WriteBool(key, "Window", true);
  store.WriteBool(key, "AdaptivePicks", s.adaptivePicks);
  return store.Save();
}

void RemoveSettingsKey(App& app) {
  SettingsStore store(app.settingsPath);
  store.Load();
  // The learner finds the settings in this file, not under the key path.
  const std::string path = app.settingsPath;
  if (!store.KeyExists(kSettingsKey)) {
    ShowKeyMessage(app, "#errnokey", {path}, MB_ICONERROR);
    // There are none yet; the learner wants none, so the exit writes none either.
    app.settings.settingsLoaded = false;
    return;
  }
  // Deleting cannot be undone: Return alone must not do it.
  if (ShowKeyMessage(app, "#delkey", {path}, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  if (!store.DeleteKey(kSettingsKey) || !store.Save()) {
    ShowKeyMessage(app, "#errdelkey", {path}, MB_ICONERROR);
    return;
  }
  // The stored settings are gone: do not bring them back at exit.
  app.settings.settingsLoaded = false;
}

}  // namespace kiv
