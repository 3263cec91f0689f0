/*
 * Records 16-bit mono sound through SDL into a buffer of limited length. Start opens the device on
 * first use and lets it run; from then on SDL's audio thread appends blocks in Callback, and
 * TakeSamples hands them to the caller under the same mutex. Stop only pauses, so the next Start
 * resumes the open device. Closing is left to the destructor or to a failed Start.
 */
#include "platform/audio_capture.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/audio.h"
#include "platform/files.h"

namespace kiv {

namespace {

class SdlCaptureDevice : public CaptureDevice {
 public:
  explicit SdlCaptureDevice(int maxSeconds)
      : maxSamples_(static_cast<std::size_t>(std::max(1, maxSeconds)) * kCaptureRate) {}
  ~SdlCaptureDevice() override { Close(); }

  bool Start(std::string& error) override {
    if (device_ == 0) {
      // Playback and capture share SDL's audio subsystem; the mixer may already hold it.
      AudioAvailable();
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
      }
      subsystem_ = true;
      SDL_AudioSpec want{};
      want.freq = kCaptureRate;
      want.format = AUDIO_S16SYS;
      want.channels = 1;
      want.samples = 1024;
      want.callback = &SdlCaptureDevice::Callback;
      want.userdata = this;
      SDL_AudioSpec have{};
      // The final 0 allows no departure from `want`: SDL converts what the hardware delivers, so
      // Callback can count on this format.
      device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
      if (device_ == 0) {
        error = SDL_GetError();
        // device_ is 0 here, so this only gives back the subsystem, and a later Start begins
        // afresh.
        Close();
        return false;
      }
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Stop() override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
  }

  void TakeSamples(std::vector<std::int16_t>& out) override {
    std::lock_guard lock(mutex_);
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }

 private:
  static void SDLCALL Callback(void* userdata, Uint8* stream, int length) {
    auto* self = static_cast<SdlCaptureDevice*>(userdata);
    std::size_t count = static_cast<std::size_t>(length) / sizeof(std::int16_t);
    std::lock_guard lock(self->mutex_);
    // A full buffer keeps the old samples and drops new ones: with room for 100, a block of 1024
    // loses its last 924.
    std::size_t room = self->maxSamples_ - std::min(self->maxSamples_, self->pending_.size());
    count = std::min(count, room);
    std::size_t old = self->pending_.size();
    self->pending_.resize(old + count);
    std::memcpy(self->pending_.data() + old, stream, count * sizeof(std::int16_t));
  }

  void Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }

  std::size_t maxSamples_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  std::mutex mutex_;
  std::vector<std::int16_t> pending_;
};

}  // namespace

std::unique_ptr<CaptureDevice> MakeSdlCaptureDevice(int maxSeconds) {
  return std::make_unique<SdlCaptureDevice>(maxSeconds);
}

}  // namespace kiv
