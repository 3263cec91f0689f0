#include "platform/audio_capture.h"

#include <SDL.h>
#include <SDL_mixer.h>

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
      device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
      if (device_ == 0) {
        error = SDL_GetError();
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

bool DecodeSoundSamples(const std::string& path, std::vector<std::int16_t>& samples) {
  samples.clear();
  if (!AudioAvailable() || !FileExists(path)) return false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return false;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(OsPath(path).c_str(), "rb"), 1);
  if (!chunk) return false;
  // The mixer decodes to the device's format; the waveform wants the recorder's.
  SDL_AudioCVT cvt;
  bool ok = SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), frequency,
                              AUDIO_S16SYS, 1, kCaptureRate) >= 0;
  if (ok) {
    std::vector<Uint8> buffer(static_cast<std::size_t>(chunk->alen) *
                              static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), chunk->abuf, chunk->alen);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(chunk->alen);
    ok = cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0;
    if (ok) {
      int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
      samples.resize(static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
      std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(std::int16_t));
    }
  }
  Mix_FreeChunk(chunk);
  return ok;
}

}  // namespace kiv
