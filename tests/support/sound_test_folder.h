// The fixture of the sound tests: a fresh folder per test below the build folder, and a loop
// pump that waits for what a sound thread or the mixer reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/event_loop.h"
#include "platform/system.h"

namespace kiv::test {

class SoundFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::path(KIV_BINARY_DIR) / "test_sound_files" / info->test_suite_name() /
              info->name();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string Path(const std::string& name) const { return (folder_ / name).string(); }

  // Runs the loop until `done` holds or a generous time has passed.
  template <typename Pred>
  bool PumpUntil(Pred done, int timeoutMs = 5000) {
    const std::uint32_t start = TickCount();
    while (!done()) {
      if (TickCount() - start > static_cast<std::uint32_t>(timeoutMs)) return false;
      EventLoop::Instance().ProcessMessages();
      SleepMs(2);
    }
    return true;
  }

  // Gives a sound that should be silent the time it would have needed to end.
  void PumpFor(int milliseconds) {
    const std::uint32_t start = TickCount();
    PumpUntil([&] { return TickCount() - start >= static_cast<std::uint32_t>(milliseconds); });
  }

  std::filesystem::path folder_;
};

}  // namespace kiv::test
