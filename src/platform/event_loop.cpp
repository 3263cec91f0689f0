#include "platform/event_loop.h"

#include <atomic>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/control.h"
#include "platform/form.h"
#include "platform/sdl_internal.h"
#include "platform/system.h"

namespace kiv {

namespace {
// Longest single wait of Run when nothing is due; the loop simply looks again.
constexpr int kIdleWaitMs = 500;
}  // namespace

struct EventLoop::Impl {
  struct Posted {
    Control* target;
    int number;
    std::intptr_t parameter;
  };

  // Posted messages may come from other threads (the end of a music track).
  std::mutex queueMutex;
  std::condition_variable queueSignal;
  std::deque<Posted> queue;

  // Destroyed timers leave nullptr while a dispatch runs, so indexes stay valid.
  std::vector<Timer*> timers;
  int dispatchDepth = 0;

  std::vector<Form*> forms;

  bool manualClock = false;
  std::uint32_t manualNow = 0;

  std::thread::id uiThread = std::this_thread::get_id();
  std::atomic<std::uint32_t> wakeEvent{0};  // SDL user event that interrupts a wait; read by other threads

  void CompactTimers() {
    if (dispatchDepth == 0) std::erase(timers, nullptr);
  }
};

// ---- Timer ----

Timer::Timer() {
  EventLoop& loop = EventLoop::Instance();
  due_ = loop.Now() + static_cast<std::uint32_t>(interval_);
  loop.impl_->timers.push_back(this);
}

Timer::~Timer() {
  auto& timers = EventLoop::Instance().impl_->timers;
  auto it = std::find(timers.begin(), timers.end(), this);
  if (it != timers.end()) *it = nullptr;
  EventLoop::Instance().impl_->CompactTimers();
}

void Timer::SetInterval(int ms) {
  interval_ = ms;
  due_ = EventLoop::Instance().Now() + static_cast<std::uint32_t>(std::max(ms, 0));
}

void Timer::SetEnabled(bool on) {
  if (on == enabled_) return;
  enabled_ = on;
  if (on) due_ = EventLoop::Instance().Now() + static_cast<std::uint32_t>(std::max(interval_, 0));
}

// ---- EventLoop ----

EventLoop& EventLoop::Instance() {
  // Never destroyed: timers and controls of static lifetime may still reach it at exit.
  static EventLoop* loop = new EventLoop();
  return *loop;
}

EventLoop::EventLoop() : impl_(std::make_unique<Impl>()) {}

void EventLoop::PostMessage(Control* target, int number, std::intptr_t parameter) {
  if (!target) return;
  {
    std::lock_guard<std::mutex> lock(impl_->queueMutex);
    impl_->queue.push_back({target, number, parameter});
  }
  impl_->queueSignal.notify_one();
  if (std::this_thread::get_id() != impl_->uiThread && VideoAvailable()) {
    std::uint32_t type = impl_->wakeEvent;
    if (type != 0) {
      SDL_Event wake{};
      wake.type = type;
      SDL_PushEvent(&wake);
    }
  }
}

void EventLoop::ForgetControl(Control* target) {
  std::lock_guard<std::mutex> lock(impl_->queueMutex);
  std::erase_if(impl_->queue, [target](const Impl::Posted& p) { return p.target == target; });
}

std::uint32_t EventLoop::Now() const {
  return impl_->manualClock ? impl_->manualNow : TickCount();
}

void EventLoop::UseManualClock(bool on) {
  if (on == impl_->manualClock) return;
  std::uint32_t now = TickCount();
  impl_->manualClock = on;
  impl_->manualNow = now;
  // Times measured on the other clock mean nothing now: start every timer afresh.
  for (Timer* t : impl_->timers) {
    if (t) t->due_ = now + static_cast<std::uint32_t>(std::max(t->interval_, 0));
  }
}

void EventLoop::AdvanceClock(std::uint32_t ms) {
  if (impl_->manualClock) impl_->manualNow += ms;
}

void EventLoop::Sleep(int ms) {
  if (ms <= 0) return;
  if (impl_->manualClock)
    impl_->manualNow += static_cast<std::uint32_t>(ms);
  else
    SleepMs(ms);
}

void EventLoop::RegisterForm(Form* form) {
  if (std::find(impl_->forms.begin(), impl_->forms.end(), form) == impl_->forms.end()) {
    impl_->forms.push_back(form);
  }
}

void EventLoop::UnregisterForm(Form* form) { std::erase(impl_->forms, form); }

const std::vector<Form*>& EventLoop::Forms() const { return impl_->forms; }

Form* EventLoop::FormByWindowId(std::uint32_t windowId) const {
  if (windowId == 0) return nullptr;
  for (Form* f : impl_->forms) {
    if (f->WindowId() == windowId) return f;
  }
  return nullptr;
}

void EventLoop::ProcessMessages() {
  Impl& d = *impl_;
  ++d.dispatchDepth;
  platform_internal::ReapChildren();

  if (VideoAvailable()) {
    if (d.wakeEvent == 0) {
      std::uint32_t type = SDL_RegisterEvents(1);
      if (type != static_cast<std::uint32_t>(-1)) d.wakeEvent = type;
    }
    SDL_Event event;
    // Bounded, so that a flood of pointer motion cannot keep a game loop in here.
    for (int budget = 1000; budget > 0 && SDL_PollEvent(&event); --budget) {
      if (d.wakeEvent != 0 && event.type == d.wakeEvent) continue;
      platform_internal::DispatchSdlEvent(event);
    }
  }

  // Only what was pending on entry: a handler that posts to itself must not keep us here.
  std::size_t pending;
  {
    std::lock_guard<std::mutex> lock(d.queueMutex);
    pending = d.queue.size();
  }
  for (; pending > 0; --pending) {
    Impl::Posted message;
    {
      std::lock_guard<std::mutex> lock(d.queueMutex);
      if (d.queue.empty()) break;  // a nested call took them
      message = d.queue.front();
      d.queue.pop_front();
    }
    message.target->HandleMessage(message.number, message.parameter);
  }

  std::uint32_t now = Now();
  for (std::size_t i = 0; i < d.timers.size(); ++i) {
    Timer* t = d.timers[i];
    if (!t || !t->enabled_ || t->interval_ <= 0 || t->firing_ || !t->OnTimer) continue;
    if (static_cast<std::int32_t>(now - t->due_) < 0) continue;
    // Missed ticks are not caught up: a timer fires at most once per pass.
    t->due_ = now + static_cast<std::uint32_t>(t->interval_);
    t->firing_ = true;
    std::function<void()> tick = t->OnTimer;  // the timer may be destroyed while it ticks
    tick();
    if (d.timers[i] == t) t->firing_ = false;
  }

  for (std::size_t i = 0; i < d.forms.size(); ++i) {
    Form* f = d.forms[i];
    if (!f->InvalidRect().IsEmpty()) f->Repaint();
  }

  --d.dispatchDepth;
  d.CompactTimers();
}

void EventLoop::Run() { RunUntil([] { return false; }); }

void EventLoop::RunUntil(const std::function<bool()>& done) {
  Impl& d = *impl_;
  while (!terminated_ && !done()) {
    ProcessMessages();
    if (terminated_ || done()) break;

    int timeout = kIdleWaitMs;
    std::uint32_t now = Now();
    for (Timer* t : d.timers) {
      if (!t || !t->enabled_ || t->interval_ <= 0 || !t->OnTimer) continue;
      std::int32_t left = static_cast<std::int32_t>(t->due_ - now);
      timeout = std::clamp<int>(left, 0, timeout);
    }
    {
      std::lock_guard<std::mutex> lock(d.queueMutex);
      if (!d.queue.empty()) timeout = 0;
    }
    for (Form* f : d.forms) {
      if (!f->InvalidRect().IsEmpty()) timeout = 0;
    }
    if (timeout == 0) continue;

    if (VideoAvailable()) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, timeout)) {
        if (d.wakeEvent == 0 || event.type != d.wakeEvent) {
          ++d.dispatchDepth;
          platform_internal::DispatchSdlEvent(event);
          --d.dispatchDepth;
          d.CompactTimers();
        }
      }
    } else {
      std::unique_lock<std::mutex> lock(d.queueMutex);
      d.queueSignal.wait_for(lock, std::chrono::milliseconds(timeout),
                             [&] { return !d.queue.empty(); });
    }
  }
}

}  // namespace kiv
