#include "platform/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <vector>
#include <cstdio>
#include <cstring>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "platform/audio_capture.h"
#include "platform/event_loop.h"
#include "platform/files.h"

namespace kiv {

namespace {

// The mixer and the decoders it pulls in (a dozen libraries) are opened with the first
// sound, so a start that plays nothing never loads them.
struct MixerApi {
  decltype(&::Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&::Mix_Init) Init = nullptr;
  decltype(&::Mix_Quit) Quit = nullptr;
  decltype(&::Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&::Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&::Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&::Mix_ChannelFinished) ChannelFinished = nullptr;
  decltype(&::Mix_HookMusicFinished) HookMusicFinished = nullptr;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&::Mix_LoadMUS_RW) LoadMUS_RW = nullptr;
  decltype(&::Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&::Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&::Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&::Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&::Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&::Mix_Volume) Volume = nullptr;
  decltype(&::Mix_VolumeMusic) VolumeMusic = nullptr;
  decltype(&::Mix_Playing) Playing = nullptr;
  decltype(&::Mix_PlayingMusic) PlayingMusic = nullptr;
};

MixerApi gMix;

template <typename F>
bool Bind(void* library, F& slot, const char* name) {
  slot = reinterpret_cast<F>(dlsym(library, name));
  return slot != nullptr;
}

// Loads the mixer library once; false when it or one of its functions is missing.
bool LoadMixer() {
  void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return false;
  MixerApi m;
  const bool ok =
      Bind(lib, m.OpenAudio, "Mix_OpenAudio") && Bind(lib, m.Init, "Mix_Init") &&
      Bind(lib, m.Quit, "Mix_Quit") && Bind(lib, m.CloseAudio, "Mix_CloseAudio") &&
      Bind(lib, m.QuerySpec, "Mix_QuerySpec") &&
      Bind(lib, m.AllocateChannels, "Mix_AllocateChannels") &&
      Bind(lib, m.ChannelFinished, "Mix_ChannelFinished") &&
      Bind(lib, m.HookMusicFinished, "Mix_HookMusicFinished") &&
      Bind(lib, m.LoadWAV_RW, "Mix_LoadWAV_RW") && Bind(lib, m.LoadMUS_RW, "Mix_LoadMUS_RW") &&
      Bind(lib, m.FreeChunk, "Mix_FreeChunk") && Bind(lib, m.FreeMusic, "Mix_FreeMusic") &&
      Bind(lib, m.PlayChannelTimed, "Mix_PlayChannelTimed") &&
      Bind(lib, m.PlayMusic, "Mix_PlayMusic") && Bind(lib, m.HaltChannel, "Mix_HaltChannel") &&
      Bind(lib, m.HaltMusic, "Mix_HaltMusic") && Bind(lib, m.Volume, "Mix_Volume") &&
      Bind(lib, m.VolumeMusic, "Mix_VolumeMusic") && Bind(lib, m.Playing, "Mix_Playing") &&
      Bind(lib, m.PlayingMusic, "Mix_PlayingMusic");
  if (!ok) {
    dlclose(lib);
    return false;
  }
  gMix = m;  // the library stays loaded for the rest of the run
  return true;
}

// Every voice owns one slot; a chunk voice plays on the mixer channel of its slot number.
constexpr int kSlotCount = 16;

// What the mixer's thread may touch: atomics only, never a lock that UI code holds while
// calling into the mixer (the mixer calls the finish hooks with its audio lock held).
struct Slot {
  std::atomic<bool> used{false};
  // Generation of the sound playing now, 0 when none; an end clears it.
  std::atomic<std::uint32_t> playing{0};
  // Generation of the last sound that ended by itself, 0 after it was taken.
  std::atomic<std::uint32_t> ended{0};
  std::atomic<Control*> target{nullptr};
  std::atomic<int> message{0};
  // Finish hooks running right now; changing the target waits for them.
  std::atomic<int> busy{0};
};

std::array<Slot, kSlotCount> gSlots;
std::atomic<std::uint32_t> gGeneration{0};
// The slot whose streamed sound owns the mixer's single music stream, -1 for none.
std::atomic<int> gMusicSlot{-1};

enum class DeviceState { Unopened, Open, Failed, Closed };
std::mutex gDeviceMutex;
DeviceState gDeviceState = DeviceState::Unopened;
std::atomic<bool> gDeviceOpen{false};
std::atomic<bool> gDeviceFailed{false};
std::function<void()> gFailureHandler;  // guarded by gDeviceMutex
// Serialises use of the one music stream between streamed voices.
std::mutex gMusicMutex;

std::uint32_t NextGeneration() {
  std::uint32_t g = ++gGeneration;
  if (g == 0) g = ++gGeneration;  // 0 means "nothing"
  return g;
}

void SlotEnded(int index) {
  if (index < 0 || index >= kSlotCount) return;
  Slot& slot = gSlots[index];
  slot.busy.fetch_add(1);
  std::uint32_t generation = slot.playing.load();
  // A sound stopped on purpose has already cleared its generation: no notification.
  if (generation != 0 && slot.playing.compare_exchange_strong(generation, 0)) {
    slot.ended.store(generation);
    if (Control* target = slot.target.load()) {
      EventLoop::Instance().PostMessage(target, slot.message.load(), 0);  // thread-safe
    }
  }
  slot.busy.fetch_sub(1);
}

void ChannelDone(int channel) { SlotEnded(channel); }
void MusicDone() { SlotEnded(gMusicSlot.load()); }

int MixerVolume(double linear) {
  if (!(linear > 0.0)) return 0;
  if (linear >= 1.0) return MIX_MAX_VOLUME;
  return static_cast<int>(std::lround(linear * MIX_MAX_VOLUME));
}

// SDL keeps data for every thread that calls it (its error text) and frees it by itself only
// for threads it started; a thread of ours (the music starts on one) gives it back as it ends.
void ReleaseSdlDataWithThread() {
  struct Release {
    ~Release() { SDL_TLSCleanup(); }
  };
  thread_local Release release;
}

}  // namespace

