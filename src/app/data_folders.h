// Language data can sit in two places: the language data folder beside the program and,
// when the program folder is read-only (installed for all users), the user's data folder,
// where modules then go. Everything that looks for a language looks in both.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kiv {

struct Settings;

// The language data folder, then the user's "obj/" when it differs. That one may not exist
// yet: a module installed during the run creates it, and the objects' words are then found.
std::vector<std::string> LanguageDataFolders(const Settings& s);

// The folder holding name + ".txt" (the first of LanguageDataFolders); the language data
// folder when none does.
std::string LanguageDataFolderOf(const Settings& s, std::string_view name);

// A folder of the program that modules also fill ("interface/", "hkiv/"): the program's,
// then the same folder in the user's data folder when it differs (it may not exist).
std::vector<std::string> ModuleFilledFolders(const Settings& s, std::string_view sub);

// The page of the page folder, or of the user's "hkiv/" when only a module put it there.
std::string PageFilePath(const Settings& s, std::string_view name);

// Whether a language is installed: its word file and its folder lie in one of the folders.
bool LanguageInstalled(const Settings& s, std::string_view name);

}  // namespace kiv
