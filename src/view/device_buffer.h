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

  // The render is about to draw text on the logical buffer's rows [top, bottom): what
  // changed there so far reaches the device pixels first, and from now on those rows keep
  // the logical pixels they stand for, so that only pixels that really change are
  // stretched again over the sharper text.
  void PrepareText(const Bitmap& logical, int top, int bottom);
  // The kept logical pixels of rows [top, bottom) (after PrepareText), for the render to
  // draw the same text on: `draw` gets each block of rows and the buffer row of its top.
  void ForEachTextRows(int top, int bottom, const std::function<void(Bitmap& rows, int firstRow)>& draw);

  // Brings the device pixels of `rect` (logical buffer coordinates) up to date with what
  // changed in the logical buffer since. Rows with text are compared pixel by pixel and
  // only their changed pixels are stretched again; elsewhere each row is followed by a
  // hash per kCellWidth columns, and a cell that changed is stretched whole.
  void Sync(const Bitmap& logical, Rect rect);
  void Clear();

  static constexpr int kCellWidth = 32;
  static constexpr int kTextRows = 16;

 private:
  // The changed part of buffer row y within [left, right), noted as shown: a rectangle one
  // row high, empty when nothing changed.
  Rect CellChange(const Bitmap& logical, int y, int left, int right);
  Rect PixelChange(const Bitmap& logical, Bitmap& kept, int y, int left, int right);
  void Restretch(const Bitmap& logical, Rect rect);
  std::uint64_t CellHash(const Bitmap& logical, int y, int cell) const;

  DeviceScale scale_;
  Bitmap pixels_;
  int width_ = 0;
  int height_ = 0;
  int cells_ = 0;  // cells a row
  // The logical pixels shown: a hash per row and cell, and for every block of kTextRows
  // rows with text, the pixels themselves (none elsewhere).
  std::vector<std::uint64_t> hashes_;
  std::vector<std::unique_ptr<Bitmap>> textRows_;
  bool valid_ = false;
};

}  // namespace kiv
