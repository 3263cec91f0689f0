/*
 * Maps program paths to names on disk and builds the file operations on that mapping. Calls that
 * touch the disk go through OsPath, which tries the exact name and then searches folder by folder
 * ignoring case, while the Extract and Change helpers work on text alone. Names read back from
 * folders are converted the other way, and those that would not survive the round trip are left
 * out, so a listed name can be turned back into the same OS name. Writing fills a temporary file
 * beside the target and renames it over.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/encoding.h"
#include "platform/files_internal.h"

namespace kiv {

namespace {

// lstat does not follow links, so a link whose target is missing still counts as a name that is
// present.
bool PathExists(const std::string& osPath) {
  struct stat st;
  return lstat(osPath.c_str(), &st) == 0;
}

// Converts an OS name to Windows-1252 when that conversion is exact both ways.
bool OsNameToProgram(const char* osName, std::string& out) {
  // The lossless flag alone is not enough: the result is converted back and compared, so that the
  // program name leads to exactly this entry again.
  bool lossless = false;
  out = Utf8ToCp1252(osName, &lossless);
  if (!lossless) return false;
  if (out.find('\0') != std::string::npos || out.find('/') != std::string::npos) return false;
  return Cp1252ToUtf8(out) == osName;
}

// The entry of `osFolder` whose name equals `name` ignoring case; several candidates are
// possible on a case-sensitive disk, so the smallest name wins to stay predictable.
bool FindIgnoringCase(const std::string& osFolder, std::string_view name, std::string& osName) {
  // An empty folder arises while the first component of a relative path is resolved, and means the
  // current directory.
  DIR* dir = opendir(osFolder.empty() ? "." : osFolder.c_str());
  if (!dir) return false;
  bool found = false;
  while (dirent* e = readdir(dir)) {
    std::string programName;
    if (!OsNameToProgram(e->d_name, programName)) continue;
    if (!SameText(programName, name)) continue;
    // Byte order decides between candidates: with "Map.dat" and "map.dat" both present, "Map.dat"
    // wins whatever order readdir returns them in.
    if (!found || std::strcmp(e->d_name, osName.c_str()) < 0) osName = e->d_name;
    found = true;
  }
  closedir(dir);
  return found;
}

std::string TempPathFor(const std::string& osTarget) {
  std::size_t slash = osTarget.rfind('/');
  std::string folder = slash == std::string::npos ? "" : osTarget.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? osTarget : osTarget.substr(slash + 1);
  // The temporary file shares the target's folder because rename cannot cross file systems.
  // mkstemp replaces the six X characters in place.
  return folder + "." + name + ".tmp-XXXXXX";
}

mode_t NewFileMode() {
  // Reading the mask means setting it for a moment, so this is done once and remembered; later
  // umask changes are not noticed.
  static const mode_t mask = [] {
    mode_t m = umask(022);
    umask(m);
    return m;
  }();
  return 0666 & ~mask;
}

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    // write may accept only part of the data, so the pointer and the remaining count advance by
    // what was taken.
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A rename is recorded in the folder, so the folder needs its own fsync to survive a crash. This
// is best effort: the new file is already in place, and failures are ignored.
void SyncFolderOf(const std::string& osPath) {
  std::size_t slash = osPath.rfind('/');
  std::string folder = slash == std::string::npos ? "." : osPath.substr(0, slash + 1);
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

namespace files_internal {

std::string ResolveOsPath(std::string_view path) {
  std::string exact = Cp1252ToUtf8(path);
  // Fast path: a name that exists as written needs no folder scans, and it wins over entries that
  // differ only in case.
  if (exact.empty() || PathExists(exact)) return exact;

  std::string result = path.front() == '/' ? "/" : "";
  // Turns false at the first component with no match. Nothing below it can exist, so the rest is
  // appended as written: with "data/maps" on disk, "Data/Maps/New/X" becomes "data/maps/New/X".
  bool resolving = true;
  std::size_t pos = 0;
  bool first = true;
  while (pos <= path.size()) {
    std::size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view component = path.substr(pos, end - pos);
    pos = end + 1;
    // Skipping empty components collapses doubled slashes and ignores the leading one, which
    // result already holds.
    if (component.empty()) continue;
    if (!first) result += '/';
    first = false;
    std::string osComponent = Cp1252ToUtf8(component);
    if (resolving && component != "." && component != ".." &&
        !PathExists(result + osComponent)) {
      std::string folder = result;
      std::string match;
      if (FindIgnoringCase(folder, component, match)) {
        osComponent = match;
      } else {
        resolving = false;
      }
    }
    result += osComponent;
  }
  // The loop drops a final slash, so it is put back to keep the path's form.
  if (path.back() == '/' && result.back() != '/') result += '/';
  return result;
}

bool WriteFileAtomic(std::string_view path, std::string_view data, bool failBeforeRename) {
  if (path.empty() || path.back() == '/') return false;
  std::string target = ResolveOsPath(path);
  // Replace the file a link points to, not the link (settings kept in a dotfile repository).
  struct stat link;
  if (lstat(target.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    if (char* real = realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  std::string temp = TempPathFor(target);
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  struct stat old;
  // An existing file's permissions carry over, since rename would otherwise replace them with the
  // 0600 that mkstemp sets.
  mode_t mode = stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : NewFileMode();
  fchmod(fd, mode);
  // The data is flushed before the rename, so the target name does not come to point at content
  // still missing from the disk.
  bool ok = WriteAll(fd, data) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  // Simulates a failure at the last moment: the temporary file is fully written, then removed, and
  // the old target stays untouched.
  if (ok && failBeforeRename) ok = false;
  if (ok && rename(temp.c_str(), target.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(temp.c_str());
    return false;
  }
  SyncFolderOf(target);
  return true;
}

}  // namespace files_internal

std::string NormalizeSlashes(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string IncludeTrailingSlash(std::string_view folder) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  return out;
}

std::string ExtractFileName(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtractFilePath(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtractFileExt(std::string_view path) {
  std::size_t slash = path.rfind('/');
  std::size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "maps.d/readme" has no extension. A name such
  // as ".profile" is all extension.
  if (dot == std::string_view::npos || dot < start) return {};
  return std::string(path.substr(dot));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  std::string ownExt = ExtractFileExt(path);
  // Cuts by length, so ext must bring its own dot: "a/b.dat" with ".bak" gives "a/b.bak", and an
  // empty ext just removes the old one.
  return std::string(path.substr(0, path.size() - ownExt.size())) + std::string(ext);
}

std::string OsPath(std::string_view path) { return files_internal::ResolveOsPath(path); }

bool FileExists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return stat(OsPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st;
  return stat(OsPath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<DirEntry> ListDirectory(std::string_view folder) {
  std::vector<DirEntry> entries;
  std::string osFolder = OsPath(folder.empty() ? std::string_view(".") : folder);
  if (!osFolder.empty() && osFolder.back() != '/') osFolder += '/';
  DIR* dir = opendir(osFolder.c_str());
  if (!dir) return entries;
  while (dirent* e = readdir(dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    DirEntry entry;
    if (!OsNameToProgram(e->d_name, entry.name)) continue;
    if (e->d_type == DT_DIR) {
      entry.isDirectory = true;
    } else if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
      struct stat st;
      entry.isDirectory =
          stat((osFolder + e->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    }
    entries.push_back(std::move(entry));
  }
  closedir(dir);
  // The disk's own order is arbitrary; sort like a Windows listing, so results repeat.
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    int c = CompareText(a.name, b.name);
    // Names equal apart from case fall back to byte order, which keeps the result independent of
    // the disk's order.
    return c != 0 ? c < 0 : a.name < b.name;
  });
  return entries;
}

std::optional<std::string> ReadWholeFile(std::string_view path, std::size_t maxBytes) {
  if (path.empty()) return std::nullopt;
  int fd = open(OsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st;
  // Only regular files: a pipe or device could block or never end.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uint64_t>(st.st_size) > maxBytes) {
    close(fd);
    return std::nullopt;
  }
  std::string data;
  // The size is only a hint here; the loop below reads until end of file, as the file may change
  // meanwhile.
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (data.size() + static_cast<std::size_t>(n) > maxBytes) {  // grew while reading
      close(fd);
      return std::nullopt;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return data;
}

bool WriteFileAtomic(std::string_view path, std::string_view data) {
  return files_internal::WriteFileAtomic(path, data, false);
}

bool CreateDirectories(std::string_view folder) {
  if (folder.empty()) return false;
  std::string os = OsPath(folder);
  struct stat st;
  if (stat(os.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // Create each missing component; the existing part already carries its disk spelling.
  for (std::size_t i = 1; i <= os.size(); ++i) {
    // Acts at each slash and at the end of the path: "/a/b" is tried as "/a", then as "/a/b".
    // Starting at 1 skips the root.
    if (i != os.size() && os[i] != '/') continue;
    std::string part = os.substr(0, i);
    if (stat(part.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return false;
      continue;
    }
    // EEXIST is accepted because another process may create the folder between the stat and here;
    // the final stat decides.
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return stat(os.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool RemoveFile(std::string_view path) {
  if (path.empty()) return false;
  // unlink removes a link itself, not the file it points to.
  return unlink(OsPath(path).c_str()) == 0;
}

std::int64_t FreeDiskSpace(std::string_view folder) {
  struct statvfs vfs;
  if (statvfs(OsPath(folder.empty() ? std::string_view(".") : folder).c_str(), &vfs) != 0) return -1;
  // f_bavail leaves out blocks reserved for privileged users, and it is counted in units of
  // f_frsize.
  return static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize);
}

std::optional<std::int64_t> FileTime(std::string_view path) {
  if (path.empty()) return std::nullopt;
  struct stat st;
  if (stat(OsPath(path).c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::int64_t>(st.st_mtime);
}

bool SetFileTime(std::string_view path, std::int64_t unixSeconds) {
  if (path.empty()) return false;
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(unixSeconds);
  times[0].tv_nsec = 0;
  // The access time is set to the same moment as the modification time.
  times[1] = times[0];
  return utimensat(AT_FDCWD, OsPath(path).c_str(), times, 0) == 0;
}

std::string ExecutableFolder() {
  char buffer[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) return "./";
  // readlink adds no terminating zero, so the length must come from its return value.
  std::string exe(buffer, static_cast<std::size_t>(n));
  std::size_t slash = exe.rfind('/');
  std::string folder = slash == std::string::npos ? "./" : exe.substr(0, slash + 1);
  return Utf8ToCp1252(folder);
}

int ListFiles(std::string_view folder, std::vector<std::string>* list, std::string_view extension) {
  int count = 0;
  for (const DirEntry& e : ListDirectory(IncludeTrailingSlash(NormalizeSlashes(folder)))) {
    if (e.isDirectory) continue;
    // Only the file's own extension is lowered, so the caller must pass lower case with the dot;
    // an empty extension selects files that have none.
    if (LowerCase(ExtractFileExt(e.name)) != extension) continue;
    ++count;
    // Names are added after whatever the list already holds.
    if (list) list->push_back(e.name);
  }
  return count;
}

}  // namespace kiv
