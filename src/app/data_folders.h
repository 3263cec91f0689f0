// Language data can sit in two places: the language data folder beside the program and,
// when the program folder is read-only (installed for all users), the user's data folder,
// where modules then go. Everything that looks for a language looks in both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct Settings;

// The language data folder, then the user's "obj/" when it exists and differs.
std::vector<std::string> LanguageDataFolders(const Settings& s);

// The folder holding name + ".txt" (the first of LanguageDataFolders); the language data
// folder when none does.
std::string LanguageDataFolderOf(const Settings& s, std::string_view name);

// Whether a language is installed: its word file and its folder lie in one of the folders.
bool LanguageInstalled(const Settings& s, std::string_view name);

}  // namespace kiv
