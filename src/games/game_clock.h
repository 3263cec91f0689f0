// Time for the game loops: the millisecond clock, keeping the window alive while waiting,
// and the short sleeps of the animations. Tests drive a clock of their own.
#pragma once

#include <cstdint>

namespace kiv {

class TGameClock {
 public:
  virtual ~TGameClock() = default;
  virtual std::uint32_t Now() = 0;        // milliseconds; wraps like the classic tick count
  virtual void ProcessMessages() = 0;     // handles pending input, messages and timers
  virtual void Sleep(int ms) = 0;         // without handling messages
};

// The program's clock: the event loop's clock and queue.
class TEventLoopClock : public TGameClock {
 public:
  std::uint32_t Now() override;
  void ProcessMessages() override;
  void Sleep(int ms) override;
};

}  // namespace kiv
