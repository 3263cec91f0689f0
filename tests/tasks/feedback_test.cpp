/*
 * Checks the animation shown after an answer, first frame by frame and then as played over a real
 * page. The frame tests pass in their own random function, so that positions and specks can be
 * predicted. The page tests cover the choice of text and that PlayFeedback blocks the page while
 * it runs and leaves nothing behind.
 */
#include "tasks/feedback.h"

#include <gtest/gtest.h>

#include "view/interaction_test_support.h"

namespace {

// Each comparison adds 1 or 0 to the count.
int CountPixels(const kiv::Bitmap& b, kiv::TColor c) {
  int n = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) n += b.Pixel(x, y) == c;
  return n;
}

TEST(FeedbackAnimation, TextIsCentredAndLongTextsShrink) {
  auto fixed = [](int n) { return n > 2 ? 2 : 0; };
  kiv::TFeedbackAnimation shortText(800, 600, "Unglaublich!", fixed);
  EXPECT_EQ(shortText.PointSize(), 48);
  kiv::TFeedbackAnimation longText(800, 600, std::string(60, 'W'), fixed);
  EXPECT_LT(longText.PointSize(), 48);
  // The size goes down from 48 in steps of 2.
  EXPECT_EQ((48 - longText.PointSize()) % 2, 0);
  kiv::Bitmap scratch(1, 1);
  kiv::Canvas canvas(scratch);
  canvas.font = longText.TextFont();
  EXPECT_LE(canvas.TextWidth(std::string(60, 'W')), 760);
  // One step larger must already be wider than 760, so the chosen size is the largest that fits.
  canvas.font.height = kiv::PointSizeToHeight(longText.PointSize() + 2);
  EXPECT_GT(canvas.TextWidth(std::string(60, 'W')), 760);
  // Centred at the start; a random 2 keeps it there.
  const kiv::TextSize size = [&] {
    canvas.font = shortText.TextFont();
    return canvas.TextExtent("Unglaublich!");
  }();
  EXPECT_EQ(shortText.TextPosition().x, (800 - size.cx) / 2);
  EXPECT_EQ(shortText.TextPosition().y, (600 - size.cy) / 2);
  shortText.DrawFrame();
  EXPECT_EQ(shortText.TextPosition().x, (800 - size.cx) / 2);
}

TEST(FeedbackAnimation, FramesShowWhiteTextAndSpecks) {
  int calls = 0;
  // Random 0 everywhere: silver rectangles of 1 x 1 at (0, 0), text moving right and down.
  kiv::TFeedbackAnimation a(300, 200, "Oh nein!", [&](int) { ++calls; return 0; });
  const kiv::Point start = a.TextPosition();
  a.DrawFrame();
  EXPECT_GT(CountPixels(a.Frame(), kiv::kWhite), 20);
  EXPECT_EQ(a.Frame().Pixel(0, 0), kiv::RGBColor(192, 192, 192));
  // With every speck at (0, 0), the opposite corner keeps the black ground.
  EXPECT_EQ(a.Frame().Pixel(299, 199), kiv::kBlack);
  EXPECT_EQ(a.TextPosition().x, start.x + 2);
  EXPECT_EQ(a.TextPosition().y, start.y + 2);
}

struct FeedbackPage : kivtest::InteractionFixture {};

TEST_F(FeedbackPage, TextsComeFromThePageVariables) {
  EXPECT_EQ(kiv::FeedbackText(page, true), "Unglaublich!");
  EXPECT_EQ(kiv::FeedbackText(page, false), "Oh nein!");
  page.SetVariable("kPositiv", "Super!");
  EXPECT_EQ(kiv::FeedbackText(page, true), "Super!");
}

TEST_F(FeedbackPage, AnimationCoversThePageAndGivesItBack) {
  // Real time is needed: PlayFeedback returns only when its 80 ms are over, and the probe has to
  // fire meanwhile.
  kiv::EventLoop::Instance().UseManualClock(false);
  Show("p.html", "<BODY BGCOLOR=#FFFFFF>Text");
  const std::size_t children = page.Children().size();
  bool blockedDuring = false;
  int blackDuring = 0;
  kiv::Timer probe;
  // Well inside the 80 ms, so the probe sees the animation running.
  probe.SetInterval(30);
  probe.OnTimer = [&] {
    blockedDuring = kiv::InteractionOf(page).blocked;
    form.Repaint();
    blackDuring = CountPixels(form.Surface(), kiv::kBlack);
    // One look is enough; a later tick would overwrite what was seen.
    probe.SetEnabled(false);
  };
  kiv::PlayFeedback(page, true, 80);
  EXPECT_TRUE(blockedDuring);
  EXPECT_GT(blackDuring, 400 * 300);
  EXPECT_FALSE(kiv::InteractionOf(page).blocked);
  // The same number of children as before: the cover has been taken off the page.
  EXPECT_EQ(page.Children().size(), children);
  form.Repaint();
  EXPECT_LT(CountPixels(form.Surface(), kiv::kBlack), 400 * 300);
}

}  // namespace
