/*
 * Shows a verdict as a framed, coloured box and hides it again when its time is up. Show stores
 * what Paint needs and starts the timer; End, reached from the timer or from a caller, stops the
 * timer and hides the control. Colours, strike-out and duration all follow from the kind, which
 * stays readable after the flash has ended.
 */
#include "tasks/answer_flash.h"

#include <algorithm>

#include "platform/bitmap.h"

namespace kiv {

namespace {

int FlashMs(TFlashKind kind) {
  switch (kind) {
    case TFlashKind::Wrong: return TAnswerFlash::kWrongMs;
    case TFlashKind::Right: return TAnswerFlash::kRightMs;
    case TFlashKind::Solution: return TAnswerFlash::kSolutionMs;
  }
  return TAnswerFlash::kWrongMs;
}

}  // namespace

int CentredLineTop(int boxTop, int boxHeight, int lineHeight) {
  // A line of 17 in a box of 30 starts 6 below the top. A line taller than the box starts above
  // it, so it loses a little at both ends.
  return boxTop + (boxHeight - lineHeight) / 2;
}

TAnswerFlash::TAnswerFlash(Control* parent) : Control(parent), timer_(std::make_unique<Timer>()) {
  name = "answer flash";
  SetVisible(false);
  timer_->SetEnabled(false);
  timer_->OnTimer = [this] { End(); };
}

void TAnswerFlash::Show(TFlashKind kind, Rect bounds, const Font& font, const std::string& text) {
  kind_ = kind;
  text_ = text;
  font_ = font;
  SetBounds(bounds);
  SetVisible(true);
  Invalidate();
  // Switched off and on around the new interval, so that a Show during a running flash gets its
  // own full time.
  timer_->SetEnabled(false);
  timer_->SetInterval(FlashMs(kind));
  timer_->SetEnabled(true);
}

void TAnswerFlash::End() {
  timer_->SetEnabled(false);
  SetVisible(false);
}

TColor TAnswerFlash::BackColor() const {
  switch (kind_) {
    case TFlashKind::Wrong: return kWrongBack;
    case TFlashKind::Right: return kRightBack;
    case TFlashKind::Solution: return kSolutionBack;
  }
  return kWrongBack;
}

TColor TAnswerFlash::TextColor() const {
  switch (kind_) {
    case TFlashKind::Wrong: return kWrongText;
    case TFlashKind::Right: return kRightText;
    case TFlashKind::Solution: return kSolutionText;
  }
  return kWrongText;
}

void TAnswerFlash::Paint(Canvas& canvas) {
  const Rect client = ClientRect();
  canvas.brush.clear = false;
  canvas.brush.color = BackColor();
  canvas.pen.clear = false;
  canvas.pen.width = 1;
  canvas.pen.color = TextColor();
  canvas.Rectangle(client);
  // The text is drawn into a picture of the inside, so a long word stays within the frame.
  if (client.Width() <= 2 || client.Height() <= 2) return;
  // One pixel smaller on each side and drawn at (1, 1), which leaves the frame uncovered.
  Bitmap band(client.Width() - 2, client.Height() - 2, BackColor());
  Canvas text(band);
  text.font = font_;
  text.font.color = TextColor();
  if (StruckThrough()) text.font.style |= fsStrikeOut;
  const int width = text.TextWidth(text_);
  const int height = text.Metrics().height;
  // A word wider than the field keeps its start in sight.
  const int x = std::max(1, (band.Width() - width) / 2);
  // In a band 100 wide, a word of 60 starts at 20; one of 130 would start at -15 and is moved to
  // 1.
  text.TextOut(x, CentredLineTop(0, band.Height(), height), text_);
  canvas.Draw(1, 1, band);
}

}  // namespace kiv
