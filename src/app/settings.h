// Process-wide settings: their defaults, the command line, and the stored settings that are
// read at start and written back at exit.
#pragma once

#include <string>
#include <vector>

namespace kiv {

struct App;

// The key under which the settings are kept.
inline constexpr const char* kSettingsKey = "Software\\kiv\\kiv626";

inline constexpr int kVegasDefault = 120;
// The stored speed is read back within what the game itself allows ("-" stops at 50).
inline constexpr int kVegasMin = 50;
inline constexpr int kVegasMax = 240;
inline constexpr int kMusicVolumeDefault = -12;
inline constexpr int kMusicVolumeMin = -24;
inline constexpr int kMusicVolumeMax = 0;

struct Settings {
  std::string programFolder;       // folder of the executable, ends with "/"
  std::string moduleFolder;        // modules waiting for installation
  std::string languageDataFolder;  // word files and folders per learning language
  std::string sourceFolder;        // further place to look for modules
  std::string userDataFolder;      // modules go here when the program folder is read-only
  std::string musicFolder;         // chosen music folder; empty = the default
  std::string lostMusicFolder;     // the stored music folder when it no longer exists
  std::string interfaceLanguage;   // interface file name without ".txt"
  std::string learningLanguage;
  std::string defaultLearningLanguage;
  int learningLanguageCount = 0;
  std::string userName;
  bool autoLogin = false;
  bool partnerEdition = false;     // "Q-Portal"
  bool nosex = false;
  bool windowMode = false;
  bool offerShortcuts = false;
  int vegasSpeed = kVegasDefault;
  int musicVolume = kMusicVolumeDefault;
  bool adaptivePicks = true;       // the games' words chosen by the learner's memory
  bool settingsLoaded = false;
  std::string interfaceFont = "Arial";
  std::string currentLanguageDataFolder;

  // "i=" as given, so that a name without a file can be reported.
  std::string commandLineInterface;
  // "l=" and "n=" from the command line; they win over the stored values.
  std::string commandLineLearn;
  std::string commandLineName;
};

// Applies the program's switches ("i=NAME", "window", "register", "nosex", "qpe", "l=NAME",
// "n=NAME"); anything else is ignored. Needs the program folder for the "i=" check.
void ReadCommandLine(App& app, const std::vector<std::string>& args);

// Reads the stored settings (never creates the settings file) and computes the folders.
// A settings file with lines that cannot be read is kept beside it as "settings.ini.bad"
// (the good lines are used and written back at exit); app.notes says so.
void ReadSettings(App& app);

// After ReadSettings: what the command line asked for that the program does not have (an
// interface or learning language) and a missing language data folder, one line each for
// standard error (Windows-1252).
std::vector<std::string> StartProblems(const App& app);

// Writes the settings back; does nothing unless they were loaded. Returns success.
bool WriteSettings(App& app);

// Deletes the whole settings key after asking the user. Unless the user says no (or the
// deletion fails), the settings are not written back at exit (settingsLoaded is cleared),
// also when there were none to delete.
void RemoveSettingsKey(App& app);

// Folders derived from the program folder.
std::string PageFolder(const App& app);          // "hkiv/"
std::string InterfaceFolder(const App& app);     // "interface/"
std::string SoundFolder(const App& app);         // "sound/"
std::string DefaultMusicFolder(const App& app);  // "mp3/"

}  // namespace kiv
