/*
 * Decides which module files still have something to install, asks the user about each and runs
 * the installer with a progress window. PendingModules produces full paths, InstallModules takes
 * such a list and calls InstallModule for the accepted ones, and that function alone reports
 * installation errors. A module counts as installed by the language in its file name or, failing
 * that, by the word file it carries.
 */
#include "app/modules.h"

#include <algorithm>
#include <iostream>

#include "app/app.h"
#include "app/data_folders.h"
#include "app/helpers.h"
#include "app/progress_window.h"
#include "app/settings.h"
#include "app/sprache.h"
#include "platform/encoding.h"
#include "platform/file_streams.h"
#include "platform/file_times.h"
#include "platform/files.h"
#include "platform/message_box.h"

namespace kiv {

namespace {

// Returns bare names, to which callers add the folder; a missing folder gives an empty list.
std::vector<std::string> ModuleFiles(const std::string& folder) {
  std::vector<std::string> names;
  if (DirectoryExists(folder)) ListFiles(folder, &names, ".kiv");
  return names;
}

// A module named otherwise than its language ("626dutch.kiv" bringing "nederlands") is
// installed when the language it brings is, with a word file at least as new as its own.
bool BroughtLanguageInstalled(const Settings& s, const std::string& path) {
  std::optional<ModuleWordFile> word = ReadModuleWordFile(path);
  if (!word) return false;
  std::optional<std::int64_t> brought = DosDateTimeToUnix(word->date);
  for (const std::string& folder : LanguageDataFolders(s)) {
    const std::string wordFile = folder + word->language + ".txt";
    // Both the word file and the language's folder must exist; one alone does not count as
    // installed.
    if (!FileExists(wordFile) || !DirectoryExists(folder + word->language)) continue;
    std::optional<std::int64_t> installed = FileTime(wordFile);
    // If the module's date cannot be converted, presence alone is enough. Otherwise an older word
    // file keeps the module pending, so it can bring an update.
    if (!brought || (installed && *installed >= *brought)) return true;
  }
  return false;
}

}  // namespace

ModuleTargets ChooseModuleTargets(const Settings& s) {
  // Both folders must be writable, or both targets move to the user's folder together. Without a
  // user folder the program's folders are returned even if they cannot be written, and the install
  // reports the failure.
  if ((FolderWritable(s.programFolder) && FolderWritable(s.languageDataFolder)) ||
      s.userDataFolder.empty())
    return {s.programFolder, s.languageDataFolder};
  return {s.userDataFolder, s.userDataFolder + "obj/"};
}

std::vector<std::string> PendingModules(const Settings& s) {
  std::string folder = s.moduleFolder;
  std::vector<std::string> names = ModuleFiles(folder);
  for (std::string& name : names) {
    if (name.find('-') == std::string::npos) continue;
    std::string renamed = name;
    // The name changes only after a successful rename, so folder + name still points to an
    // existing file.
    std::replace(renamed.begin(), renamed.end(), '-', '_');
    // A module folder that cannot be written keeps the file as it is.
    if (RenameFile(folder + name, folder + renamed)) name = renamed;
  }
  // The source folder is searched only when the module folder holds no modules at all, not when
  // all of them are installed.
  if (names.empty() && !s.sourceFolder.empty()) {
    std::string source = s.sourceFolder;
    // Started from the setup folder of a medium: the modules lie one level up.
    if (source.size() >= 7 && LowerCase(source.substr(source.size() - 7)) == "/setup/")
      source.resize(source.size() - 6);
    // The resize above drops six of the seven characters and keeps the leading slash:
    // "/media/cd/setup/" becomes "/media/cd/".
    std::vector<std::string> found = ModuleFiles(source);
    if (!found.empty()) {
      folder = source;
      names = std::move(found);
    }
  }
  std::vector<std::string> pending;
  for (const std::string& name : names) {
    std::string language = ModuleLanguageName(name);
    std::replace(language.begin(), language.end(), '-', ' ');
    // The test by name comes first because the next one has to open and read the module. An empty
    // language name leaves the decision to that second test.
    if (!language.empty() && LanguageInstalled(s, language)) continue;
    if (BroughtLanguageInstalled(s, folder + name)) continue;
    pending.push_back(folder + name);
  }
  return pending;
}

bool IsModuleFileName(const std::string& path) {
  const std::string name = LowerCase(ExtractFileName(NormalizeSlashes(path)));
  // The length test excludes "626.kiv", which has seven characters and names no language.
  return name.size() > 7 && name.starts_with("626") && name.ends_with(".kiv");
}

void InstallModules(App& app, Control& owner, const std::vector<std::string>& modules) {
  for (const std::string& path : modules) {
    std::string language = ModuleLanguageName(ExtractFileName(path));
    std::replace(language.begin(), language.end(), '-', ' ');
    if (ShowKeyMessage(app, "#ifrage1", {language}, MB_YESNO | MB_ICONQUESTION) != IDYES) {
      ShowKeyMessage(app, "#ia", {}, MB_ICONERROR);
      continue;
    }
    // The return value is not used: a failed module has shown its message, and the next one is
    // still offered.
    InstallModule(app, owner, path);
  }
}

bool InstallModule(App& app, Control& owner, const std::string& fileName) {
  ModuleResult result;
  {
    // The inner block closes the progress window before an error message appears.
    TIMonitor monitor(owner);
    std::string text = app.sprache ? app.sprache->Translate("#istart") : std::string();
    monitor.SetText(FormatMessage(text, {ExtractFileName(fileName)}));
    result = InstallModuleFile(fileName, ChooseModuleTargets(app.settings), monitor);
  }
  if (result) return true;
  if (!result.refused.empty()) {
    std::cerr << "kiv626: module " << Cp1252ToUtf8(fileName) << " refused: "
              << Cp1252ToUtf8(result.refused) << std::endl;
  }
  std::vector<MessageArg> args;
  // Only these two messages receive a value, the megabytes needed or the folder; the others are
  // shown without arguments.
  if (result.error == ModuleError::NoSpace) args.emplace_back(result.megabytes);
  if (result.error == ModuleError::CannotCreateFolder) args.emplace_back(result.folder);
  ShowKeyMessage(app, ModuleErrorKey(result.error), args, MB_ICONERROR);
  return false;
}

}  // namespace kiv
