// Where a form's client area lies in the pixels of its window: scaled to fill the window
// with its aspect kept, centred, bars around it. One mapping serves both directions, so a
// pointer over a presented pixel reaches exactly the client pixel shown there.
#pragma once

#include <array>

#include "platform/bitmap.h"
#include "platform/device_scale.h"
#include "platform/types.h"

namespace kiv {

class Viewport {
 public:
  Viewport() = default;
  Viewport(int clientWidth, int clientHeight, int windowWidth, int windowHeight);

  int ClientWidth() const { return client_.right; }
  int ClientHeight() const { return client_.bottom; }
  int WindowWidth() const { return windowWidth_; }
  int WindowHeight() const { return windowHeight_; }
  // The client area in window pixels; the rest of the window is bars.
  Rect Dest() const { return dest_; }
  // True when the window shows the client area pixel for pixel.
  bool Identity() const;
  // Client pixels to the pixels of Dest().
  DeviceScale Scale() const {
    return DeviceScale(client_.right, client_.bottom, dest_.Width(), dest_.Height());
  }

  // The pixel of the other side whose area holds the centre of the given pixel. Points
  // outside the client area map outside it (the bars hit nothing).
  Point WindowToClient(Point windowPixel) const;
  Point ClientToWindow(Point clientPixel) const;
  // The window pixels a client rectangle touches (what must be presented again).
  Rect ClientRectToWindow(Rect clientRect) const;

 private:
  Rect client_{};
  Rect dest_{};
  int windowWidth_ = 0;
  int windowHeight_ = 0;
};

// The parts of `region` (window pixels) that lie in the bars: above, below, left and right
// of the client area; some or all of them empty.
std::array<Rect, 4> BarRects(const Viewport& viewport, Rect region);

// Fills `region` of `frame` (window pixels) with what the viewport shows there: the
// client area painted at the device scale, `device`, pixel for pixel, and `bars` around it.
void PresentFrame(const Viewport& viewport, const Bitmap& device, Bitmap& frame, Rect region,
                  TColor bars);

}  // namespace kiv
