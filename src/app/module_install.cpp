/*
 * Reads a module from front to back, turns it into a list of steps and carries them out in the two
 * target folders. InstallModuleFile hands the opened file to an Installer, whose Run goes through
 * Plan, CheckSpace and Execute in that order; target files are touched only in Execute, so a
 * module refused earlier changes none of them. Cursor does the reading while planning, and Stream
 * later finds an entry's data again by the offset kept in its Step. Errors travel as a thrown
 * Failure, which Run turns into a ModuleResult and ReadModuleWordFile into nullopt.
 */
#include "app/module_install.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/encoding.h"
#include "platform/file_streams.h"
#include "platform/file_times.h"
#include "platform/files.h"
#include "platform/inflate_stream.h"

namespace kiv {

namespace {

// Sizes the buffer Stream keeps on the stack, so a larger value costs stack space.
constexpr std::size_t kCopyPiece = 16384;

// Carries one error from wherever it is found up to Run, which copies all four fields into the
// result. Fields left out of a throw keep their empty defaults.
struct Failure {
  ModuleError error;
  std::string folder;
  double megabytes = 0;
  std::string refused = {};  // the entry refused for safety, and why
};

// Reads the module from front to back; running past the end means the file is incomplete.
class Cursor {
 public:
  explicit Cursor(const ReadOnlyFile& file) : file_(file) {}
  std::int64_t Position() const { return pos_; }
  bool AtEnd() const { return pos_ >= file_.Size(); }

  // Entry headers are a few bytes each: they are read through a buffer, not a call each.
  void Bytes(void* out, std::size_t n) {
    // Tested before the buffer is looked at, so a refill never asks for bytes beyond the end of
    // the file.
    if (pos_ + static_cast<std::int64_t>(n) > file_.Size()) throw Failure{ModuleError::Incomplete, {}};
    // A request that is not wholly buffered reloads from the current position, even if its first
    // bytes are already held. With bytes 0 to 65535 in the buffer, four bytes at 65534 load a new
    // piece starting at 65534.
    if (pos_ < bufferStart_ || pos_ + static_cast<std::int64_t>(n) > bufferStart_ + static_cast<std::int64_t>(buffer_.size())) {
      std::size_t fill = static_cast<std::size_t>(std::min<std::int64_t>(kBuffer, file_.Size() - pos_));
      fill = std::max(fill, n);
      buffer_.resize(fill);
      if (!file_.ReadAt(pos_, buffer_.data(), fill)) throw Failure{ModuleError::Failed, {}};
      bufferStart_ = pos_;
    }
    std::memcpy(out, buffer_.data() + (pos_ - bufferStart_), n);
    pos_ += static_cast<std::int64_t>(n);
  }
  std::uint8_t Byte() {
    std::uint8_t b = 0;
    Bytes(&b, 1);
    return b;
  }
  std::int32_t Integer() {
    std::uint8_t b[4];
    Bytes(b, 4);
    // Lowest byte first: 01 02 00 00 gives 513. The bytes are widened to unsigned before shifting,
    // so a top byte of 0x80 or more does not overflow a signed int; the final cast makes such
    // values negative, which FileEntry rejects for sizes.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
                                     (static_cast<std::uint32_t>(b[2]) << 16) |
                                     (static_cast<std::uint32_t>(b[3]) << 24));
  }
  // One length byte and that many bytes; a NUL inside ends the text.
  std::string Counted() {
    // The full counted length is consumed even when a NUL cuts the text short, so the next read
    // starts at the right place: length 5 with "ab", NUL, "cd" returns "ab" and moves on by six
    // bytes.
    std::uint8_t n = Byte();
    std::string s(n, '\0');
    if (n > 0) Bytes(s.data(), n);
    if (std::size_t nul = s.find('\0'); nul != std::string::npos) s.resize(nul);
    return s;
  }
  // Moves the position without reading. The buffer may then lie behind it, which Bytes notices at
  // the next read.
  void Skip(std::int64_t n) {
    if (n < 0) throw Failure{ModuleError::Failed, {}};
    if (pos_ + n > file_.Size()) throw Failure{ModuleError::Incomplete, {}};
    pos_ += n;
  }

