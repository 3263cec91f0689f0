// The page buffer at the screen's scale. The render stretches the logical buffer's
// background, boxes and pictures onto it and draws the text on it at the scaled font size,
// so page text is as sharp as the screen allows. Everything else keeps working on the
// logical buffer; what it changes there after the render reaches these pixels stretched.
#pragma once

#include "platform/bitmap.h"
#include "platform/device_scale.h"

namespace kiv {

class TDeviceBuffer {
 public:
  // A render starts: the logical buffer as it is (no text yet) is stretched to `scale`.
  void Begin(const Bitmap& logical, const DeviceScale& scale);
  // The render's text goes to both of these with the same calls as to the logical buffer:
  // the device pixels, and the logical state they stand for.
  Bitmap& Pixels() { return pixels_; }
  Bitmap& Shown() { return shown_; }
  const DeviceScale& Scale() const { return scale_; }
  // Whether the pixels stand for `logical` at `scale`.
  bool Serves(const Bitmap& logical, const DeviceScale& scale) const;
  // Brings the device pixels of `rect` (logical buffer coordinates) up to date with what
  // changed in the logical buffer since: changed rows are stretched again.
  void Sync(const Bitmap& logical, Rect rect);
  void Clear();

 private:
  void Restretch(const Bitmap& logical, Rect rect);
  DeviceScale scale_;
  Bitmap pixels_;
  Bitmap shown_;
  bool valid_ = false;
};

}  // namespace kiv
