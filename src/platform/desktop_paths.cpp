/*
 * Works out the user's folders from environment variables, the password database and the
 * user-dirs.dirs file. Paths are built and joined as UTF-8, the form used to open files here, and
 * turned into Windows-1252 with a trailing slash only at the very end, by Folder. An empty string
 * means unknown and is passed on at each step, so that a suffix is never glued to a missing base.
 */
#include "platform/desktop_paths.h"
#include "platform/desktop_paths_internal.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include "platform/encoding.h"
#include "platform/files.h"

namespace kiv {

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// The base folders only count when absolute, as the base directory rules say.
std::string AbsoluteEnv(const char* name) {
  std::string v = Env(name);
  return !v.empty() && v.front() == '/' ? v : std::string();
}

std::string Folder(const std::string& utf8) { return IncludeTrailingSlash(Utf8ToCp1252(utf8)); }

// $NAME when absolute, else HOME/fallback; empty when no home is known.
std::string BaseFolder(const char* name, const char* fallback) {
  // An absolute variable wins outright and needs no home. With XDG_DATA_HOME unset and a home of
  // /home/u, the result is /home/u/.local/share.
  std::string folder = AbsoluteEnv(name);
  if (!folder.empty()) return folder;
  std::string home = desktop_internal::HomeUtf8();
  return home.empty() ? std::string() : home + fallback;
}

// XDG_DESKTOP_DIR="$HOME/Desktop" or an absolute path, as xdg-user-dirs writes it.
// The folder a line "NAME=\"...\"" of user-dirs.dirs names; empty when none does.
std::string FromUserDirs(const std::string& home, const std::string& name) {
  // A missing or unreadable file needs no check of its own: getline fails at once and the empty
  // result sends the caller to its default.
  std::string config = desktop_internal::ConfigHomeUtf8();
  if (config.empty()) return {};
  std::ifstream in(config + "/user-dirs.dirs");
  std::string line;
  while (std::getline(in, line)) {
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    const std::string prefix = name + "=";
    if (line.compare(start, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(start + prefix.size());
    // The closing quote must be the last character of the line, so a line with anything after it,
    // even a space, is skipped.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i)
      if (value[i] != '\\' || i + 1 == value.size()) out += value[i];
      else out += value[++i];
    if (out.compare(0, 5, "$HOME") == 0) {
      if (home.empty()) continue;
      out = home + out.substr(5);
    }
    // A relative or empty value does not end the search; a later line with the same name may still
    // supply the folder.
    if (!out.empty() && out.front() == '/') return out;
  }
  return {};
}

}  // namespace

namespace desktop_internal {

std::string HomeUtf8() {
  std::string home = AbsoluteEnv("HOME");
  if (home.empty()) {
    // Asked only when HOME is unset, empty or relative.
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  while (home.size() > 1 && home.back() == '/') home.pop_back();
  return home;
}

std::string DataHomeUtf8() { return BaseFolder("XDG_DATA_HOME", "/.local/share"); }
std::string ConfigHomeUtf8() { return BaseFolder("XDG_CONFIG_HOME", "/.config"); }
std::string CacheHomeUtf8() { return BaseFolder("XDG_CACHE_HOME", "/.cache"); }

}  // namespace desktop_internal

using desktop_internal::DataHomeUtf8;
using desktop_internal::HomeUtf8;

std::string HomeFolder() {
  std::string home = HomeUtf8();
  return home.empty() ? std::string() : Folder(home);
}

std::string UserDataFolder() {
  std::string data = DataHomeUtf8();
  return data.empty() ? std::string() : Folder(data + "/kiv626");
}

std::string UserCacheFolder() {
  std::string cache = desktop_internal::CacheHomeUtf8();
  return cache.empty() ? std::string() : Folder(cache + "/kiv626");
}

std::string ApplicationsFolder() {
  std::string data = DataHomeUtf8();
  return data.empty() ? std::string() : Folder(data + "/applications");
}

std::string DesktopFolder() {
  std::string home = HomeUtf8();
  std::string desktop = FromUserDirs(home, "XDG_DESKTOP_DIR");
  if (desktop.empty() && !home.empty()) desktop = home + "/Desktop";
  return desktop.empty() ? std::string() : Folder(desktop);
}

std::string DocumentsFolder() {
  std::string home = HomeUtf8();
  std::string documents = FromUserDirs(home, "XDG_DOCUMENTS_DIR");
  if (documents.empty() && !home.empty()) documents = home + "/Documents";
  return documents.empty() ? std::string() : Folder(documents);
}

std::string ExecutablePath() {
  char buffer[PATH_MAX + 1];
  // readlink writes no terminating zero, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buffer, PATH_MAX);
  if (n <= 0) return {};
  return Utf8ToCp1252(std::string(buffer, static_cast<std::size_t>(n)));
}

}  // namespace kiv
