// The page buffer at the screen's scale. The render stretches the logical buffer's
// background, boxes and pictures onto it and draws the text on it at the scaled font size,
// so page text is as sharp as the screen allows. Everything else keeps working on the
// logical buffer; what it changes there after the render reaches these pixels stretched.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/bitmap.h"
#include "platform/device_scale.h"

namespace kiv {

class TDeviceBuffer {
 public:
  // A render starts: the logical buffer as it is (no text yet) is stretched to `scale`.
  void Begin(const Bitmap& logical, const DeviceScale& scale);
  // The render's text goes to these pixels with the same calls as to the logical buffer.
  Bitmap& Pixels() { return pixels_; }
  const DeviceScale& Scale() const { return scale_; }
  // Whether the pixels stand for `logical` at `scale`.
  bool Serves(const Bitmap& logical, const DeviceScale& scale) const;

  // The render draws on the logical buffer only on rows it prepares first: its text (the
  // same text goes to the device pixels) and the runs the parts paint. Prepared rows keep
  // the logical pixels they stand for, so that only pixels that really change are stretched
  // again over the sharper text; the others are taken as they were stretched.
  void PrepareRows(const Bitmap& logical, int top, int bottom);
  // The kept logical pixels of prepared rows within [top, bottom), for the render to draw
  // its text on as well: `draw` gets each block of rows and the buffer row of its top.
  void ForEachKeptRows(int top, int bottom, const std::function<void(Bitmap& rows, int firstRow)>& draw);
  // The render ends: what it changed reaches the device pixels, and every row is followed
  // from now on.
  void EndRender(const Bitmap& logical);

  // Brings the device pixels of `rect` (logical buffer coordinates) up to date with what
  // changed in the logical buffer since. Kept rows are compared pixel by pixel and only
  // their changed pixels are stretched again; any other row is followed by a hash and
  // stretched whole when it changed (without text on it, that gives the same pixels).
  void Sync(const Bitmap& logical, Rect rect);
  void Clear();

  static constexpr int kKeptRows = 16;

 private:
  // What changed in buffer row y, noted as shown: a rectangle one row high, empty when
  // nothing did. A followed row changed whole; a kept row from its first to its last
  // changed pixel within [left, right).
  Rect RowChange(const Bitmap& logical, int y);
  Rect PixelChange(const Bitmap& logical, Bitmap& kept, int y, int left, int right);
  void Restretch(const Bitmap& logical, Rect rect);
  std::uint64_t RowHash(const Bitmap& logical, int y) const;

  DeviceScale scale_;
  Bitmap pixels_;
  int width_ = 0;
  int height_ = 0;
  // The logical pixels shown: for every block of kKeptRows rows the render prepared, the
  // pixels themselves; for the other rows a hash each, once the render ended.
  std::vector<std::unique_ptr<Bitmap>> kept_;
  std::vector<std::uint64_t> hashes_;
  bool followed_ = false;
  bool valid_ = false;
};

}  // namespace kiv