bool AudioAvailable() {
  ReleaseSdlDataWithThread();
  std::lock_guard lock(gDeviceMutex);
  if (gDeviceState == DeviceState::Unopened) {
    gDeviceState = DeviceState::Failed;
    std::string reason = "the mixer library cannot be loaded";
    if (LoadMixer()) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
      } else if (gMix.OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) {
        gMix.Init(MIX_INIT_MP3);
        gMix.AllocateChannels(kSlotCount);
        gMix.ChannelFinished(ChannelDone);
        gMix.HookMusicFinished(MusicDone);
        gDeviceState = DeviceState::Open;
        gDeviceOpen.store(true);
      } else {
        reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
      }
    }
    if (gDeviceState == DeviceState::Failed) {
      std::fprintf(stderr, "kiv626: no sound device (%s)\n", reason.c_str());
      gDeviceFailed.store(true);
      if (gFailureHandler) gFailureHandler();
    }
  }
  return gDeviceState == DeviceState::Open;
}

bool AudioFailed() { return gDeviceFailed.load(); }

void SetAudioFailureHandler(std::function<void()> handler) {
  std::lock_guard lock(gDeviceMutex);
  gFailureHandler = std::move(handler);
}

void ShutdownAudio() {
  std::lock_guard lock(gDeviceMutex);
  if (gDeviceState == DeviceState::Open) {
    for (Slot& slot : gSlots) slot.playing.store(0);
    gDeviceOpen.store(false);
    gMix.HaltChannel(-1);
    gMix.HaltMusic();
    gMix.ChannelFinished(nullptr);
    gMix.HookMusicFinished(nullptr);
    gMix.CloseAudio();
    gMix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  gDeviceState = DeviceState::Closed;
}

double CentibelToLinear(int hundredthsOfDb) {
  if (hundredthsOfDb >= 0) return 1.0;
  if (hundredthsOfDb <= -10000) return 0.0;
  return std::pow(10.0, hundredthsOfDb / 2000.0);
}

struct AudioVoice::Impl {
  bool streamed = false;
  int slot = -1;
  double volume = 1.0;
  std::mutex mutex;  // guards the fields below against a second thread using the voice
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  // A streamed sound reads from these while it plays.
  SDL_RWops* musicSource = nullptr;
  std::string musicData;
  std::uint32_t generation = 0;

  // Ends the current sound without notification and frees it. Caller holds `mutex`.
  void Release() {
    if (slot >= 0) gSlots[slot].playing.store(0);
    if (gDeviceOpen.load()) {
      if (chunk) gMix.HaltChannel(slot);
      if (music) {
        std::lock_guard musicLock(gMusicMutex);
        if (gMusicSlot.load() == slot) {
          gMix.HaltMusic();
          gMusicSlot.store(-1);
        }
      }
    }
    if (chunk) gMix.FreeChunk(chunk);
    if (music) gMix.FreeMusic(music);
    if (musicSource) SDL_RWclose(musicSource);
    chunk = nullptr;
    music = nullptr;
    musicSource = nullptr;
    musicData.clear();
  }

  // Starts what was loaded; caller holds `mutex`.
  bool Start() {
    Slot& s = gSlots[slot];
    generation = NextGeneration();
    s.ended.store(0);
    if (chunk) {
      s.playing.store(generation);
      gMix.Volume(slot, MixerVolume(volume));
      if (gMix.PlayChannelTimed(slot, chunk, 0, -1) < 0) {
        s.playing.store(0);
        return false;
      }
      return true;
    }
    if (music) {
      std::lock_guard musicLock(gMusicMutex);
      const int previous = gMusicSlot.load();
      if (previous >= 0 && previous != slot) gSlots[previous].playing.store(0);
      gMix.HaltMusic();
      gMusicSlot.store(slot);
      s.playing.store(generation);
      gMix.VolumeMusic(MixerVolume(volume));
      if (gMix.PlayMusic(music, 0) < 0) {
        s.playing.store(0);
        gMusicSlot.store(-1);
        return false;
      }
      return true;
    }
    return false;
  }

  bool Load(SDL_RWops* rw) {
    if (!rw) return false;
    if (streamed) {
      // The mixer does not always close a source it fails to read, so sources stay ours.
      musicSource = rw;
      music = gMix.LoadMUS_RW(rw, 0);
    } else {
      chunk = gMix.LoadWAV_RW(rw, 0);
      SDL_RWclose(rw);  // decoded completely
    }
    return chunk || music;
  }

  bool PlayFrom(const std::string* path, std::string_view data) {
    ReleaseSdlDataWithThread();
    std::lock_guard lock(mutex);
    Release();
    if (slot < 0 || !AudioAvailable()) return false;
    if (data.size() > static_cast<std::size_t>(INT32_MAX)) return false;
    SDL_RWops* rw = nullptr;
    if (path) {
      if (!FileExists(*path)) return false;
      rw = SDL_RWFromFile(OsPath(*path).c_str(), "rb");
    } else if (streamed) {
      musicData.assign(data);
      rw = SDL_RWFromConstMem(musicData.data(), static_cast<int>(musicData.size()));
    } else {
      rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    }
    if (!Load(rw) || !Start()) {
      Release();
      return false;
    }
    return true;
  }

  // Length of the loaded chunk in milliseconds, -1 when unknown.
  int ChunkMilliseconds() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!chunk || !gMix.QuerySpec(&frequency, &format, &channels) || frequency <= 0) return -1;
    const int frameBytes = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    if (frameBytes <= 0) return -1;
    return static_cast<int>(std::int64_t{chunk->alen} / frameBytes * 1000 / frequency);
  }
};

