/*
 * Steps the process-wide event loop by hand and checks what reaches message receivers and timers.
 * The fixture puts the loop on a manual clock, so tests move time with AdvanceClock and then let
 * ProcessMessages deliver messages and ticks. Because the loop is one shared instance, SetUp
 * drains its queue and TearDown restores the clock and the terminated flag. Several tests destroy
 * objects, post again or re-enter the loop from inside a callback, because the loop's own lists
 * then change while it is working through them.
 */
#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/control.h"

namespace kiv {
namespace {

struct Receiver : Control {
  std::vector<std::pair<int, std::intptr_t>> got;
  std::function<void(int)> onMessage;
  void HandleMessage(int number, std::intptr_t parameter) override {
    got.emplace_back(number, parameter);
    // Called after the message is recorded, so a handler that destroys objects or posts again
    // still leaves its own delivery in `got`.
    if (onMessage) onMessage(number);
  }
};

class EventLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loop.UseManualClock(true);
    loop.ProcessMessages();  // nothing left over from elsewhere
  }
  void TearDown() override {
    loop.UseManualClock(false);
    loop.ResetTerminated();
  }
  EventLoop& loop = EventLoop::Instance();
};

TEST_F(EventLoopTest, PostedMessagesKeepOrderAndSkipDestroyedTargets) {
  Receiver a;
  auto b = std::make_unique<Receiver>();
  a.PostMessage(1066, 1);
  b->PostMessage(1066, 2);
  loop.PostMessage(&a, 1068, 3);
  b->PostMessage(1068, 4);
  b.reset();  // its messages must never be delivered to freed memory
  loop.ProcessMessages();
  EXPECT_EQ(a.got, (std::vector<std::pair<int, std::intptr_t>>{{1066, 1}, {1068, 3}}));
}

TEST_F(EventLoopTest, MessageDestroyingALaterTargetDropsItsMessages) {
  Receiver first;
  auto second = std::make_unique<Receiver>();
  first.onMessage = [&](int) { second.reset(); };
  first.PostMessage(1, 0);
  second->PostMessage(2, 0);
  loop.ProcessMessages();
  // Only the first receiver can still be examined: the second died during the first delivery, with
  // message 2 still queued for it.
  EXPECT_EQ(first.got.size(), 1u);
  EXPECT_EQ(second, nullptr);
}

TEST_F(EventLoopTest, SelfPostingHandlerDoesNotTrapTheLoop) {
  Receiver r;
  // Each delivery queues a successor, so a pass that ran until the queue was empty would deliver
  // 100 messages. One delivery per pass shows that a pass stops at what was queued when it began.
  r.onMessage = [&](int n) { if (n < 100) r.PostMessage(n + 1, 0); };
  r.PostMessage(1, 0);
  loop.ProcessMessages();
  EXPECT_EQ(r.got.size(), 1u);
  loop.ProcessMessages();
  EXPECT_EQ(r.got.size(), 2u);
}

TEST_F(EventLoopTest, MessagesFromAnotherThreadArrive) {
  Receiver r;
  std::thread worker([&] { r.PostMessage(1068, 7); });
  worker.join();
  loop.ProcessMessages();
  ASSERT_EQ(r.got.size(), 1u);
  EXPECT_EQ(r.got[0].second, 7);
}

TEST_F(EventLoopTest, TimersFireWhenDueAtMostOncePerPass) {
  Timer t;
  t.SetInterval(100);
  int ticks = 0;
  t.OnTimer = [&] { ++ticks; };

  // 99 and then 1 bring the clock to exactly 100, the first moment the timer is due.
  loop.AdvanceClock(99);
  loop.ProcessMessages();
  EXPECT_EQ(ticks, 0);
  loop.AdvanceClock(1);
  loop.ProcessMessages();
  EXPECT_EQ(ticks, 1);
  loop.ProcessMessages();
  EXPECT_EQ(ticks, 1);

  // 1000 is ten intervals of 100, yet the count rises by one, from 1 to 2.
  loop.AdvanceClock(1000);  // missed ticks are not caught up
  loop.ProcessMessages();
  loop.ProcessMessages();
  EXPECT_EQ(ticks, 2);

  t.SetEnabled(false);
  loop.AdvanceClock(500);
  loop.ProcessMessages();
  EXPECT_EQ(ticks, 2);
  t.SetEnabled(true);  // counts from now
  loop.AdvanceClock(50);
  loop.ProcessMessages();
  EXPECT_EQ(ticks, 2);
  loop.AdvanceClock(50);
  loop.ProcessMessages();
  EXPECT_EQ(ticks, 3);

  t.SetInterval(0);  // zero stops the timer
  loop.AdvanceClock(1000);
  loop.ProcessMessages();
  EXPECT_EQ(ticks, 3);
}