 private:
  static constexpr std::int64_t kBuffer = 65536;
  const ReadOnlyFile& file_;
  std::int64_t pos_ = 0;
  std::vector<char> buffer_;
  std::int64_t bufferStart_ = 0;
};

// One planned action. A delete uses only path and end; a file entry fills the rest, and dataLength
// equals size unless the data is compressed. The path has already passed Inside.
struct Step {
  bool isDelete = false;
  std::string path;
  std::int64_t dataOffset = 0;
  std::int64_t dataLength = 0;  // bytes in the module
  std::int64_t size = 0;        // bytes of the file
  bool compressed = false;
  std::int32_t date = 0;
  std::int64_t end = 0;         // module position after the entry
};

// The cast to unsigned char matters: toupper is undefined for the negative values a char above 127
// can have.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Integer text as the old conversion read it; anything else gives the default.
int NumberOr(std::string_view text, int fallback) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == text.size()) return fallback;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return fallback;
    v = v * 10 + (text[i] - '0');
  }
  return static_cast<int>(negative ? -v : v);
}

// Free kilobytes where folder is, or would be created; -1 when unknown.
std::int64_t FreeKilobytes(std::string folder) {
  // Climbs to the nearest existing parent, because the disk can only be asked about a folder that
  // exists. Dropping the last character removes the trailing slash; without that, ExtractFilePath
  // would return the same folder again and the loop would not end.
  while (!folder.empty() && !DirectoryExists(folder)) {
    folder.pop_back();
    folder = ExtractFilePath(folder);
  }
  std::int64_t bytes = FreeDiskSpace(folder.empty() ? "/" : folder);
  return bytes < 0 ? -1 : bytes / 1024;
}

// "/a/./b//c" -> "/a/b/c"; nullopt when a component is ".." or the path is relative.
std::optional<std::string> CleanAbsolute(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  std::string out;
  std::size_t pos = 0;
  // The bound includes path.size() so that a last component without a slash behind it and an empty
  // one after a final slash both end the loop normally. The result has no trailing slash, except
  // for "/" itself.
  while (pos <= path.size()) {
    std::size_t end = std::min(path.find('/', pos), path.size());
    std::string_view part = path.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    // Refused instead of resolved, since removing the component before it by text alone can give
    // another folder than the file system would when that component is a link.
    if (part == "..") return std::nullopt;
    out += '/';
    out += part;
  }
  return out.empty() ? std::string("/") : out;
}

class Installer {
 public:
  Installer(const ReadOnlyFile& file, const ModuleTargets& targets, ModuleProgress& progress)
      : file_(file), progress_(progress) {
    // Roots are stored cleaned and with a final slash, so the prefix test in Inside compares whole
    // folder names: "/opt/kiv/" does not match "/opt/kiv2/a.txt". A relative root is left out, and
    // targets below it are then refused.
    for (const std::string& root : {targets.programFolder, targets.languageDataFolder}) {
      std::optional<std::string> clean = CleanAbsolute(NormalizeSlashes(root));
      if (clean) roots_.push_back(*clean == "/" ? *clean : *clean + "/");
    }
    programFolder_ = IncludeTrailingSlash(NormalizeSlashes(targets.programFolder));
    languageDataFolder_ = IncludeTrailingSlash(NormalizeSlashes(targets.languageDataFolder));
  }

  // The result is handed to Execute by reference, so after a failure it still tells how many files
  // were written and skipped before it.
  ModuleResult Run() {
    ModuleResult result;
    try {
      Plan();
      CheckSpace();
      Execute(result);
    } catch (const Failure& f) {
      result.error = f.error;
      result.folder = f.folder;
      result.megabytes = f.megabytes;
      result.refused = f.refused;
    }
    return result;
  }

 private:
  // Builds steps_ in file order, which Execute keeps. Entries have no separators, so each branch
  // must consume exactly its own fields; one byte too many or too few would make the next name
  // unreadable.
  void Plan() {
    Cursor in(file_);
    char magic[3];
    // Checked ahead of the read so that a tiny file is reported as no module and not as an
    // incomplete one.
    if (file_.Size() < 3) throw Failure{ModuleError::NotAModule, {}};
    in.Bytes(magic, 3);
    if (std::string_view(magic, 3) != "kiv") throw Failure{ModuleError::NotAModule, {}};
    while (!in.AtEnd()) {
      std::string name = in.Counted();
      if (!name.empty() && name.front() == '?') {
        Information(name, in.Integer());
      } else if (name == "delete") {
        Step step;
        step.isDelete = true;
        std::string path = in.Counted();
        entry_ = "entry \"delete " + path + "\"";
        step.path = Inside(Target(path));
        step.end = in.Position();
        steps_.push_back(std::move(step));
      } else {
        steps_.push_back(FileEntry(name, in));
      }
    }
  }

