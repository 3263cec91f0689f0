// Where the desktop keeps things for the user: the freedesktop base and user folders, and
// the program's own file. All folders are program paths ending with "/", or empty.
#pragma once

#include <string>

namespace kiv {

std::string HomeFolder();          // $HOME, or the password database's entry
std::string UserDataFolder();      // $XDG_DATA_HOME/kiv626/ (default ~/.local/share/kiv626/)
std::string UserCacheFolder();     // $XDG_CACHE_HOME/kiv626/ (default ~/.cache/kiv626/)
std::string ApplicationsFolder();  // $XDG_DATA_HOME/applications/: the desktop's program menu
// The desktop folder named by XDG_DESKTOP_DIR in $XDG_CONFIG_HOME/user-dirs.dirs, else
// ~/Desktop/. Empty when no home is known.
std::string DesktopFolder();
// The documents folder named by XDG_DOCUMENTS_DIR, else ~/Documents/: where exports go.
std::string DocumentsFolder();
std::string ExecutablePath();      // the running program file

}  // namespace kiv
