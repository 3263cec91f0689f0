#include "sound/xplayer.h"

#include "platform/files.h"

namespace kiv {

TXPlayer::TXPlayer(bool longTracks) : voice_(longTracks) {}

TXPlayer::~TXPlayer() {
  voice_.SetEndNotification(nullptr, 0);
  Close();
}

bool TXPlayer::Play() {
  // The previous sound ends even when the new file turns out to be missing.
  Close();
  if (!FileExists(fileName)) return false;
  voice_.SetEndNotification(notifyWindow_, notifyMessage_);
  voice_.SetVolume(CentibelToLinear(volume_.load()));
  const bool started = voice_.Play(fileName);
  playing_.store(started);
  return started;
}

void TXPlayer::Stop() {
  voice_.Stop();
  playing_.store(false);
}

void TXPlayer::Close() {
  Stop();
  voice_.TakeEndEvent();  // an end that was not collected belongs to the old file
}

void TXPlayer::SetVolume(int hundredthsOfDb) {
  if (volume_.exchange(hundredthsOfDb) == hundredthsOfDb) return;
  if (playing_.load()) voice_.SetVolume(CentibelToLinear(hundredthsOfDb));
}

void TXPlayer::SetNotifyWindow(Control* window, int message) {
  notifyWindow_ = window;
  notifyMessage_ = message;
  // Taking the window away must also stop notifications of the sound playing now.
  if (!window) voice_.SetEndNotification(nullptr, 0);
}

int TXPlayer::HandleEvents() {
  if (voice_.TakeEndEvent() == AudioEnd::Completed) {
    playing_.store(false);
    return kPlayerEventComplete;
  }
  return kPlayerEventNone;
}

bool TXPlayer::Playing() const { return playing_.load() && voice_.IsPlaying(); }

void PlaySoundFile(TXPlayer& player, const std::string& fileName, const std::string& kind) {
  if (fileName.empty()) return;
  player.fileName = fileName;
  player.SetVolume(0);
  player.Play();
}

void PlayEffect(TXPlayer& player, const std::string& programFolder, const std::string& name) {
  std::string path = programFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += "sound/" + name;
  if (FileExists(path)) PlaySoundFile(player, path, "fx");
}

}  // namespace kiv
