// What the object base's games borrow from the program: the shared player, the music and
// the interface texts (through App), the event loop's clock and the store of the high scores.
#pragma once

#include <string>

#include "games/game_clock.h"
#include "games/game_host.h"
#include "platform/settings_store.h"

namespace kiv {

struct App;

class TAppGameServices : public TGameHost {
 public:
  explicit TAppGameServices(App& app);

  void PlaySound(const std::string& fileName) override;
  std::string InterfaceText(const std::string& key) override;
  void ShowMessage(const std::string& key) override;
  void PlayMusic() override;
  void StopMusic() override;

  TGameClock& Clock() { return clock_; }
  SettingsStore& Scores() { return scores_; }

 private:
  App& app_;
  TEventLoopClock clock_;
  SettingsStore scores_;
};

}  // namespace kiv
