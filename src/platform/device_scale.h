// How logical pixels (what layouts and pages count in) cover device pixels (what a screen
// larger than the client area shows). Edges map by rounding down, so rectangles that share
// an edge still share it on the device and nothing is painted twice or left out.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace kiv {

class DeviceScale {
 public:
  DeviceScale() = default;
  // `logical` pixels of each axis become `device` pixels.
  DeviceScale(int logicalWidth, int logicalHeight, int deviceWidth, int deviceHeight);

  bool Identity() const { return xDev_ == xLog_ && yDev_ == yLog_; }
  int X(int v) const { return Edge(v, xDev_, xLog_); }
  int Y(int v) const { return Edge(v, yDev_, yLog_); }
  Point Map(Point p) const { return {X(p.x), Y(p.y)}; }
  Rect Map(Rect r) const { return {X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }
  // The device pixel holding the centre of a logical pixel (polygon vertices, line ends).
  Point Centre(Point p) const;
  // A length that has no place of its own (a font height, a pen width), rounded.
  int Length(int v) const { return Round(v, yDev_, yLog_); }
  int LengthX(int v) const { return Round(v, xDev_, xLog_); }
  // The logical pixel a device pixel lies in.
  Point ToLogical(Point devicePixel) const;
  // The logical rectangle whose device pixels cover the device rectangle.
  Rect ToLogical(Rect deviceRect) const;
  friend bool operator==(const DeviceScale&, const DeviceScale&) = default;

 private:
  static int Round(int v, int dev, int log);
  static int Edge(int v, int dev, int log) {
    const std::int64_t a = static_cast<std::int64_t>(v) * dev;
    std::int64_t q = a / log;
    if (a % log != 0 && a < 0) --q;
    return static_cast<int>(q);
  }
  int xLog_ = 1, yLog_ = 1, xDev_ = 1, yDev_ = 1;
};

}  // namespace kiv
