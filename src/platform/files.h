// Files and paths. Program paths are Windows-1252 with "/" separators; they become UTF-8
// only when handed to the OS. When a name is not found as written, it is looked up once
// more ignoring letter case, component by component.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kiv {

std::string NormalizeSlashes(std::string_view path);  // "\" -> "/"
std::string IncludeTrailingSlash(std::string_view folder);
std::string ExtractFileName(std::string_view path);   // after the last "/"
std::string ExtractFilePath(std::string_view path);   // up to and including the last "/"
std::string ExtractFileExt(std::string_view path);    // from the last "." of the name, with "."
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// The UTF-8 path of an existing file or folder for a program path (exact name first, then
// the case-insensitive lookup). When the path does not exist, the part of it that exists is
// matched the same way and the rest is converted as written.
std::string OsPath(std::string_view path);

bool FileExists(std::string_view path);       // a regular file
bool DirectoryExists(std::string_view path);

struct DirEntry {
  std::string name;  // Windows-1252; entries whose names cannot be converted are skipped
  bool isDirectory = false;
};
// Entries of a folder without "." and ".."; empty when it cannot be read.
std::vector<DirEntry> ListDirectory(std::string_view folder);

// Whole-file reading and writing. Writing goes to a temporary file that is renamed.
std::optional<std::string> ReadWholeFile(std::string_view path, std::size_t maxBytes = 512u << 20);
bool WriteFileAtomic(std::string_view path, std::string_view data);
bool CreateDirectories(std::string_view folder);
bool RemoveFile(std::string_view path);

// Free bytes on the file system holding folder, or -1.
std::int64_t FreeDiskSpace(std::string_view folder);
// Modification time as Unix seconds, or nullopt; setting it returns success.
std::optional<std::int64_t> FileTime(std::string_view path);
bool SetFileTime(std::string_view path, std::int64_t unixSeconds);

// Folder of the running executable, with trailing "/".
std::string ExecutableFolder();

// Counts the files of folder whose extension (lower case, with ".") equals extension;
// appends their names to list when given.
int ListFiles(std::string_view folder, std::vector<std::string>* list, std::string_view extension);

}  // namespace kiv
