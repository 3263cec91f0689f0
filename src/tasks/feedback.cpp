/*
 * Plays a timed animation over the page and returns only when it has ended. PlayFeedback blocks
 * the page's interaction, starts the sound and then repeats three steps: draw a frame into the
 * animation's bitmap, wait while handling messages, and repaint the overlay that shows this
 * bitmap. Afterwards the page is repainted and unblocked.
 */
#include "tasks/feedback.h"

#include <memory>

#include "view/xpage.h"
#include "platform/event_loop.h"
#include "sound/xplayer.h"
#include "view/interaction.h"

namespace kiv {

namespace {

constexpr TColor kSilver = RGBColor(192, 192, 192);
constexpr TColor kGrey = RGBColor(128, 128, 128);

// Shows the animation's frames over the whole page while it runs.
class TFeedbackOverlay : public Control {
 public:
  TFeedbackOverlay(Control* page, const Bitmap& frame) : Control(page), frame_(frame) {
    name = "feedback";
    SetBounds(page->ClientRect());
  }
  void Paint(Canvas& canvas) override { canvas.Draw(0, 0, frame_); }

 private:
  // Not owned: the animation holding this bitmap must outlive the overlay.
  const Bitmap& frame_;
};

}  // namespace

std::string FeedbackText(const TXPage& page, bool positive) {
  const char* name = positive ? "kPositiv" : "kNegativ";
  // A variable that exists wins over the built-in text, even when it is empty.
  if (page.Variables().Find(name) >= 0) return page.GetVariable(name);
  return positive ? "Unglaublich!" : "Oh nein!";
}

TFeedbackAnimation::TFeedbackAnimation(int width, int height, std::string text,
                                       TRandomSource random)
    : frame_(std::max(width, 1), std::max(height, 1), kBlack),
      canvas_(frame_),
      text_(std::move(text)),
      random_(std::move(random)) {
  font_.name = "Times New Roman";
  font_.style = fsItalic;
  font_.color = kWhite;
  canvas_.font = font_;
  canvas_.font.height = PointSizeToHeight(points_);
  // Goes down from 48 points in steps of 2 and stops at 2 even if the text is still too wide. A
  // page 800 wide allows 760 pixels.
  while (points_ > 2 && canvas_.TextWidth(text_) > width - 40) {
    points_ -= 2;
    canvas_.font.height = PointSizeToHeight(points_);
  }
  font_ = canvas_.font;
  const TextSize size = canvas_.TextExtent(text_);
  position_ = {(width - size.cx) / 2, (height - size.cy) / 2};
}

void TFeedbackAnimation::DrawFrame() {
  const int w = frame_.Width(), h = frame_.Height();
  frame_.Fill(kBlack);
  const int specks = 4 + random_(4);
  canvas_.pen.clear = true;
  canvas_.brush.clear = false;
  for (int i = 0; i < specks; ++i) {
    const int x = random_(w - 10), y = random_(h - 10);
    canvas_.brush.color = random_(2) == 0 ? kSilver : kGrey;
    if (random_(2) == 0) {
      canvas_.FillRect(MakeRect(x, y, 1 + random_(6), 1 + random_(8)));
    } else {
      const int ew = 1 + random_(10);
      canvas_.Ellipse(MakeRect(x, y, ew, 1 + random_(10)));
    }
  }
  canvas_.font = font_;
  canvas_.TextOut(position_.x, position_.y, text_);
  // Each step is -2 to 2 and adds to the last, so the text wanders from the centre, where the
  // first frame shows it.
  position_.x += 2 - random_(5);
  position_.y += 2 - random_(5);
}

void PlayFeedback(TXPage& page, bool positive, int durationMs) {
  EventLoop& loop = EventLoop::Instance();
  TInteraction& interaction = InteractionOf(page);
  interaction.blocked = true;
  PlayEffect(PagePlayer(page), page.ProgramFolder(), positive ? kRightSound : kWrongSound);
  TFeedbackAnimation animation(page.Width(), page.Height(), FeedbackText(page, positive),
                               [&page](int n) { return page.Random(n); });
  {
    // The inner scope removes the overlay before the page is repainted below.
    TFeedbackOverlay overlay(&page, animation.Frame());
    const std::uint32_t start = loop.Now();
    std::uint32_t last = start;
    // Unsigned subtraction keeps the elapsed time right when the clock wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms.
    while (loop.Now() - start < static_cast<std::uint32_t>(durationMs) && !loop.Terminated()) {
      animation.DrawFrame();
      while (loop.Now() - last < static_cast<std::uint32_t>(TFeedbackAnimation::kFrameMs) &&
             !loop.Terminated()) {
        // Messages are handled during the wait, so the program keeps responding and can end the
        // loop early.
        loop.ProcessMessages();
        loop.Sleep(1);
      }
      last = loop.Now();
      overlay.Invalidate();
      overlay.Update();
      loop.ProcessMessages();
    }
  }
  // The page's own picture comes back where the overlay was.
  page.Invalidate();
  page.Update();
  // Reached after an early end too, so the block does not outlast the animation.
  interaction.blocked = false;
}

}  // namespace kiv
