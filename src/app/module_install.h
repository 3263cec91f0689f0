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

// The interface text key that reports an error ("#err_fail" ...); empty for None.
const char* ModuleErrorKey(ModuleError error);

// The language a module file name stands for: "626dutch.kiv" -> "dutch",
// "626my_espanol.kiv" -> "my español"; "francais" and "portugues" get their accent back too.
std::string ModuleLanguageName(std::string_view fileName);

}  // namespace kiv
