/*
 * Builds lists of candidate folders from the settings and probes the disk through them in list
 * order, so the program's copy wins over the user's. Nothing is cached, so a later call sees files
 * added meanwhile. Paths are joined by plain concatenation, so the folder settings must end in a
 * slash.
 */
#include "app/data_folders.h"

#include "app/settings.h"
#include "platform/encoding.h"
#include "platform/files.h"

namespace kiv {

std::vector<std::string> LanguageDataFolders(const Settings& s) {
  std::vector<std::string> folders{s.languageDataFolder};
  if (!s.userDataFolder.empty()) {
    std::string user = s.userDataFolder + "obj/";
    if (!SameText(user, s.languageDataFolder)) folders.push_back(user);
  }
  return folders;
}

std::string LanguageDataFolderOf(const Settings& s, std::string_view name) {
  for (const std::string& folder : LanguageDataFolders(s))
    if (FileExists(folder + std::string(name) + ".txt")) return folder;
  return s.languageDataFolder;
}

std::vector<std::string> ModuleFilledFolders(const Settings& s, std::string_view sub) {
  std::vector<std::string> folders{s.programFolder + std::string(sub)};
  if (!s.userDataFolder.empty()) {
    std::string user = s.userDataFolder + std::string(sub);
    if (!SameText(user, folders.front())) folders.push_back(user);
  }
  return folders;
}

std::string PageFilePath(const Settings& s, std::string_view name) {
  const std::vector<std::string> folders = ModuleFilledFolders(s, "hkiv/");
  for (const std::string& folder : folders)
    if (FileExists(folder + std::string(name))) return folder + std::string(name);
  // The list always holds the program's folder, so front() is valid; the path returned here names
  // a file that was not found.
  return folders.front() + std::string(name);
}

bool LanguageInstalled(const Settings& s, std::string_view name) {
  // Word file and folder must lie together: one in each place does not count.
  for (const std::string& folder : LanguageDataFolders(s))
    if (FileExists(folder + std::string(name) + ".txt") && DirectoryExists(folder + std::string(name)))
      return true;
  return false;
}

}  // namespace kiv