  // Acts at once, while planning is still under way. An information entry that matches none of
  // these names is ignored, its integer having been read already.
  void Information(const std::string& name, std::int32_t value) {
    std::string upper = Upper(name);
    if (upper == "?FILESIZE") {
      if (value != file_.Size()) throw Failure{ModuleError::Incomplete, {}};
    } else if (upper.starts_with("?#SIZE=")) {
      // The text after "=" counts, not the entry's integer: "?#SIZE=2048" asks for 2048 kilobytes
      // and is reported as 2 megabytes. A missing or malformed number counts as 100. When free
      // space is unknown (-1) the test is passed over.
      int kilobytes = NumberOr(name.substr(7, 6), 100);
      std::int64_t free = FreeKilobytes(languageDataFolder_);
      if (free >= 0 && free < kilobytes)
        throw Failure{ModuleError::NoSpace, {}, kilobytes / 1024.0};
    } else if (upper.starts_with("?#ID=")) {
      // Takes effect for the "<SPRACHE>" targets that come after it, because Target builds their
      // paths as they are read.
      languageId_ = name.substr(5, 30);
    }
  }

  // The fields come in a fixed order: target, size, date, compression mark, then the packed length
  // if compressed. ReadModuleWordFile walks the same layout and has to change along with it.
  Step FileEntry(const std::string& name, Cursor& in) {
    Step step;
    std::string written = in.Counted();
    entry_ = "entry \"" + name + "\" into \"" + written + "\"";
    std::string folder = IncludeTrailingSlash(Target(written));
    std::int32_t size = in.Integer();
    step.date = in.Integer();
    step.compressed = in.Byte() == '+';
    if (size < 0) throw Failure{ModuleError::Failed, {}};
    step.size = size;
    step.dataLength = size;
    if (step.compressed) {
      step.dataLength = in.Integer();
      if (step.dataLength < 0) throw Failure{ModuleError::Failed, {}};
    }
    step.dataOffset = in.Position();
    // Skipping proves that the data lies inside the file, so Verify can no longer meet an entry
    // cut short by the end of the module.
    in.Skip(step.dataLength);
    step.end = in.Position();
    std::string fileName = NormalizeSlashes(name);
    if (fileName.empty() || fileName.back() == '/') Refuse("it names no file");
    step.path = Inside(folder + fileName);
    // Inflates the whole entry once just to test it; Write inflates it again. Plain data needs no
    // such pass, as its length is its size.
    if (step.compressed) Verify(step);
    return step;
  }

  // The target prefixes; anything that is not below one of the two folders is refused.
  std::string Target(const std::string& written) {
    std::string t = NormalizeSlashes(written);
    // Only this exact target is redirected, since the language data folder need not be "obj/"
    // below the program folder. A deeper one such as "<PROGRAMM>obj/x/" takes the next branch.
    if (t == "<PROGRAMM>obj/") return languageDataFolder_;
    if (t.starts_with("<PROGRAMM>")) return programFolder_ + t.substr(10);
    // With the ID "dutch", "<SPRACHE>pics/" becomes "dutch/pics/" below the language data folder.
    if (t.starts_with("<SPRACHE>")) return languageDataFolder_ + languageId_ + "/" + t.substr(9);
    Refuse("its target begins with neither <PROGRAMM> nor <SPRACHE>");
  }

  std::string Inside(const std::string& path) {
    std::optional<std::string> clean = CleanAbsolute(path);
    if (clean) {
      for (const std::string& root : roots_) {
        // The path must be longer than the root, so an entry cannot name the root folder itself.
        if (clean->size() > root.size() && clean->starts_with(root) && FolderInside(*clean, root))
          return *clean;
      }
    }
    Refuse("it would lie outside the program and language data folders (" + path + ")");
  }

  // A module author learns which entry made the module unsafe.
  [[noreturn]] void Refuse(const std::string& why) {
    throw Failure{ModuleError::Failed, {}, 0, entry_ + ": " + why};
  }

