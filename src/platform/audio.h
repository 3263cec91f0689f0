// Sound output through SDL2_mixer. The device is opened once, on first use; when it cannot
// be opened every operation quietly does nothing. The end of a sound is reported from the
// mixer's thread by posting a message to a control, so handlers run on the UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kiv {

class Control;

// Opens the device on the first call; true while one is open.
bool AudioAvailable();
// True once the device was tried and could not be opened; never opens it itself.
bool AudioFailed();
// Called once, on the thread that tried, when the device cannot be opened: the program
// tells the learner in words (the system's reason goes to standard error). nullptr: none;
// once this returns the old handler is not called any more.
void SetAudioFailureHandler(std::function<void()> handler);
// Closes the device at program end; later calls to AudioAvailable do not reopen it.
void ShutdownAudio();

// Hundredths of a decibel (0 = full, negative = quieter, -10000 and below = silent)
// as a linear factor 0..1.
double CentibelToLinear(int hundredthsOfDb);

// How an end of playback came about, as reported by AudioVoice::TakeEndEvent.
enum class AudioEnd { None = 0, Completed = 1 };

// One voice plays one file at a time; playing another file ends the previous one.
// Two voices sound at the same time. A streamed voice decodes while it plays (long music
// tracks); only one streamed voice sounds at a time, a second one cuts the first off.
// Safe to use from more than one thread (the music starts tracks from a worker thread).
class AudioVoice {
 public:
  explicit AudioVoice(bool streamed = false);
  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  // Plays an MP3 or WAV file (program path, Windows-1252). False, with nothing playing,
  // when there is no device or the file is missing or cannot be decoded.
  bool Play(const std::string& path);
  // Plays a WAV or MP3 image held in memory (the voice recorder's takes).
  bool PlayData(std::string_view bytes);
  // Ends the sound without an end notification.
  void Stop();
  bool IsPlaying() const;
  // Linear volume 0..1, applied now and to later sounds.
  void SetVolume(double linear);

  // When a sound runs to its end, `message` (parameter 0) is posted to `target`.
  // nullptr switches the notification off; once this returns no message for the old target
  // is posted any more.
  void SetEndNotification(Control* target, int message);
  // The end that happened since the last call, if any.
  AudioEnd TakeEndEvent();

 private:
  friend bool PlayFileAndWait(const std::string& path);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Plays a short file on a voice of its own and waits until it has ended (hover sounds).
// Returns at once when it cannot be played; never waits longer than the sound lasts plus a
// second.
bool PlayFileAndWait(const std::string& path);

}  // namespace kiv
