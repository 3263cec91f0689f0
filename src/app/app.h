// The process-wide state of the program: settings, the interface texts and the single
// instances the main window owns. One App exists per run (tests make their own); everything
// reaches it by reference.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/settings.h"
#include "platform/system.h"

namespace kiv {

class TSprache;
class TFX;
class TXObjectbase;
class TMusic;

struct App {
  App();
  explicit App(std::string programFolder);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  Settings settings;
  std::string settingsPath;  // the settings file (the registry of this program)

  // Interface texts: created before the main window, freed by it.
  std::unique_ptr<TSprache> sprache;

  // Owned by the main window while it exists; borrowed here so every part can reach them.
  TFX* mainWindow = nullptr;
  TXObjectbase* objectbase = nullptr;
  TMusic* music = nullptr;

  // The shared sound player: plays a file at full volume.
  std::function<void(const std::string& fileName)> playSound;

  bool headless = false;

  // Problems found while starting, one line each (Windows-1252), for standard error.
  std::vector<std::string> notes;

  // The screen the window is laid out on; tests may fix it.
  std::optional<ScreenInfo> screenOverride;
  ScreenInfo Screen() const { return screenOverride ? *screenOverride : GetScreenInfo(); }
  std::mt19937 random;
  void SeedRandom();
  int RandomInt(int n);  // 0 .. n-1; 0 when n <= 0
};

}  // namespace kiv