  // Links are followed for the folder only: the file itself is replaced by a rename, which
  // replaces a link instead of writing through it. Modules repeat folders, so each is
  // looked at once.
  bool FolderInside(const std::string& path, const std::string& root) {
    std::string folder = ExtractFilePath(path);
    // A file directly in the root needs no link check. For deeper folders the answer depends on
    // the root too, so both form the cache key.
    if (folder.size() <= root.size()) return folder == root;
    auto [it, added] = checkedFolders_.try_emplace(root + '\n' + folder, false);
    if (added) it->second = ResolvesInside(folder, root);
    return it->second;
  }

  // Streams an entry's data (inflated when compressed) to sink in pieces.
  bool Stream(const Step& step, const std::function<bool(std::string_view)>& sink) {
    char piece[kCopyPiece];
    std::int64_t pos = step.dataOffset, left = step.dataLength;
    ZlibInflater inflater;
    std::int64_t produced = 0;
    // Counting before passing on stops data that inflates beyond its stated size at the first
    // surplus piece, so the sink never receives more than size bytes.
    auto counted = [&](std::string_view bytes) {
      produced += static_cast<std::int64_t>(bytes.size());
      return produced <= step.size && sink(bytes);
    };
    while (left > 0) {
      std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyPiece));
      if (!file_.ReadAt(pos, piece, n)) return false;
      pos += static_cast<std::int64_t>(n);
      left -= static_cast<std::int64_t>(n);
      std::string_view bytes(piece, n);
      if (step.compressed ? !inflater.Feed(bytes, counted) : !counted(bytes)) return false;
      // Bytes left after the end of the zlib stream are ignored.
      if (step.compressed && inflater.Finished()) break;
    }
    return produced == step.size && (!step.compressed || inflater.Finished());
  }

  void Verify(const Step& step) {
    if (!Stream(step, [](std::string_view) { return true; })) throw Failure{ModuleError::Failed, {}};
  }

  // Compared in packed form because that format keeps time in two-second steps. Write gives each
  // file this same date, which is how a repeated install recognises it. Size and content play no
  // part.
  bool UpToDate(const Step& step) const {
    std::optional<std::int64_t> time = FileTime(step.path);
    std::optional<std::int32_t> dos = time ? UnixToDosDateTime(*time) : std::nullopt;
    return dos && *dos == step.date && FileExists(step.path);
  }

  // Besides the module's own claim, the files themselves must fit.
  void CheckSpace() {
    // A path may occur more than once but takes up space once, so its largest size counts: entries
    // of 300 and 500 bytes for one path add 500. Erasing the path after its first entry keeps
    // later ones from adding again.
    std::unordered_map<std::string, std::int64_t> largest;
    for (const Step& step : steps_) {
      if (step.isDelete) continue;
      std::int64_t& size = largest[step.path];
      size = std::max(size, step.size);
    }
    std::int64_t bytes = 0;
    for (const Step& step : steps_) {
      auto it = largest.find(step.path);
      if (step.isDelete || it == largest.end()) continue;
      if (!UpToDate(step)) bytes += it->second;
      largest.erase(it);
    }
    if (bytes == 0) return;
    std::int64_t free = FreeKilobytes(languageDataFolder_);
    // Rounded up by one kilobyte: 5000 bytes require 5 free.
    if (free >= 0 && free < bytes / 1024 + 1)
      throw Failure{ModuleError::NoSpace, {}, static_cast<double>(bytes) / (1024.0 * 1024.0)};
  }

  // Steps run in module order, so a file can be deleted and then written anew. There is no
  // rollback: files finished before a failure stay.
  void Execute(ModuleResult& result) {
    int shown = -1;
    for (const Step& step : steps_) {
      if (step.isDelete) {
        if (FileExists(step.path)) RemoveFile(step.path);  // a failure to delete is no failure
      } else if (UpToDate(step)) {
        ++result.filesSkipped;
      } else {
        Write(step);
        ++result.filesWritten;
      }
      // Progress follows the position in the module, not the number of steps, and is reported only
      // when the whole percentage changes.
      int percent = file_.Size() > 0 ? static_cast<int>(step.end * 100 / file_.Size()) : 100;
      if (percent != shown) {
        shown = percent;
        progress_.Progress(percent);
      }
    }
    // Needed when the module ends in information entries or has no steps at all: a last step
    // ending at byte 990 of 1000 stops at 99.
    if (shown != 100) progress_.Progress(100);
  }

  void Write(const Step& step) {
    std::string folder = ExtractFilePath(step.path);
    if (!CreateDirectories(folder)) throw Failure{ModuleError::CannotCreateFolder, folder};
    AtomicFileWriter out;
    if (!out.Begin(step.path)) throw Failure{ModuleError::Failed, {}};
    // The new file takes its final name only at Commit, so a failure while streaming leaves the
    // old one as it was.
    if (!Stream(step, [&](std::string_view bytes) { return out.Write(bytes); }))
      throw Failure{ModuleError::Failed, {}};
    if (!out.Commit(DosDateTimeToUnix(step.date))) throw Failure{ModuleError::Failed, {}};
  }

  const ReadOnlyFile& file_;
  ModuleProgress& progress_;
  std::vector<std::string> roots_;
  std::string programFolder_;
  std::string languageDataFolder_;
  std::string languageId_;
  std::string entry_;  // the entry being planned, as a module author wrote it
  std::vector<Step> steps_;
  std::unordered_map<std::string, bool> checkedFolders_;
};

}  // namespace

