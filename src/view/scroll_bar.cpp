/*
 * Keeps a clamped scroll position and turns mouse input into changes of it. Presses on an arrow or
 * the track go through StepPressed, at once and again from the repeat timer, while thumb drags
 * compute a position directly. User input and SetPosition end in MoveTo, which repaints and raises
 * OnChange only on a real change; SetParams bypasses it and stays silent. Painting and hit testing
 * share the same rectangles, so what is drawn is what reacts.
 */
#include "view/scroll_bar.h"

#include <algorithm>

namespace kiv {

namespace {

constexpr TColor kTrackColor = RGBColor(0xE8, 0xE8, 0xE8);
constexpr TColor kFaceColor = RGBColor(0xD4, 0xD0, 0xC8);
constexpr TColor kLightColor = kWhite;
constexpr TColor kShadowColor = RGBColor(0x80, 0x80, 0x80);
constexpr TColor kDarkColor = RGBColor(0x40, 0x40, 0x40);
constexpr TColor kPressedTrack = RGBColor(0x60, 0x60, 0x60);
constexpr int kFirstRepeatMs = 350;
constexpr int kRepeatMs = 50;
constexpr int kMinThumb = 8;

// The light edges stop one pixel short, which leaves the top right and bottom left corners to the
// dark edges. A pressed face has the same colour on all four sides and so looks flat.
void RaisedFace(Canvas& c, Rect r, bool pressed) {
  c.brush = {false, kFaceColor};
  c.FillRect(r);
  if (r.Width() < 2 || r.Height() < 2) return;
  TColor light = pressed ? kShadowColor : kLightColor;
  TColor dark = pressed ? kShadowColor : kDarkColor;
  c.brush.color = light;
  c.FillRect({r.left, r.top, r.right - 1, r.top + 1});
  c.FillRect({r.left, r.top, r.left + 1, r.bottom - 1});
  c.brush.color = dark;
  c.FillRect({r.left, r.bottom - 1, r.right, r.bottom});
  c.FillRect({r.right - 1, r.top, r.right, r.bottom});
}

// A small filled triangle pointing up or down, centred in r.
void Arrow(Canvas& c, Rect r, bool up, TColor color) {
  int cx = (r.left + r.right) / 2;
  int cy = (r.top + r.bottom) / 2;
  c.brush = {false, color};
  // The rows are 1, 3, 5 and 7 pixels wide from the tip, within cy - 2 to cy + 1 for both
  // directions.
  for (int i = 0; i < 4; ++i) {
    int y = up ? cy - 2 + i : cy + 1 - i;
    c.FillRect({cx - i, y, cx + i + 1, y + 1});
  }
}

}  // namespace

TXScrollBar::TXScrollBar(Control* parent) : Control(parent), repeat_(std::make_unique<Timer>()) {
  name = "scrollbar";
  SetVisible(false);
  repeat_->SetEnabled(false);
  repeat_->OnTimer = [this] {
    // The first tick comes after the longer delay set by MouseDown; from then on the short
    // interval applies.
    repeat_->SetInterval(kRepeatMs);
    StepPressed();
  };
}

TXScrollBar::~TXScrollBar() = default;

void TXScrollBar::SetParams(int position, int min, int max) {
  // An inverted range collapses to the single value min, which also keeps the bounds of clamp in
  // order.
  if (max < min) max = min;
  int pos = std::clamp(position, min, max);
  if (pos == position_ && min == min_ && max == max_) return;
  position_ = pos;
  min_ = min;
  max_ = max;
  Invalidate();
}

void TXScrollBar::SetPosition(int position) { MoveTo(position); }

void TXScrollBar::SetSteps(int smallChange, int largeChange) {
  smallChange_ = smallChange;
  largeChange_ = largeChange;
}

void TXScrollBar::MoveTo(int position) {
  int pos = std::clamp(position, min_, max_);
  if (pos == position_) return;
  position_ = pos;
  Invalidate();
  if (OnChange) OnChange();
}

void TXScrollBar::ScrollBy(int delta) {
  // The sum is formed in 64 bits, so a large delta cannot overflow before the clamp.
  long long target = static_cast<long long>(position_) + delta;
  target = std::clamp<long long>(target, min_, max_);
  MoveTo(static_cast<int>(target));
}

int TXScrollBar::TrackBottom() const { return std::max(TrackTop(), Height() - kWidth); }

int TXScrollBar::ThumbLength() const {
  int track = TrackBottom() - TrackTop();
  if (track <= 0) return 0;
  long long range = static_cast<long long>(max_) - min_;
  int len;
  if (pageSize <= 0) {
    len = kWidth;
  } else {
    // The thumb takes the share of the track that the page has in the whole: track 200, pageSize
    // 100 and range 300 give 200 * 100 / 400 = 50.
    len = static_cast<int>(static_cast<long long>(track) * pageSize / (range + pageSize));
  }
  // On a track shorter than kMinThumb the lower bound drops to the track length, since clamp needs
  // its bounds in order.
  return std::clamp(len, std::min(kMinThumb, track), track);
}

// On a bar too short for two full arrows each gets half: with height 20 they cover 0 to 10 and 10
// to 20.
Rect TXScrollBar::UpArrowRect() const { return {0, 0, Width(), std::min(kWidth, Height() / 2)}; }

Rect TXScrollBar::DownArrowRect() const {
  return {0, std::max(Height() - kWidth, Height() / 2), Width(), Height()};
}

Rect TXScrollBar::ThumbRect() const {
  int track = TrackBottom() - TrackTop();
  int len = ThumbLength();
  if (len <= 0) return {};
  long long range = static_cast<long long>(max_) - min_;
  int top = TrackTop();
  // Only the free part of the track counts, so max puts the thumb flush with the end. Track 200,
  // thumb 50, range 300 and a position 150 above min give an offset of 75.
  if (range > 0) top += static_cast<int>((track - len) * (static_cast<long long>(position_) - min_) / range);
  return {0, top, Width(), top + len};
}

void TXScrollBar::Paint(Canvas& canvas) {
  Rect all = ClientRect();
  canvas.brush = {false, kTrackColor};
  canvas.FillRect(all);
  Rect thumb = ThumbRect();
  if (pressed_ == Part::TrackUp || pressed_ == Part::TrackDown) {
    Rect band = pressed_ == Part::TrackUp ? Rect{0, TrackTop(), Width(), thumb.top}
                                          : Rect{0, thumb.bottom, Width(), TrackBottom()};
    canvas.brush.color = kPressedTrack;
    canvas.FillRect(band);
  }
  bool active = Enabled() && max_ > min_;
  TColor arrow = active ? kBlack : kShadowColor;
  Rect up = UpArrowRect();
  Rect down = DownArrowRect();
  RaisedFace(canvas, up, pressed_ == Part::UpArrow);
  Arrow(canvas, up, true, arrow);
  RaisedFace(canvas, down, pressed_ == Part::DownArrow);
  Arrow(canvas, down, false, arrow);
  if (active && !thumb.IsEmpty()) RaisedFace(canvas, thumb, false);
}

TXScrollBar::Part TXScrollBar::PartAt(int y) const {
  // Only y decides the part, so x is passed as 0. The arrows are tested first; what remains is
  // split by the thumb.
  if (UpArrowRect().Contains(0, y)) return Part::UpArrow;
  if (DownArrowRect().Contains(0, y)) return Part::DownArrow;
  Rect thumb = ThumbRect();
  if (y < thumb.top) return Part::TrackUp;
  if (y >= thumb.bottom) return Part::TrackDown;
  return Part::Thumb;
}

void TXScrollBar::StepPressed() {
  switch (pressed_) {
    case Part::UpArrow: ScrollBy(-smallChange_); break;
    case Part::DownArrow: ScrollBy(smallChange_); break;
    case Part::TrackUp:
      // Stop once the thumb has reached the pointer.
      if (ThumbRect().top > pointerY_) ScrollBy(-largeChange_);
      break;
    case Part::TrackDown:
      if (ThumbRect().bottom <= pointerY_) ScrollBy(largeChange_);
      break;
    default: break;
  }
}

void TXScrollBar::MouseDown(MouseButton button, int shift, int x, int y) {
  if (button != MouseButton::Left || !Enabled() || max_ <= min_) return;
  pointerY_ = y;
  pressed_ = PartAt(y);
  if (pressed_ == Part::Thumb) {
    // Remembering where the thumb was gripped keeps it from jumping to the pointer on the first
    // move.
    grabOffset_ = y - ThumbRect().top;
    Invalidate();
    return;
  }
  // The press acts once immediately, and the timer then repeats it until MouseUp.
  StepPressed();
  Invalidate();
  repeat_->SetInterval(kFirstRepeatMs);
  repeat_->SetEnabled(true);
}

void TXScrollBar::MouseMove(int shift, int x, int y) {
  // Recorded for track presses too, because StepPressed compares the thumb with it on each repeat.
  pointerY_ = y;
  if (pressed_ != Part::Thumb) return;
  int track = TrackBottom() - TrackTop() - ThumbLength();
  if (track <= 0) return;
  long long range = static_cast<long long>(max_) - min_;
  long long offset = std::clamp(y - grabOffset_ - TrackTop(), 0, track);
  // The inverse of ThumbRect, rounded to the nearest position by adding half the free track: free
  // track 150, range 300 and offset 75 give min + 150.
  MoveTo(static_cast<int>(min_ + (offset * range + track / 2) / track));
}

void TXScrollBar::MouseUp(MouseButton button, int shift, int x, int y) {
  if (button != MouseButton::Left) return;
  repeat_->SetEnabled(false);
  if (pressed_ != Part::None) {
    pressed_ = Part::None;
    Invalidate();
  }
}

void TXScrollBar::MouseWheel(int delta, int shift, int x, int y) {
  if (!Enabled()) return;
  int step = wheelStep > 0 ? wheelStep : 3 * smallChange_;
  // A notch is 120 units, and a positive delta scrolls towards min: delta 60 with step 40 moves by
  // -20.
  ScrollBy(static_cast<int>(-static_cast<long long>(delta) * step / 120));
}

}  // namespace kiv
