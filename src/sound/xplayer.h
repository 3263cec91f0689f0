// The sound player: one file at a time, starting a new file ends the previous one.
// The main window shares one player for every word, effect and page sound; the music owns
// a second one.
#pragma once

#include <atomic>
#include <string>

#include "platform/audio.h"

namespace kiv {

class Control;

// Posted to the notify window when a file has played to its end.
constexpr int kPlayerNotifyMessage = 0x042C;

// Codes returned by HandleEvents.
constexpr int kPlayerEventNone = 0;
constexpr int kPlayerEventComplete = 1;
constexpr int kPlayerEventUserAbort = 2;
constexpr int kPlayerEventErrorAbort = 3;

class TXPlayer {
 public:
  // A player for long tracks (the music) decodes while it plays instead of loading the
  // whole file first.
  explicit TXPlayer(bool longTracks = false);
  ~TXPlayer();
  TXPlayer(const TXPlayer&) = delete;
  TXPlayer& operator=(const TXPlayer&) = delete;

  // Opens the file named by fileName and starts it; true when it plays. A missing or
  // unplayable file (or no sound device) gives false quietly; the previous sound has
  // ended either way.
  bool Play();
  void Stop();
  // Stops and lets go of the file of the last play.
  void Close();

  // Hundredths of a decibel: 0 is full volume, -1200 is -12 dB.
  int Volume() const { return volume_.load(); }
  void SetVolume(int hundredthsOfDb);

  std::string fileName;

  // The window that receives `message` when a file has played to its end; used by the
  // next play. nullptr: no notification.
  void SetNotifyWindow(Control* window, int message = kPlayerNotifyMessage);
  Control* NotifyWindow() const { return notifyWindow_; }

  // Collects what happened since the last call and returns the last event code
  // (kPlayerEventNone when nothing happened). A completed file clears Playing.
  int HandleEvents();

  // True from a successful start until stop, close or the end of the file.
  bool Playing() const;

 private:
  AudioVoice voice_;
  std::atomic<int> volume_{-1200};
  std::atomic<bool> playing_{false};
  Control* notifyWindow_ = nullptr;
  int notifyMessage_ = kPlayerNotifyMessage;
};

// Plays a file through the shared player at full volume; an empty name plays nothing.
// `kind` ("klang" for words and objects, "fx" for effects) only documents the call.
void PlaySoundFile(TXPlayer& player, const std::string& fileName, const std::string& kind = {});

// Plays programFolder + "sound/" + name through PlaySoundFile when that file exists.
void PlayEffect(TXPlayer& player, const std::string& programFolder, const std::string& name);

}  // namespace kiv