AudioVoice::AudioVoice(bool streamed) : impl_(std::make_unique<Impl>()) {
  impl_->streamed = streamed;
  for (int i = 0; i < kSlotCount; ++i) {
    bool expected = false;
    if (gSlots[i].used.compare_exchange_strong(expected, true)) {
      impl_->slot = i;
      gSlots[i].playing.store(0);
      gSlots[i].ended.store(0);
      gSlots[i].target.store(nullptr);
      break;
    }
  }
}

AudioVoice::~AudioVoice() {
  if (impl_->slot < 0) return;
  SetEndNotification(nullptr, 0);
  {
    std::lock_guard lock(impl_->mutex);
    impl_->Release();
  }
  gSlots[impl_->slot].used.store(false);
}

bool AudioVoice::Play(const std::string& path) { return impl_->PlayFrom(&path, {}); }

bool AudioVoice::PlayData(std::string_view bytes) { return impl_->PlayFrom(nullptr, bytes); }

void AudioVoice::Stop() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->slot < 0) return;
  gSlots[impl_->slot].playing.store(0);
  if (!gDeviceOpen.load()) return;
  if (impl_->chunk) gMix.HaltChannel(impl_->slot);
  if (impl_->music) {
    std::lock_guard musicLock(gMusicMutex);
    if (gMusicSlot.load() == impl_->slot) gMix.HaltMusic();
  }
}

