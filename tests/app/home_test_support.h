// A temporary home folder for the desktop's per-user places, restored afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kiv::testing {

// HOME and the XDG variables belong to the whole process, so this affects everything that runs
// while the object lives.
class ScopedHome {
 public:
  explicit ScopedHome(const std::string& home) {
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
      const char* v = std::getenv(name);
      // The value is copied because setenv may invalidate getenv's pointer. nullopt records "was
      // not set", which the destructor must not turn into an empty value.
      saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
      unsetenv(name);
    }
    std::filesystem::create_directories(home);
    setenv("HOME", home.c_str(), 1);
  }
  ~ScopedHome() {
    for (const auto& [name, value] : saved_) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace kiv::testing
