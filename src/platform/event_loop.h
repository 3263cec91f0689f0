// The event queue: SDL events, posted messages and timers, dispatched on the one
// user-interface thread. ProcessMessages may be called from inside a handler (long game
// loops do), so dispatching is re-entrant.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kiv {

class Control;
class Form;

// A repeating timer; it ticks on the user-interface thread while enabled and interval > 0.
class Timer {
 public:
  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  void SetInterval(int ms);
  int Interval() const { return interval_; }
  void SetEnabled(bool on);
  bool Enabled() const { return enabled_; }
  std::function<void()> OnTimer;

 private:
  friend class EventLoop;
  int interval_ = 1000;
  bool enabled_ = true;
  std::uint32_t due_ = 0;
  bool firing_ = false;
};

class EventLoop {
 public:
  // The one loop of the process.
  static EventLoop& Instance();

  void PostMessage(Control* target, int number, std::intptr_t parameter);
  // Messages for a control that is destroyed are dropped.
  void ForgetControl(Control* target);

  // Handles everything pending (input, posted messages, due timers), then returns.
  void ProcessMessages();
  // Waits for and handles events until Terminate.
  void Run();
  // The same, also ending as soon as `done` answers true (a modal box inside a handler).
  void RunUntil(const std::function<bool()>& done);
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  void ResetTerminated() { terminated_ = false; }

  // Milliseconds of the loop's clock (the real monotonic clock unless a test froze it).
  std::uint32_t Now() const;
  // Tests: freeze the clock and move it by hand; due timers fire in the next ProcessMessages.
  void UseManualClock(bool on);
  void AdvanceClock(std::uint32_t ms);
  // Waits without handling events; on a frozen clock the time passes on that clock instead,
  // so that an animation under test runs at once and for exactly its time.
  void Sleep(int ms);

  // Forms register themselves so window events reach them and invalid areas get painted.
  void RegisterForm(Form* form);
  void UnregisterForm(Form* form);
  const std::vector<Form*>& Forms() const;
  Form* FormByWindowId(std::uint32_t windowId) const;

 private:
  EventLoop();
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool terminated_ = false;
  friend class Timer;
};

}  // namespace kiv