bool AudioVoice::IsPlaying() const {
  std::lock_guard lock(impl_->mutex);
  if (impl_->slot < 0 || gSlots[impl_->slot].playing.load() == 0 || !gDeviceOpen.load()) {
    return false;
  }
  if (impl_->chunk) return gMix.Playing(impl_->slot) != 0;
  if (impl_->music) return gMusicSlot.load() == impl_->slot && gMix.PlayingMusic() != 0;
  return false;
}

void AudioVoice::SetVolume(double linear) {
  std::lock_guard lock(impl_->mutex);
  impl_->volume = linear;
  if (!gDeviceOpen.load() || impl_->slot < 0) return;
  if (impl_->chunk) gMix.Volume(impl_->slot, MixerVolume(linear));
  if (impl_->music) {
    std::lock_guard musicLock(gMusicMutex);
    if (gMusicSlot.load() == impl_->slot) gMix.VolumeMusic(MixerVolume(linear));
  }
}

void AudioVoice::SetEndNotification(Control* target, int message) {
  if (impl_->slot < 0) return;
  Slot& slot = gSlots[impl_->slot];
  slot.message.store(message);
  slot.target.store(target);
  // A finish hook that read the old target may still be posting to it.
  while (slot.busy.load() != 0) std::this_thread::yield();
}

AudioEnd AudioVoice::TakeEndEvent() {
  std::lock_guard lock(impl_->mutex);
  if (impl_->slot < 0) return AudioEnd::None;
  const std::uint32_t ended = gSlots[impl_->slot].ended.exchange(0);
  return ended != 0 && ended == impl_->generation ? AudioEnd::Completed : AudioEnd::None;
}

bool PlayFileAndWait(const std::string& path) {
  AudioVoice voice;
  if (!voice.Play(path)) return false;
  int limit = 1000;
  {
    std::lock_guard lock(voice.impl_->mutex);
    const int length = voice.impl_->ChunkMilliseconds();
    if (length > 0) limit += length;
  }
  const Uint32 start = SDL_GetTicks();
  while (voice.IsPlaying() && SDL_GetTicks() - start < static_cast<Uint32>(limit)) SDL_Delay(5);
  return true;
}

// Decoding goes through the mixer, which is loaded with the first sound.
bool DecodeSoundSamples(const std::string& path, std::vector<std::int16_t>& samples) {
  samples.clear();
  if (!AudioAvailable() || !FileExists(path)) return false;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!gMix.QuerySpec(&frequency, &format, &channels)) return false;
  Mix_Chunk* chunk = gMix.LoadWAV_RW(SDL_RWFromFile(OsPath(path).c_str(), "rb"), 1);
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
  gMix.FreeChunk(chunk);
  return ok;
}

}  // namespace kiv
