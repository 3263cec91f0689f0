// The freedesktop base folders as UTF-8 names on disk, for the platform layer's own files.
// Empty when no home is known.
#pragma once

#include <string>

namespace kiv::desktop_internal {

std::string HomeUtf8();        // $HOME, or the password database's entry
std::string DataHomeUtf8();    // $XDG_DATA_HOME, default ~/.local/share
std::string ConfigHomeUtf8();  // $XDG_CONFIG_HOME, default ~/.config
std::string CacheHomeUtf8();   // $XDG_CACHE_HOME, default ~/.cache

}  // namespace kiv::desktop_internal
