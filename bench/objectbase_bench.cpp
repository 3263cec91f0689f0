// Loading the object file with a word file of the size the program ships (492 objects),
// and the trip move: its whole animation on a clock that never waits, and one appearing
// frame (a picture blended through rounded corners and drawn into the page buffer).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "games/game_clock.h"
#include "games/game_host.h"
#include "games/objectbase.h"
#include "learn/learner_session.h"
#include "view/xpage.h"
#include "platform/inflate.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"

namespace {

constexpr int kObjects = 492;

struct QuietHost : kiv::TGameHost {
  void PlaySound(const std::string&) override {}
  std::string InterfaceText(const std::string&) override { return {}; }
  void ShowMessage(const std::string&) override {}
  void PlayMusic() override {}
  void StopMusic() override {}
};

// Time passes only by the game's own sleeps, which cost nothing here.
struct InstantClock : kiv::TGameClock {
  std::uint32_t now = 0;
  std::uint32_t Now() override { return now; }
  void ProcessMessages() override {}
  void Sleep(int ms) override { now += static_cast<std::uint32_t>(ms); }
};

struct Program {
  std::filesystem::path folder;
  Program() {
    folder = std::filesystem::temp_directory_path() / "kiv626_objectbase_bench";
    std::filesystem::create_directories(folder / "obj" / "English" / "voc");
    std::string entries, words = "# words\r\n";
    const char* classes[] = {"fruit; food", "animal; pet", "kitchen; house", "clothes", "tool; garden"};
    for (int i = 0; i < kObjects; ++i) {
      std::string id = "object" + std::to_string(i);
      for (const std::string& e : {"ID=" + id, "IM=" + id + ".jpg", "IC=" + id + ".bmp",
                                   "CL=" + std::string(classes[i % 5])})
        entries += e + '\0';
      words += id + "=the word " + std::to_string(i) + (i % 3 ? "; a synonym" : "") + "\r\n";
    }
    Write("kiv.626", kiv::DeflateZlib(entries));
    Write("obj/English.txt", words);
  }
  ~Program() { std::filesystem::remove_all(folder); }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  std::string Path() const { return folder.string() + "/"; }
};

struct World {
  Program program;
  std::mt19937 random{7};
  QuietHost host;
  InstantClock clock;
  kiv::SettingsStore scores{program.Path() + "settings.ini"};
  kiv::TSystemLearnClock learnClock;
  kiv::TLearnerSession answers{learnClock};
  std::unique_ptr<kiv::TXObjectbase> Load() {
    auto base = std::make_unique<kiv::TXObjectbase>(
        kiv::TObjectbaseFolders{program.Path(), {program.Path() + "obj/"}}, false,
        kiv::TObjectbaseServices{random, host, clock, scores, answers});
    base->SetLanguage("English");
    return base;
  }
};

void BM_LoadObjectsAndWords(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    auto base = world.Load();
    benchmark::DoNotOptimize(base->Count());
  }
}
BENCHMARK(BM_LoadObjectsAndWords)->Unit(benchmark::kMillisecond);

void BM_TripMove(benchmark::State& state) {
  World world;
  auto base = world.Load();
  // The pictures are not there: the page's messages about them are answered silently.
  kiv::SetMessageBoxHandler([](const kiv::MessageBoxCall&) { return kiv::IDOK; });
  kiv::TXPage page;
  page.SetBounds(0, 0, 800, 600);
  page.SetProgramFolder(world.program.Path());
  base->SetPage(&page);
  base->TripAround("object0");
  for (auto _ : state) base->TripMove(1, base->Object(base->Trip()[1]).ID);
  // Spreading, clearing and appearing: eight frames each.
  state.counters["frames"] = 24;
}
BENCHMARK(BM_TripMove)->Unit(benchmark::kMillisecond);

void BM_AppearingFrame(benchmark::State& state) {
  kiv::Bitmap picture(240, 160, 0x3366CC);
  kiv::TXBitmap work(240, 160);
  kiv::Bitmap buffer(800, 600);
  for (auto _ : state) {
    work.Fill(kiv::kWhite);
    work.SetXAlpha(255);
    work.BlendPicture(0, 0, picture, kiv::tmNormal, 50, 50, 160, 240);
    buffer.CopyFrom(work, work.Bounds(), 280, 190);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_AppearingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
