// Arbitrary bytes as an exercise collection: opened, then every exercise shown (each one a
// page built from the header, the exercise and the footer), then random picks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_page.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzPage setup("collection_fuzz");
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
