// Pieces of the file layer that other platform files share but callers above never need.
#pragma once

#include <string>
#include <string_view>

namespace kiv::files_internal {

// WriteFileAtomic with a hook that stops just before the rename (the temporary file is
// removed again), so a test can see that an interrupted save leaves the old file whole.
bool WriteFileAtomic(std::string_view path, std::string_view data, bool failBeforeRename);

// The UTF-8 name on disk of a program path; existing components are matched ignoring case,
// the rest is converted as written.
std::string ResolveOsPath(std::string_view path);

}  // namespace kiv::files_internal
