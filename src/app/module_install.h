// Installing one content module (".kiv"): the magic "kiv", then entries that each begin with
// a counted name. "?NAME" entries carry an integer (size checks, the language folder),
// "delete" a path, anything else a file: target folder, size, packed file date,
// "+" when compressed, then the data (compressed: a length and one zlib stream).
//
// A module is checked whole before anything is written: every entry must lie inside the
// file, every target inside the program or language data folder, every compressed entry must
// inflate to its size. Files are written under a temporary name and renamed, so a failed
// install never leaves half a file behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// Where "<PROGRAMM>" and "<SPRACHE>" targets land; both end with "/".
struct ModuleTargets {
  std::string programFolder;
  std::string languageDataFolder;
};

enum class ModuleError { None, NotAModule, Incomplete, NoSpace, CannotCreateFolder, Failed };

struct ModuleResult {
  ModuleError error = ModuleError::None;
  std::string folder;      // the folder that could not be created
  double megabytes = 0;    // the space asked for
  int filesWritten = 0;
  int filesSkipped = 0;    // already there with the same date
  std::string refused;     // Failed for safety: the entry and why, as one line
  explicit operator bool() const { return error == ModuleError::None; }
};

// Told how far the install has come (percent of the module file read).
class ModuleProgress {
 public:
  virtual ~ModuleProgress() = default;
  virtual void Progress(int percent) = 0;
};

ModuleResult InstallModuleFile(const std::string& moduleFile, const ModuleTargets& targets,
                               ModuleProgress& progress);

// The word file a module brings into the language data folder: the language it installs,
// whatever the module file is called, and the date the word file gets.
struct ModuleWordFile {
  std::string language;
  std::int32_t date = 0;  // packed file date
};
// Read without installing (the data is skipped); nullopt when the module brings none or is
// damaged before it.
std::optional<ModuleWordFile> ReadModuleWordFile(const std::string& moduleFile);

// The interface text key that reports an error ("#err_fail" ...); empty for None.
const char* ModuleErrorKey(ModuleError error);

// The language a module file name stands for: "626dutch.kiv" -> "dutch",
// "626my_espanol.kiv" -> "my español"; "francais" and "portugues" get their accent back too.
std::string ModuleLanguageName(std::string_view fileName);

}  // namespace kiv
