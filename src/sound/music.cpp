#include "sound/music.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/control.h"
#include "platform/files.h"

namespace kiv {

TMusic::TMusic(const std::string& folder, MissingFolderHandler onMissingFolder)
    : onMissingFolder_(std::move(onMissingFolder)) {
  SetFolder(folder);
}

TMusic::~TMusic() {
  WaitForStart();
  player_.SetNotifyWindow(nullptr);
  player_.Close();
}

void TMusic::SetFolder(const std::string& folder) {
  std::string f = IncludeTrailingSlash(NormalizeSlashes(folder));
  if (!DirectoryExists(f)) {
    if (onMissingFolder_) onMissingFolder_(folder);
    return;
  }
  if (f == folder_) return;
  folder_ = f;
  playlist_.clear();
  recentPicks_.clear();
  ListFiles(folder_, &playlist_, ".mp3");
}

std::string TMusic::PickTrack() {
  const int count = TrackCount();
  if (count == 0) return {};
  if (count == 1) return folder_ + playlist_.front();
  std::uniform_int_distribution<int> draw(0, count - 1);
  int index;
  do {
    index = draw(random_);
  } while (std::find(recentPicks_.begin(), recentPicks_.end(), index) != recentPicks_.end());
  recentPicks_.push_back(index);
  const std::size_t n = recentPicks_.size();
  if (n >= static_cast<std::size_t>(count) || n > static_cast<std::size_t>(count / 2))
    recentPicks_.pop_front();
  return folder_ + playlist_[static_cast<std::size_t>(index)];
}

void TMusic::WaitForStart() {
  if (starter_.joinable()) starter_.join();
}

void TMusic::NextTrack(bool pickNew) {
  // Without a device a start would only count as playing until it failed.
  if (!HasMusic() || startPending_.load() || AudioFailed()) return;
  // The previous starter has finished its work; only its thread object is left.
  WaitForStart();
  if (pickNew) currentTrack_ = PickTrack();
  player_.fileName = currentTrack_;
  startPending_.store(true);
  // Taken here: the window is only changed on this thread, and outlives the music.
  Control* window = player_.NotifyWindow();
  starter_ = std::thread([this, window] {
    // An unplayable track fails quietly: no end message follows, only word that the music
    // is silent, so the window can show it.
    const bool started = player_.Play();
    startPending_.store(false);
    if (!started && window) window->PostMessage(kMusicStartFailedMessage, 0);
  });
}

void TMusic::PlayNow() {
  if (!HasMusic()) return;
  WaitForStart();
  currentTrack_ = PickTrack();
  player_.fileName = currentTrack_;
  player_.Play();
}

void TMusic::Stop() {
  // A start still running would otherwise begin the track after the stop.
  WaitForStart();
  player_.Close();
}

bool TMusic::Toggle() {
  if (IsPlaying()) {
    Stop();
    return false;
  }
  NextTrack(true);
  return true;
}

void TMusic::TrackEnded() {
  // A short track can end before its starter has finished; the end still asks for the next.
  WaitForStart();
  const int code = player_.HandleEvents();
  if (code == kPlayerEventComplete || code == kPlayerEventUserAbort) NextTrack(true);
}

void TMusic::SetVolume(int db) {
  if (db * 100 != player_.Volume() && db * 100 <= 0) player_.SetVolume(std::max(db, -24) * 100);
}

void TMusic::ChangeVolume(int stepDb) {
  player_.SetVolume(std::clamp(player_.Volume() + stepDb * 100, -2400, 0));
}

}  // namespace kiv
