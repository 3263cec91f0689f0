// "Music on" must return at once (goal: under 5 ms): the track is opened and decoded away from
// the window's thread. Also reading a music folder of 10,000 files.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio.h"
#include "sound/music.h"

namespace {

namespace fs = std::filesystem;

// A one-second silent WAV; the mixer recognises it by its content whatever its name.
void WriteSilence(const fs::path& path) {
  const std::uint32_t dataBytes = 22050 * 2;
  std::string out = "RIFF";
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  auto u16 = [&out](std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  u32(22050 * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(dataBytes);
  out.append(dataBytes, '\0');
  std::ofstream(path, std::ios::binary) << out;
}

fs::path Folder(const std::string& name) {
  fs::path folder = fs::temp_directory_path() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void BM_MusicOn(benchmark::State& state) {
  const fs::path folder = Folder("kiv_music_bench");
  for (int i = 0; i < 10; ++i) WriteSilence(folder / ("t" + std::to_string(i) + ".mp3"));
  kiv::AudioAvailable();  // the device opens once, at the first sound of the program
  kiv::TMusic music(folder.string());
  for (auto _ : state) {
    music.Toggle();
    state.PauseTiming();
    music.Stop();
    state.ResumeTiming();
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_MusicOn)->Unit(benchmark::kMicrosecond);

void BM_ReadFolderOf10000Files(benchmark::State& state) {
  const fs::path folder = Folder("kiv_music_bench_many");
  for (int i = 0; i < 10000; ++i)
    std::ofstream(folder / ("t" + std::to_string(i) + (i % 2 ? ".mp3" : ".txt"))) << "x";
  for (auto _ : state) {
    kiv::TMusic music(folder.string());
    benchmark::DoNotOptimize(music.TrackCount());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_ReadFolderOf10000Files)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  kiv::ShutdownAudio();
  return 0;
}
