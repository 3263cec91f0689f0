/*
 * Sets up the process-wide state (folder, settings path, random generator, drag tags) and draws
 * random numbers from that one generator.
 */
#include "app/app.h"

#include <chrono>

#include "app/sprache.h"
#include "platform/files.h"
#include "platform/random_seed.h"
#include "platform/settings_store.h"
#include "tasks/drag_tags.h"

namespace kiv {

App::App() : App(ExecutableFolder()) {}

App::App(std::string programFolder) {
  settings.programFolder = IncludeTrailingSlash(NormalizeSlashes(programFolder));
  settingsPath = SettingsStore::DefaultPath();
  SeedRandom();
  RegisterDragTags();
}

App::~App() = default;

void App::SeedRandom() {
  if (std::optional<std::uint32_t> fixed = FixedRandomSeed()) {
    random.seed(*fixed);
    return;
  }
  auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^
             std::chrono::system_clock::now().time_since_epoch().count();
  // Folds the upper half of the count into the lower before the cut to 32 bits, so both halves
  // affect the seed.
  random.seed(static_cast<std::uint32_t>(now ^ (now >> 32)));
}

int App::RandomInt(int n) {
  if (n <= 0) return 0;
  return std::uniform_int_distribution<int>(0, n - 1)(random);
}

}  // namespace kiv
