// Arbitrary bytes as an exercise collection: opened, then every exercise shown (each one a
// page built from the header, the exercise and the footer), then random picks.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/event_loop.h"
#include "platform/message_box.h"
#include "tasks/drag_tags.h"
#include "tasks/typing_tags.h"
#include "view/xpage.h"

namespace {

struct Setup {
  std::filesystem::path folder;
  kiv::TXPage page;
  Setup() {
    kiv::RegisterDragTags();
    kiv::RegisterTypingTags();
    kiv::SetMessageBoxHandler([](const kiv::MessageBoxCall&) { return kiv::IDOK; });
    folder = std::filesystem::temp_directory_path() /
             ("kiv_collection_fuzz_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder);
    page.SetBounds(0, 0, 800, 600);
    page.SetProgramFolder(folder.string() + "/");
    page.SetXPath(folder.string());
    kiv::EventLoop::Instance().UseManualClock(true);
    page.OnSolved = [](bool& doReact) { doReact = false; };
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  kiv::TXPage& page = setup.page;
  page.exercisesLeft = -1;
  if (!page.OpenCollection("KIV!" + std::string(reinterpret_cast<const char*>(data), size)))
    return 0;
  const int count = static_cast<int>(page.exercises.size());
  for (int i = 0; i < count && i < 16; ++i) page.ShowExercise(i);
  for (int i = 0; i < 4 && count > 0; ++i) page.ShowExercise(-1);
  page.ShowPageAgain();
  kiv::EventLoop::Instance().ResetTerminated();
  return 0;
}
