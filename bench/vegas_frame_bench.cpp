// One animation frame of Vegas at 800 x 600: both areas drawn again (white, the picture
// blended through rounded corners at the fade's opacity, the word in a 36-point face) and
// shown on a headless window, as every 20 ms of a fade does. Goal: under 2 ms of CPU.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "games/game_clock.h"
#include "games/game_host.h"
#include "games/objectbase.h"
#include "learn/learner_session.h"
#include "games/vegas.h"
#include "view/xpage.h"
#include "platform/form.h"
#include "platform/image_io.h"
#include "platform/inflate.h"
#include "platform/settings_store.h"

namespace {

constexpr int kObjects = 30;

// A host without sound or windows. Interface texts come back as their own keys, so no language
// file is needed.
struct QuietHost : kiv::TGameHost {
  void PlaySound(const std::string&) override {}
  std::string InterfaceText(const std::string& key) override { return key; }
  void ShowMessage(const std::string&) override {}
  void PlayMusic() override {}
  void StopMusic() override {}
};

// Time passes only by the game's own sleeps; the game is ended once a pair is shown.
struct InstantClock : kiv::TGameClock {
  std::uint32_t now = 0;
  // Stays null until the game exists, because the clock is needed earlier, to build the object
  // base. ProcessMessages checks for that.
  kiv::TVegas* game = nullptr;
  std::uint32_t Now() override { return now; }
  void ProcessMessages() override {
    if (game && game->TopText().empty() && !game->BottomText().empty()) game->Abort();
  }
  // Only moves the counter: a Sleep(20) takes no real time but Now() is 20 higher afterwards.
  void Sleep(int ms) override { now += static_cast<std::uint32_t>(ms); }
};

// A scratch program folder with 30 objects, written by the constructor and deleted by the
// destructor.
struct Program {
  std::filesystem::path folder;
  Program() {
    folder = std::filesystem::temp_directory_path() / "kiv626_vegas_bench";
    std::filesystem::create_directories(folder / "obj" / "English" / "voc");
    std::filesystem::create_directories(folder / "hkiv" / "img");
    std::string entries, words;
    for (int i = 0; i < kObjects; ++i) {
      std::string id = "object" + std::to_string(i);
      // Each entry ends in a zero byte. It is added as a char, since appending the literal "\0"
      // would add nothing. The explicit std::string gives the list one element type.
      for (const std::string& e : {"ID=" + id, "IM=" + id + ".bmp", std::string("CL=things")}) entries += e + '\0';
      // The word after the equals sign is also the name of the sound file written below, so the
      // two have to stay alike.
      words += id + "=umbrella stand " + std::to_string(i) + "\r\n";
      Write("obj/English/voc/umbrella stand " + std::to_string(i) + ".mp3", "sound");
      // The red value wraps to stay in a byte: object 13 gets 260 % 255 = 5.
      Write("hkiv/img/" + id + ".bmp", kiv::EncodeBmp(kiv::Bitmap(240, 160, kiv::RGBColor(20 * i % 255, 90, 160))));
    }
    Write("kiv.626", kiv::DeflateZlib(entries));
    Write("obj/English.txt", words);
    Write("hkiv/vegas.htx", kiv::DeflateZlib("<body bgcolor=#1d3557><box coords=110,551,140,20 special>"
                                             "<box coords=660,544,120,48 dest>\r"));
  }
  ~Program() { std::filesystem::remove_all(folder); }
  // Names are relative to folder, and their directories must exist already, as a stream creates
  // none.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  // Ends in a slash because callers append names such as "obj/" directly.
  std::string Path() const { return folder.string() + "/"; }
};

// Plays up to the first pair and then times DrawAreas alone. Program is declared first and so
// destroyed last, which keeps the files in place while the other objects still live.
void BM_VegasFrame(benchmark::State& state) {
  Program program;
  // The fixed seed makes the random choices repeat from run to run.
  std::mt19937 random{7};
  QuietHost host;
  InstantClock clock;
  kiv::SettingsStore scores{program.Path() + "settings.ini"};
  kiv::TSystemLearnClock learnClock;
  kiv::TLearnerSession answers{learnClock};
  kiv::TXObjectbase base(kiv::TObjectbaseFolders{program.Path(), {program.Path() + "obj/"}}, false,
                         kiv::TObjectbaseServices{random, host, clock, scores, answers});
  base.SetLanguage("English");
  kiv::Form form(800, 600, true);
  kiv::TXPage page(&form);
  page.SetBounds(0, 0, 800, 600);
  page.SetProgramFolder(program.Path());
  base.SetPage(&page);
  int speed = 100;
  kiv::TVegas game(base, speed, "BENCH");
  game.SetPage(&page);
  // Must be set before Run: through this pointer the clock ends the game, and without it Run would
  // not be stopped at the first pair.
  clock.game = &game;
  game.Run();  // up to the first pair
  if (page.Buffer().Width() < 800 || page.Buffer().Height() < 600) {
    state.SkipWithError("the page was not shown");
    return;
  }
  for (auto _ : state) {
    game.DrawAreas();
    // Makes the compiler treat the drawn pixels as used, so the drawing is not optimised away.
    benchmark::ClobberMemory();
  }
  // The form's plain total, not divided by the passes.
  state.counters["presented"] = form.PresentCount();
}
BENCHMARK(BM_VegasFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
