/*
 * Keeps a label text and a percentage and has them painted while the caller is busy. SetText and
 * Progress store the new state and end in ShowNow, which paints before they return. Paint draws
 * the whole window anew from that state; the wrapping was done in SetText.
 */
#include "app/progress_window.h"

#include <algorithm>

#include "platform/bitmap.h"
#include "platform/event_loop.h"
#include "platform/text_wrap.h"

namespace kiv {

namespace {

// Label and bar in client coordinates, below the caption bar.
constexpr Rect kLabel{10, 24, 310, 65};
constexpr Rect kBar{10, 72, 310, 93};
constexpr TColor kFace = RGBColor(240, 240, 240);
constexpr TColor kCaption = RGBColor(0, 84, 166);
constexpr TColor kBarColour = RGBColor(6, 176, 37);

Font LabelFont() {
  Font f;
  f.name = "Arial";
  f.height = -12;
  return f;
}

}  // namespace

TIMonitor::TIMonitor(Control& owner) : Control(&owner), owner_(owner) {
  name = "IMonitor";
  // The extra 2 is the frame, one pixel a side: 322 by 142, placed at 239, 229 in an owner of 800
  // by 600.
  int width = kClientWidth + 2, height = kClientHeight + kCaptionHeight + 2;
  SetBounds((owner.Width() - width) / 2, (owner.Height() - height) / 2, width, height);
  ShowNow();
}

TIMonitor::~TIMonitor() {
  // Leaves the parent first, so that the owner's repaint of this area no longer includes the
  // window.
  SetParent(nullptr);
  owner_.Invalidate(Bounds());
}

void TIMonitor::SetText(const std::string& text) {
  text_ = text;
  // Serves only to measure text. The font must match the one Paint uses for the label, or lines
  // could outgrow it.
  Bitmap scratch(1, 1);
  Canvas canvas(scratch);
  canvas.font = LabelFont();
  lines_ = WrapText(canvas, text, kLabel.Width(), true);
  ShowNow();
}

void TIMonitor::Progress(int percent) {
  position_ = std::clamp(percent, 0, 100);
  ShowNow();
}

void TIMonitor::ShowNow() {
  Invalidate();
  Update();
  EventLoop::Instance().ProcessMessages();
}

void TIMonitor::Paint(Canvas& canvas) {
  canvas.pen.clear = false;
  canvas.pen.width = 1;
  canvas.pen.color = RGBColor(100, 100, 100);
  canvas.brush.clear = false;
  canvas.brush.color = kFace;
  canvas.Rectangle(ClientRect());
  canvas.brush.color = kCaption;
  canvas.FillRect({1, 1, Width() - 1, 1 + kCaptionHeight});
  canvas.font = LabelFont();
  canvas.font.style = fsBold;
  canvas.font.color = kWhite;
  canvas.TextOut(6, 1 + (kCaptionHeight - canvas.Metrics().height) / 2, "kiv626");

  // The client area starts below the caption and the frame.
  const int top = 1 + kCaptionHeight, left = 1;
  canvas.font = LabelFont();
  int lineHeight = std::max(canvas.Metrics().height, 1);
  // Lines that do not fit whole are dropped: the label is 41 high, so a line height of 15 leaves
  // two.
  int visible = std::min<int>(static_cast<int>(lines_.size()), kLabel.Height() / lineHeight);
  int y = top + kLabel.top;
  for (int i = 0; i < visible; ++i, y += lineHeight) {
    const std::string& line = lines_[static_cast<std::size_t>(i)];
    canvas.TextOut(left + kLabel.left + (kLabel.Width() - canvas.TextWidth(line)) / 2, y, line);
  }

  Rect bar{left + kBar.left, top + kBar.top, left + kBar.right, top + kBar.bottom};
  canvas.brush.color = kWhite;
  canvas.pen.color = RGBColor(188, 188, 188);
  canvas.Rectangle(bar);
  // Multiplies before dividing: 298 * 50 / 100 is 149, while 50 / 100 alone would be 0.
  int filled = (bar.Width() - 2) * position_ / 100;
  if (filled > 0) {
    canvas.brush.color = kBarColour;
    canvas.FillRect({bar.left + 1, bar.top + 1, bar.left + 1 + filled, bar.bottom - 1});
  }
}

}  // namespace kiv
