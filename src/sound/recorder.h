// The voice recorder: a fresh in-memory recording (16-bit mono, 44.1 kHz) from a capture
// device, played back from its start. The page polls it while it records or plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_capture.h"

namespace kiv {

enum class TRecorderState : std::uint8_t { Idle = 0, Recording = 1, Playing = 2, Opened = 3 };

inline constexpr int kRecorderDefaultSeconds = 4;

// Where a take is played: a WAV image in memory.
class TRecordingOutput {
 public:
  virtual ~TRecordingOutput() = default;
  virtual bool Play(std::string_view wav) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
};

// Plays takes on a voice of the audio layer.
class TVoiceOutput : public TRecordingOutput {
 public:
  bool Play(std::string_view wav) override;
  void Stop() override { voice_.Stop(); }
  bool IsPlaying() const override { return voice_.IsPlaying(); }

 private:
  std::string wav_;  // the voice reads the image while it plays
  AudioVoice voice_;
};

// The MAX attribute: clamped to 2..20, 4 when not a number, and 20 itself gives 4.
int RecorderMaxAttribute(std::string_view value);

// A RIFF WAV image of 16-bit mono samples at 44.1 kHz.
std::string WavImage(const std::vector<std::int16_t>& samples);

class TXRecorder {
 public:
  TXRecorder(std::unique_ptr<CaptureDevice> device, std::unique_ptr<TRecordingOutput> output);
  ~TXRecorder();

  // n <= 0 or n >= 20 gives 4.
  void SetMaxSeconds(int seconds);
  int MaxSeconds() const { return maxSeconds_; }

  // The button commands: "rec" records or stops, "play" plays or stops.
  void RecCommand();
  void PlayCommand();

  // A fresh recording replaces the last one. False when there is no microphone.
  bool Record();
  // Plays the recording from its start (ending a recording first).
  void Play();
  void Stop();
  // Called by the page's timer: takes captured samples, ends a recording at the maximum and
  // notices the end of playback.
  void Poll();
  // The poll interval in ms the current state wants, 0 when there is nothing to watch.
  int PollInterval() const;

  TRecorderState State() const { return state_; }
  // Length of the recording so far in milliseconds.
  int PositionMs() const;
  const std::vector<std::int16_t>& Samples() const { return samples_; }

  // The message for a missing microphone, given once per recorder: the headline (the
  // learner's interface language has its own); empty otherwise. The device's reason, a
  // system's error text, went to standard error.
  static constexpr const char* kNoMicrophone = "Kein Mikrofon gefunden, die Aufnahme ist nicht m\xF6glich.";
  std::string TakeNotice(std::string_view headline = kNoMicrophone);

 private:
  void TakeCaptured();

  std::unique_ptr<CaptureDevice> device_;
  std::unique_ptr<TRecordingOutput> output_;
  std::vector<std::int16_t> samples_;
  TRecorderState state_ = TRecorderState::Opened;
  int maxSeconds_ = kRecorderDefaultSeconds;
  bool microphoneReported_ = false;
  bool noticeDue_ = false;
};

}  // namespace kiv
