// Files read piece by piece and files written whole or not at all, for content that is too
// large to hold in memory (modules), and the checks that keep writes inside a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kiv {

// A regular file opened for reading at any offset.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool Open(std::string_view path);  // false for missing files, folders, pipes and devices
  std::int64_t Size() const { return size_; }
  // Reads exactly n bytes at offset; false when the file ends first or cannot be read.
  bool ReadAt(std::int64_t offset, void* buffer, std::size_t n) const;

 private:
  int fd_ = -1;
  std::int64_t size_ = 0;
};

// Writes a new file under a temporary name beside the target; only Commit puts it in
// place, so a failure at any point leaves the old file (or none) and no half file.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter();  // removes the temporary file unless committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool Begin(std::string_view path);  // the target's folder must exist
  bool Write(std::string_view data);
  // Flushes, sets the modification time when given, and renames over the target.
  bool Commit(std::optional<std::int64_t> unixSeconds);
  void Abort();

 private:
  int fd_ = -1;
  std::string temp_;
  std::string target_;
};

// Whether files can be created in folder (or, when it does not exist yet, in the nearest
// folder above it that does); tried for real, so read-only mounts count as read-only.
bool FolderWritable(std::string_view folder);

// Whether path, once links are followed as far as it exists, lies below root. Both are
// program paths; path must already be free of "." and ".." components.
bool ResolvesInside(std::string_view path, std::string_view root);

bool RenameFile(std::string_view from, std::string_view to);

// Adds execute permission wherever the file may be read.
bool MakeExecutable(std::string_view path);

}  // namespace kiv
