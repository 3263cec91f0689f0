// Background music: the tracks of one folder, picked at random one after the other.
// Each track starts on a short-lived worker thread so that opening it never blocks the window;
// the end of a track reaches the notify window as kPlayerNotifyMessage.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sound/xplayer.h"

namespace kiv {

class Control;

// Posted to the notify window when a track could not be started (the music fell silent).
constexpr int kMusicStartFailedMessage = 0x042D;

class TMusic {
 public:
  // Called with the folder when a folder to be set does not exist (or is a file).
  using MissingFolderHandler = std::function<void(const std::string& folder)>;

  // The tracks are the .mp3 files of folder; the caller resolves the default folder.
  explicit TMusic(const std::string& folder, MissingFolderHandler onMissingFolder = {});
  ~TMusic();
  TMusic(const TMusic&) = delete;
  TMusic& operator=(const TMusic&) = delete;

  void SetMissingFolderHandler(MissingFolderHandler handler) {
    onMissingFolder_ = std::move(handler);
  }
  void SetNotifyWindow(Control* window) { player_.SetNotifyWindow(window); }
  // A missing folder is reported and changes nothing; the same folder changes nothing.
  void SetFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }
  int TrackCount() const { return static_cast<int>(playlist_.size()); }
  bool HasMusic() const { return !playlist_.empty(); }
  const std::vector<std::string>& Playlist() const { return playlist_; }

  // Full path of a random track that is not among the last TrackCount() / 2 picks; empty
  // when there are no tracks.
  std::string PickTrack();

  // A track is loaded or about to start (the cursor keys then belong to the music).
  bool PlayerActive() const { return IsPlaying(); }
  bool IsPlaying() const { return player_.Playing() || startPending_.load(); }
  // Starts a track on a worker thread: a new pick, or the current track again. Ignored while
  // a start is pending, without tracks or without a sound device.
  void NextTrack(bool pickNew);
  // Picks a track and plays it on the calling thread.
  void PlayNow();
  void Stop();
  // Stops when playing, otherwise starts a new pick; true when it was not playing.
  bool Toggle();
  // Reacts to kPlayerNotifyMessage: a finished track is followed by the next one.
  void TrackEnded();
  const std::string& CurrentTrack() const { return currentTrack_; }

  int Volume() const { return player_.Volume() / 100; }  // decibels, -24..0
  void SetVolume(int db);
  void ChangeVolume(int stepDb);

  // Waits until a pending start has finished (tests, and before the player is touched).
  void WaitForStart();

 private:
  MissingFolderHandler onMissingFolder_;
  TXPlayer player_{true};
  std::string folder_;
  std::vector<std::string> playlist_;
  std::deque<int> recentPicks_;
  std::string currentTrack_;
  std::mt19937 random_{std::random_device{}()};
  std::atomic<bool> startPending_{false};
  std::thread starter_;
};

}  // namespace kiv