ModuleResult InstallModuleFile(const std::string& moduleFile, const ModuleTargets& targets,
                               ModuleProgress& progress) {
  ReadOnlyFile file;
  if (!file.Open(moduleFile)) {
    ModuleResult result;
    result.error = ModuleError::Failed;
    return result;
  }
  return Installer(file, targets, progress).Run();
}

// Stops at the first ".txt" entry bound for the language data folder. Neither targets nor
// compressed data are checked here, so a result does not mean the module would install.
std::optional<ModuleWordFile> ReadModuleWordFile(const std::string& moduleFile) {
  ReadOnlyFile file;
  if (!file.Open(moduleFile) || file.Size() < 3) return std::nullopt;
  try {
    Cursor in(file);
    char magic[3];
    in.Bytes(magic, 3);
    if (std::string_view(magic, 3) != "kiv") return std::nullopt;
    while (!in.AtEnd()) {
      std::string name = in.Counted();
      if (!name.empty() && name.front() == '?') {
        in.Integer();
      } else if (name == "delete") {
        in.Counted();
      } else {
        std::string folder = NormalizeSlashes(in.Counted());
        std::int32_t size = in.Integer();
        std::int32_t date = in.Integer();
        std::int64_t length = size;
        if (in.Byte() == '+') length = in.Integer();
        if (folder == "<PROGRAMM>obj/" && LowerCase(ExtractFileExt(name)) == ".txt") {
          std::string language = name.substr(0, name.size() - 4);
          // A bare name only: it becomes part of a path.
          if (language.empty() || language == "." || language == ".." ||
              language.find_first_of("/\\") != std::string::npos)
            return std::nullopt;
          return ModuleWordFile{language, date};
        }
        in.Skip(length);
      }
    }
  } catch (const Failure&) {
  }
  return std::nullopt;
}

// There is no default case, so a compiler can warn about a new enumerator without a key; the last
// return covers values outside the enum.
const char* ModuleErrorKey(ModuleError error) {
  switch (error) {
    case ModuleError::None: return "";
    case ModuleError::NotAModule: return "#err_def";
    case ModuleError::Incomplete: return "#err_inc";
    case ModuleError::NoSpace: return "#err_space";
    case ModuleError::CannotCreateFolder: return "#err_crdir";
    case ModuleError::Failed: return "#err_fail";
  }
  return "#err_fail";
}

std::string ModuleLanguageName(std::string_view fileName) {
  std::string name(fileName);
  // Each accent replaces one letter by one Windows-1252 byte, so the length stays the same and the
  // offsets hold: in "espanol" the n is at 4.
  if (std::size_t p = name.find("espanol"); p != std::string::npos) name[p + 4] = '\xF1';
  if (std::size_t p = name.find("francais"); p != std::string::npos) name[p + 4] = '\xE7';
  if (std::size_t p = name.find("portugues"); p != std::string::npos) name[p + 7] = '\xEA';
  std::replace(name.begin(), name.end(), '_', ' ');
  if (std::size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  // Removed before trimming, so that "626_dutch.kiv", by now "626 dutch", also loses the space
  // behind the number. A name with nothing else in it gives an empty string.
  if (name.starts_with("626")) name.erase(0, 3);
  std::size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

}  // namespace kiv
