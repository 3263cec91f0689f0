// Sound input: a capture device delivers 16-bit mono samples at 44.1 kHz. The SDL device
// captures on SDL's audio thread into a buffer that the UI thread empties.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kiv {

inline constexpr int kCaptureRate = 44100;

class CaptureDevice {
 public:
  virtual ~CaptureDevice() = default;
  // Begins capturing; false, with the reason in `error`, when there is no microphone.
  virtual bool Start(std::string& error) = 0;
  // Ends capturing; samples not yet taken stay available.
  virtual void Stop() = 0;
  // Appends the samples captured since the last call.
  virtual void TakeSamples(std::vector<std::int16_t>& out) = 0;
};

// The system's default microphone through SDL. It keeps at most `maxSeconds` of samples
// that nobody took, so a stalled UI cannot make it grow without end.
std::unique_ptr<CaptureDevice> MakeSdlCaptureDevice(int maxSeconds = 60);

// Decodes an MP3 or WAV file to 16-bit mono samples at 44.1 kHz; false when there is no
// audio device or the file is missing or cannot be decoded.
bool DecodeSoundSamples(const std::string& path, std::vector<std::int16_t>& samples);

}  // namespace kiv
