/*
 * Drives a scroll bar without a parent directly through its mouse and wheel handlers, and checks
 * its position, thumb geometry and change notices. The fixture gives each test a fresh bar 200
 * pixels high with the range 0 to 1000, steps of 5 and 100 and a visible part of 200. The event
 * loop's clock is advanced by hand, so the repeat of a held arrow does not depend on real time.
 */
#include <gtest/gtest.h>

#include "platform/event_loop.h"
#include "view/scroll_bar.h"

namespace kiv {
namespace {

struct ScrollBarFixture : ::testing::Test {
  ScrollBarFixture() {
    bar.SetBounds(0, 0, TXScrollBar::kWidth, 200);
    bar.SetParams(0, 0, 1000);
    bar.SetVisible(true);
    bar.SetSteps(5, 100);
    bar.pageSize = 200;
    bar.OnChange = [this] { ++changes; };
    // The event loop is shared by the whole process, so the destructor must switch the manual
    // clock off again for the tests that follow.
    EventLoop::Instance().UseManualClock(true);
  }
  ~ScrollBarFixture() override { EventLoop::Instance().UseManualClock(false); }
  TXScrollBar bar{nullptr};
  int changes = 0;
};

TEST_F(ScrollBarFixture, ProgrammaticChangesAreClampedAndSilent) {
  bar.SetParams(5000, 0, 1000);
  EXPECT_EQ(bar.Position(), 1000);
  bar.SetParams(-3, 0, 1000);
  EXPECT_EQ(bar.Position(), 0);
  bar.SetParams(10, 20, 5);  // a maximum below the minimum collapses the range
  EXPECT_EQ(bar.Min(), 20);
  EXPECT_EQ(bar.Max(), 20);
  EXPECT_EQ(changes, 0);
}

TEST_F(ScrollBarFixture, ArrowsTrackAndWheelMoveTheBar) {
  struct Case {
    const char* what;
    int start;
    int y;  // press position; -1 = wheel notch down
    int expected;
  };
  // One wheel notch is worth three small steps, 3 x 5 = 15; a press on the track moves by one
  // large step, 100.
  const Case cases[] = {
      {"down arrow", 0, 195, 5},
      {"up arrow", 50, 3, 45},
      {"up arrow at the top stays", 0, 3, 0},
      {"track below the thumb", 0, 150, 100},
      {"track above the thumb", 900, 20, 800},
      {"wheel down", 0, -1, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bar.SetParams(c.start, 0, 1000);
    if (c.y >= 0) {
      bar.MouseDown(MouseButton::Left, 0, 8, c.y);
      bar.MouseUp(MouseButton::Left, 0, 8, c.y);
    } else {
      bar.MouseWheel(-120, 0, 8, 100);
    }
    EXPECT_EQ(bar.Position(), c.expected);
  }
}

TEST_F(ScrollBarFixture, HoldingTheArrowRepeats) {
  bar.MouseDown(MouseButton::Left, 0, 8, 195);
  EXPECT_EQ(bar.Position(), 5);
  EventLoop::Instance().AdvanceClock(400);
  EventLoop::Instance().ProcessMessages();
  EventLoop::Instance().AdvanceClock(60);
  EventLoop::Instance().ProcessMessages();
  // The press alone gave 5, so 15 needs at least two repeats.
  EXPECT_GE(bar.Position(), 15);
  bar.MouseUp(MouseButton::Left, 0, 8, 195);
  int stopped = bar.Position();
  EventLoop::Instance().AdvanceClock(500);
  EventLoop::Instance().ProcessMessages();
  EXPECT_EQ(bar.Position(), stopped);
}

TEST_F(ScrollBarFixture, DraggingTheThumbFollowsThePointer) {
  Rect thumb = bar.ThumbRect();
  ASSERT_FALSE(thumb.IsEmpty());
  bar.MouseDown(MouseButton::Left, 0, 8, thumb.top + 2);
  bar.MouseMove(ssLeft, 8, 200);  // far below the track
  EXPECT_EQ(bar.Position(), 1000);
  bar.MouseMove(ssLeft, 8, -50);
  EXPECT_EQ(bar.Position(), 0);
  bar.MouseUp(MouseButton::Left, 0, 8, -50);
  // At least one notice for the jump to each end.
  EXPECT_GE(changes, 2);
  bar.MouseMove(0, 8, 150);  // released: moves do nothing
  EXPECT_EQ(bar.Position(), 0);
}

TEST_F(ScrollBarFixture, ThumbIsProportionalToTheVisiblePart) {
  // Track of 168 pixels; 200 of 1200 visible.
  EXPECT_EQ(bar.ThumbRect().Height(), 168 * 200 / 1200);
  bar.SetParams(1000, 0, 1000);
  EXPECT_EQ(bar.ThumbRect().bottom, 200 - TXScrollBar::kWidth);
}

}  // namespace
}  // namespace kiv
