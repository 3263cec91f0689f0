/*
 * Reads regular files at chosen offsets and replaces files through a temporary sibling. A writer
 * runs Begin, then Write as often as needed, then Commit; Abort, which Begin and the destructor
 * also call, closes and deletes whatever is unfinished. The folder checks share SplitExisting,
 * which resolves links in the part of a path that exists and keeps the remainder as text, so they
 * also answer for paths not yet created.
 */
#include "platform/file_streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/files.h"

namespace kiv {

namespace {

// The real path of the nearest existing folder at or above osPath, and the part below it.
bool SplitExisting(const std::string& osPath, std::string& real, std::string& rest) {
  // Climbs one component at a time: for "/data/a/b" with only "/data" on disk, rest grows from "b"
  // to "a/b" before realpath succeeds.
  std::string head = osPath;
  rest.clear();
  while (!head.empty()) {
    while (head.size() > 1 && head.back() == '/') head.pop_back();
    if (char* r = realpath(head.c_str(), nullptr)) {
      real = r;
      std::free(r);
      return true;
    }
    // Only a missing component justifies climbing; on other errors, such as denied access, the
    // answer would be a guess.
    if (errno != ENOENT && errno != ENOTDIR) return false;
    std::size_t slash = head.rfind('/');
    if (slash == std::string::npos) return false;
    rest = head.substr(slash + 1) + (rest.empty() ? "" : "/" + rest);
    head = slash == 0 ? "/" : head.substr(0, slash);
    if (head == "/" && rest.empty()) break;
  }
  return false;
}

}  // namespace

ReadOnlyFile::~ReadOnlyFile() {
  if (fd_ >= 0) close(fd_);
}

bool ReadOnlyFile::Open(std::string_view path) {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (path.empty()) return false;
  // O_NONBLOCK keeps open from waiting on a pipe without a writer; the file type is checked only
  // afterwards, on the descriptor itself.
  int fd = open(OsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<std::int64_t>(st.st_size);
  return true;
}

bool ReadOnlyFile::ReadAt(std::int64_t offset, void* buffer, std::size_t n) const {
  if (fd_ < 0 || offset < 0) return false;
  auto* p = static_cast<char*>(buffer);
  // pread may deliver less than asked, so the loop continues; end of file gives false, with the
  // buffer perhaps partly filled.
  while (n > 0) {
    ssize_t got = pread(fd_, p, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    n -= static_cast<std::size_t>(got);
    offset += got;
  }
  return true;
}

AtomicFileWriter::~AtomicFileWriter() { Abort(); }

bool AtomicFileWriter::Begin(std::string_view path) {
  Abort();
  if (path.empty() || path.back() == '/') return false;
  target_ = OsPath(path);
  std::size_t slash = target_.rfind('/');
  std::string folder = slash == std::string::npos ? "" : target_.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // The same folder means the same file system, which rename needs.
  temp_ = folder + "." + name + ".part-XXXXXX";
  fd_ = mkstemp(temp_.data());
  if (fd_ < 0) {
    // Cleared so that Abort does not unlink a name that was never created.
    temp_.clear();
    return false;
  }
  // umask can only be read by setting it. mkstemp creates the file as 0600; with a mask of 022 it
  // becomes 0644.
  mode_t mask = umask(022);
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
  return true;
}

bool AtomicFileWriter::Write(std::string_view data) {
  if (fd_ < 0) return false;
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool AtomicFileWriter::Commit(std::optional<std::int64_t> unixSeconds) {
  if (fd_ < 0) return false;
  // Data must reach the disk before the rename, or a crash could leave the new name on incomplete
  // content.
  bool ok = fsync(fd_) == 0;
  if (ok && unixSeconds) {
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(*unixSeconds);
    times[0].tv_nsec = 0;
    times[1] = times[0];
    ok = futimens(fd_, times) == 0;
  }
  if (close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok && rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
  if (!ok) unlink(temp_.c_str());
  temp_.clear();
  return ok;
}

void AtomicFileWriter::Abort() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) unlink(temp_.c_str());
  temp_.clear();
}

bool FolderWritable(std::string_view folder) {
  std::string real, rest;
  if (!SplitExisting(OsPath(folder), real, rest)) return false;
  std::string probe = real + (real.back() == '/' ? "" : "/") + ".kiv626-probe-XXXXXX";
  int fd = mkstemp(probe.data());
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

bool ResolvesInside(std::string_view path, std::string_view root) {
  std::string realPath, restPath, realRoot, restRoot;
  if (!SplitExisting(OsPath(root), realRoot, restRoot)) return false;
  if (!SplitExisting(OsPath(path), realPath, restPath)) return false;
  std::string full = realPath;
  if (!restPath.empty()) full += (full.back() == '/' ? "" : "/") + restPath;
  std::string base = realRoot;
  if (!restRoot.empty()) base += (base.back() == '/' ? "" : "/") + restRoot;
  // The closing slash makes the prefix test stop at a component: "/mods" does not contain
  // "/mods2/a". The root itself does not count as inside.
  if (base.back() != '/') base += '/';
  return full.size() > base.size() && full.compare(0, base.size(), base) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  if (from.empty() || to.empty()) return false;
  return rename(OsPath(from).c_str(), OsPath(to).c_str()) == 0;
}

bool MakeExecutable(std::string_view path) {
  std::string os = OsPath(path);
  struct stat st;
  if (path.empty() || stat(os.c_str(), &st) != 0) return false;
  mode_t mode = st.st_mode & 07777;
  // Shifts each read bit onto the execute bit of the same class: 0640 gives 0110, so the mode
  // becomes 0750.
  mode |= (mode & 0444) >> 2;
  return chmod(os.c_str(), mode) == 0;
}

}  // namespace kiv
