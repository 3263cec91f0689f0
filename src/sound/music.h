// Background music: the tracks of one folder, played one after the other.
// For now it only knows its folder, playlist and volume; its player never plays.
#pragma once

#include <string>
#include <vector>

namespace kiv {

class Form;

class TMusic {
 public:
  // The tracks are the .mp3 files of folder; the caller resolves the default folder.
  explicit TMusic(const std::string& folder);
  ~TMusic();

  void SetNotifyWindow(Form* form) { notifyWindow_ = form; }
  void SetFolder(const std::string& folder);
  const std::string& Folder() const { return folder_; }
  int TrackCount() const { return static_cast<int>(playlist_.size()); }

  bool PlayerActive() const { return false; }  // a track is loaded
  bool IsPlaying() const { return false; }
  void NextTrack(bool pickNew) {}
  void Stop() {}
  bool Toggle() { return false; }
  void TrackEnded() {}
  const std::string& CurrentTrack() const { return currentTrack_; }

  int Volume() const { return volumeCentiDb_ / 100; }  // decibels, -24..0
  void SetVolume(int db);
  void ChangeVolume(int stepDb);

 private:
  Form* notifyWindow_ = nullptr;
  std::string folder_;
  std::vector<std::string> playlist_;
  std::string currentTrack_;
  int volumeCentiDb_ = 0;
};

}  // namespace kiv
