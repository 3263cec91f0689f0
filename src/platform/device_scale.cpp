#include "platform/device_scale.h"

#include <algorithm>

namespace kiv {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if (a % b != 0 && (a < 0) != (b < 0)) --q;
  return q;
}

}  // namespace

DeviceScale::DeviceScale(int logicalWidth, int logicalHeight, int deviceWidth, int deviceHeight) {
  // An empty side has nothing to scale: it stays 1:1.
  if (logicalWidth > 0 && deviceWidth > 0) {
    xLog_ = logicalWidth;
    xDev_ = deviceWidth;
  }
  if (logicalHeight > 0 && deviceHeight > 0) {
    yLog_ = logicalHeight;
    yDev_ = deviceHeight;
  }
}

Point DeviceScale::Centre(Point p) const {
  // The middle of the pixel's own device span, so that a vertex never lands on a pixel
  // of its neighbour.
  const int x = X(p.x), y = Y(p.y);
  return {x + std::max(0, X(p.x + 1) - x) / 2, y + std::max(0, Y(p.y + 1) - y) / 2};
}

int DeviceScale::Round(int v, int dev, int log) {
  const std::int64_t twice = 2 * static_cast<std::int64_t>(v) * dev;
  const std::int64_t rounded = twice >= 0 ? (twice + log) / (2 * log) : -((-twice + log) / (2 * log));
  return static_cast<int>(std::clamp<std::int64_t>(rounded, -(1 << 29), 1 << 29));
}

Point DeviceScale::ToLogical(Point p) const {
  // The largest logical v whose edge X(v) is at or left of the pixel.
  return {static_cast<int>(FloorDiv((static_cast<std::int64_t>(p.x) + 1) * xLog_ - 1, xDev_)),
          static_cast<int>(FloorDiv((static_cast<std::int64_t>(p.y) + 1) * yLog_ - 1, yDev_))};
}

Rect DeviceScale::ToLogical(Rect r) const {
  if (r.IsEmpty()) return {};
  const Point a = ToLogical(Point{r.left, r.top});
  const Point b = ToLogical(Point{r.right - 1, r.bottom - 1});
  return {a.x, a.y, b.x + 1, b.y + 1};
}

}  // namespace kiv
