// Arbitrary bytes as the object file (inflated and compressed) and as a word file, then
// the board and word operations on whatever objects came out.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "games/game_clock.h"
#include "games/game_host.h"
#include "games/objectbase.h"
#include "no_memory.h"
#include "platform/inflate.h"
#include "platform/settings_store.h"

namespace {

struct QuietHost : kiv::TGameHost {
  void PlaySound(const std::string&) override {}
  std::string InterfaceText(const std::string&) override { return {}; }
  void ShowMessage(const std::string&) override {}
  void PlayMusic() override {}
  void StopMusic() override {}
};

// Time moves only through waiting: ProcessMessages adds one and Sleep adds its milliseconds, so a
// loop that waits on this clock gets on without real delay.
struct StillClock : kiv::TGameClock {
  std::uint32_t now = 0;
  std::uint32_t Now() override { return now; }
  void ProcessMessages() override { ++now; }
  void Sleep(int ms) override { now += static_cast<std::uint32_t>(ms); }
};

struct Setup {
  std::filesystem::path folder;
  std::mt19937 random{1};
  QuietHost host;
  StillClock clock;
  std::unique_ptr<kiv::SettingsStore> scores;
  Setup() {
    folder = std::filesystem::temp_directory_path() /
             ("kiv_objectbase_fuzz_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    // Makes the parent folders too; Write needs obj for obj/L.txt, because an output stream
    // creates no folders.
    std::filesystem::create_directories(folder / "obj" / "L" / "voc");
    scores = std::make_unique<kiv::SettingsStore>((folder / "settings.ini").string());
  }
  std::string Program() const { return folder.string() + "/"; }
  void Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary, so the file is closed when this statement ends and can then be
    // read; older contents are replaced.
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  std::string input(reinterpret_cast<const char*>(data), size);
  // The first byte picks the mode and stays part of the input: 5 gives 5 % 3 = 2, and empty input
  // gets mode 0.
  std::uint8_t mode = size > 0 ? data[0] % 3 : 0;
  bool nosex = size > 1 && (data[1] & 1);

  switch (mode) {
    case 0: setup.Write("kiv.626", kiv::DeflateZlib(input)); break;  // inflated entries
    case 1: setup.Write("kiv.626", input); break;                    // a damaged stream
    case 2:                                                            // a word file
      // The length is given because the text holds NUL separators; without it the string would end
      // after ID=a.
      setup.Write("kiv.626", kiv::DeflateZlib(std::string("ID=a\0IM=a.jpg\0CL=k\0ID=_b\0ID=c\0", 30)));
      setup.Write("obj/L.txt", input);
      break;
  }
  kiv::TXObjectbase base({setup.Program(), {setup.Program() + "obj/"}}, nosex,
                         {setup.random, setup.host, setup.clock, *setup.scores, NoMemory()});
  if (mode == 2) base.SetLanguage("L");
  for (int i = 0; i < base.Count(); ++i) {
    base.ChooseWord(i);
    base.IsLetterObject(i);
    base.SoundFileOf(i);
  }
  // Object(0) needs at least one object, so Count is tested first. The size limit comes last:
  // CentreOn is still tried on a large base, but the grid is skipped from 2000 objects on.
  if (base.Count() > 0 && base.CentreOn(base.Object(0).ID) && base.Count() < 2000) {
    base.FillTripGrid(true);
    base.TripMarkup();
  }
  return 0;
}
