/*
 * Fits the client area into the window at one scale, centres it, and converts points and
 * rectangles between the two. The constructor fixes the destination rectangle that the later
 * mappings read. Points map by pixel centres, rectangles by rounding outward, so a redrawn area
 * covers each pixel it touches. PresentFrame paints the bars and copies the already scaled device
 * bitmap between them.
 */
#include "platform/viewport.h"

#include <algorithm>
#include <cstdint>

namespace kiv {

namespace {

// Floor division for the mapping: negative positions (the bars left and above) must
// round down too.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Integer division truncates toward zero: -1 / 4 gives 0, and the step down makes it -1.
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The pixel of the span [toOrigin, toOrigin + toSize) that holds the centre of pixel v of
// the span [fromOrigin, fromOrigin + fromSize).
int MapAxis(int v, int fromOrigin, int fromSize, int toOrigin, int toSize) {
  if (fromSize <= 0) return toOrigin;
  // Doubling keeps the half-pixel centre in integers. From 200 pixels to 100, pixel 5 gives 11 *
  // 100 / 400 = 2, and pixel -1 gives -1, still outside.
  const std::int64_t twice = 2 * static_cast<std::int64_t>(v - fromOrigin) + 1;
  return toOrigin + static_cast<int>(FloorDiv(twice * toSize, 2 * static_cast<std::int64_t>(fromSize)));
}

}  // namespace

Viewport::Viewport(int clientWidth, int clientHeight, int windowWidth, int windowHeight)
    : client_{0, 0, std::max(clientWidth, 0), std::max(clientHeight, 0)},
      windowWidth_(std::max(windowWidth, 0)),
      windowHeight_(std::max(windowHeight, 0)) {
  const int cw = client_.right, ch = client_.bottom;
  if (cw == 0 || ch == 0) return;
  // The larger scale that fits both ways, in whole pixels.
  int w = windowWidth_, h = static_cast<int>(static_cast<std::int64_t>(windowWidth_) * ch / cw);
  // A 640x480 client in a 1000x600 window would need height 750, so height becomes 600, width 800
  // and the left bar 100.
  if (h > windowHeight_) {
    h = windowHeight_;
    w = static_cast<int>(static_cast<std::int64_t>(windowHeight_) * cw / ch);
  }
  dest_ = MakeRect((windowWidth_ - w) / 2, (windowHeight_ - h) / 2, w, h);
}

bool Viewport::Identity() const {
  return dest_ == client_ && windowWidth_ == client_.right && windowHeight_ == client_.bottom;
}

Point Viewport::WindowToClient(Point p) const {
  return {MapAxis(p.x, dest_.left, dest_.Width(), 0, client_.right),
          MapAxis(p.y, dest_.top, dest_.Height(), 0, client_.bottom)};
}

Point Viewport::ClientToWindow(Point p) const {
  return {MapAxis(p.x, 0, client_.right, dest_.left, dest_.Width()),
          MapAxis(p.y, 0, client_.bottom, dest_.top, dest_.Height())};
}

Rect Viewport::ClientRectToWindow(Rect r) const {
  r = r.Intersect(client_);
  if (r.IsEmpty() || client_.IsEmpty()) return {};
  auto lo = [](int v, int size, int origin, int span) {
    return origin + static_cast<int>(FloorDiv(static_cast<std::int64_t>(v) * span, size));
  };
  // Negating twice turns floor into ceiling. With 640 client pixels shown on 800, the span 1..2
  // becomes 1..3 before the origin is added.
  auto hi = [](int v, int size, int origin, int span) {
    return origin + static_cast<int>(-FloorDiv(-static_cast<std::int64_t>(v) * span, size));
  };
  return {lo(r.left, client_.right, dest_.left, dest_.Width()),
          lo(r.top, client_.bottom, dest_.top, dest_.Height()),
          hi(r.right, client_.right, dest_.left, dest_.Width()),
          hi(r.bottom, client_.bottom, dest_.top, dest_.Height())};
}

// A strip the region does not reach comes out with zero or negative size, hence empty.
std::array<Rect, 4> BarRects(const Viewport& viewport, Rect region) {
  const Rect full = viewport.Dest();
  return {Rect{region.left, region.top, region.right, std::min(region.bottom, full.top)},
          Rect{region.left, std::max(region.top, full.bottom), region.right, region.bottom},
          Rect{region.left, region.top, std::min(region.right, full.left), region.bottom},
          Rect{std::max(region.left, full.right), region.top, region.right, region.bottom}};
}

void PresentFrame(const Viewport& viewport, const Bitmap& device, Bitmap& frame, Rect region,
                  TColor bars) {
  region = region.Intersect(frame.Bounds());
  if (region.IsEmpty()) return;
  const Rect full = viewport.Dest();
  for (const Rect& bar : BarRects(viewport, region)) frame.FillRect(bar, bars);
  const Rect inside = full.Intersect(region);
  if (inside.IsEmpty()) return;
  // The device bitmap starts at the corner of Dest(), so with a left bar of 100, window x 150
  // reads device x 50.
  frame.CopyFrom(device, inside.Offset(-full.left, -full.top), inside.left, inside.top);
}

}  // namespace kiv