TEST_F(EventLoopTest, TimerMayDisableOrDestroyItselfAndOthersWhileTicking) {
  auto self = std::make_unique<Timer>();
  auto other = std::make_unique<Timer>();
  Timer stopper;
  int selfTicks = 0, otherTicks = 0, stopperTicks = 0;
  for (Timer* t : {self.get(), other.get(), &stopper}) t->SetInterval(10);
  self->OnTimer = [&] {
    ++selfTicks;
    self.reset();  // the lambda lives on while it runs
  };
  other->OnTimer = [&] { ++otherTicks; };
  stopper.OnTimer = [&] {
    ++stopperTicks;
    stopper.SetEnabled(false);
    other.reset();
  };
  loop.AdvanceClock(10);
  loop.ProcessMessages();
  loop.AdvanceClock(10);
  loop.ProcessMessages();
  EXPECT_EQ(selfTicks, 1);
  EXPECT_EQ(stopperTicks, 1);
  // The order of timers within a pass is left open: `other` ticks once if it comes before
  // `stopper` and not at all if it comes after.
  EXPECT_LE(otherTicks, 1);
  EXPECT_EQ(self, nullptr);
  EXPECT_FALSE(stopper.Enabled());
}

TEST_F(EventLoopTest, NestedProcessMessagesRunsOthersButNotTheSameTick) {
  Timer outer, inner;
  outer.SetInterval(10);
  inner.SetInterval(10);
  Receiver r;
  int outerTicks = 0, innerTicks = 0;
  bool messageSeenInside = false;
  outer.OnTimer = [&] {
    ++outerTicks;
    r.PostMessage(5, 0);
    // A long game loop: time passes while it keeps the window alive.
    for (int i = 0; i < 3; ++i) {
      loop.AdvanceClock(10);
      loop.ProcessMessages();
    }
    messageSeenInside = !r.got.empty();
  };
  inner.OnTimer = [&] { ++innerTicks; };
  loop.AdvanceClock(10);
  loop.ProcessMessages();
  EXPECT_EQ(outerTicks, 1);
  // Three nested passes each find 10 more on the clock, which gives the inner timer its three
  // ticks; the outer pass may add another.
  EXPECT_GE(innerTicks, 3);
  EXPECT_TRUE(messageSeenInside);
  EXPECT_EQ(r.got.size(), 1u);
}

TEST_F(EventLoopTest, TimerCreatedInsideATickIsSafe) {
  Timer t;
  t.SetInterval(10);
  std::vector<std::unique_ptr<Timer>> made;
  t.OnTimer = [&] {
    for (int i = 0; i < 20; ++i) {  // enough to move the loop's list around
      made.push_back(std::make_unique<Timer>());
      made.back()->SetInterval(10);
      made.back()->OnTimer = [] {};
    }
  };
  loop.AdvanceClock(10);
  loop.ProcessMessages();
  EXPECT_EQ(made.size(), 20u);
}

TEST_F(EventLoopTest, RunEndsWhenTerminated) {
  Receiver r;
  r.onMessage = [&](int) { loop.Terminate(); };
  r.PostMessage(1, 0);
  // Run returns once Terminate has been called, so a message that got lost would show up here as a
  // hang.
  loop.Run();
  EXPECT_TRUE(loop.Terminated());
  EXPECT_EQ(r.got.size(), 1u);
}

}  // namespace
}  // namespace kiv
