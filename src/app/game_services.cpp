#include "app/game_services.h"

#include "app/app.h"
#include "app/helpers.h"
#include "app/main_window.h"
#include "app/sprache.h"
#include "sound/music.h"

namespace kiv {

TAppGameServices::TAppGameServices(App& app) : app_(app), scores_(app.settingsPath) {}

void TAppGameServices::PlaySound(const std::string& fileName) { PlayFile(app_, fileName, "klang"); }

std::string TAppGameServices::InterfaceText(const std::string& key) {
  return app_.sprache ? app_.sprache->Translate(key) : std::string();
}

void TAppGameServices::ShowMessage(const std::string& key) { ShowKeyMessage(app_, key); }

void TAppGameServices::PlayMusic() {
  // Started on the music's worker thread: opening a track never holds up the show.
  if (app_.music) app_.music->NextTrack(true);
  // The menu's music line must say what plays once the show is over.
  if (app_.mainWindow) app_.mainWindow->PublishMusicState();
}

void TAppGameServices::StopMusic() {
  if (app_.music) app_.music->Stop();
  if (app_.mainWindow) app_.mainWindow->PublishMusicState();
}

}  // namespace kiv
