#include "view/device_buffer.h"

#include <algorithm>
#include <cstring>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "platform/stretch.h"

namespace kiv {

void TDeviceBuffer::Begin(const Bitmap& logical, const DeviceScale& scale) {
  scale_ = scale;
  const Rect device = scale.Map(logical.Bounds());
  if (pixels_.Width() != device.Width() || pixels_.Height() != device.Height())
    pixels_.Allocate(device.Width(), device.Height());  // the stretch below writes every pixel
  width_ = logical.Width();
  height_ = logical.Height();
  cells_ = (width_ + kCellWidth - 1) / kCellWidth;
  hashes_.resize(static_cast<std::size_t>(height_) * cells_);
  for (int y = 0; y < height_; ++y)
    for (int cell = 0; cell < cells_; ++cell) hashes_[static_cast<std::size_t>(y) * cells_ + cell] = CellHash(logical, y, cell);
  textRows_.clear();
  textRows_.resize(static_cast<std::size_t>((height_ + kTextRows - 1) / kTextRows));
  StretchFiltered(logical, logical.Bounds(), pixels_, device, device);
  valid_ = true;
}

bool TDeviceBuffer::Serves(const Bitmap& logical, const DeviceScale& scale) const {
  return valid_ && scale == scale_ && width_ == logical.Width() && height_ == logical.Height();
}

std::uint64_t TDeviceBuffer::CellHash(const Bitmap& logical, int y, int cell) const {
  const int left = cell * kCellWidth;
  const int right = std::min(width_, left + kCellWidth);
  return XXH3_64bits(logical.Row(y) + left * 3, static_cast<std::size_t>(right - left) * 3);
}

void TDeviceBuffer::PrepareText(const Bitmap& logical, int top, int bottom) {
  if (!valid_) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  for (int block = top / kTextRows; block * kTextRows < bottom; ++block) {
    std::unique_ptr<Bitmap>& kept = textRows_[static_cast<std::size_t>(block)];
    if (kept) continue;
    const int first = block * kTextRows;
    const int last = std::min(height_, first + kTextRows);
    Sync(logical, {0, first, width_, last});
    kept = std::make_unique<Bitmap>();
    kept->Allocate(width_, last - first);
    kept->CopyFrom(logical, {0, first, width_, last}, 0, 0);
  }
}

void TDeviceBuffer::ForEachTextRows(int top, int bottom,
                                    const std::function<void(Bitmap& rows, int firstRow)>& draw) {
  if (!valid_) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  for (int block = top / kTextRows; block * kTextRows < bottom; ++block)
    if (Bitmap* kept = textRows_[static_cast<std::size_t>(block)].get()) draw(*kept, block * kTextRows);
}

void TDeviceBuffer::Restretch(const Bitmap& logical, Rect rect) {
  // Only the device pixels of the changed rectangle are written; the filter still reads
  // the logical pixels around it.
  const Rect device = scale_.Map(logical.Bounds());
  StretchFiltered(logical, logical.Bounds(), pixels_, device, scale_.Map(rect));
}

Rect TDeviceBuffer::CellChange(const Bitmap& logical, int y, int left, int right) {
  Rect changed{};
  for (int cell = left / kCellWidth; cell * kCellWidth < right; ++cell) {
    std::uint64_t& shown = hashes_[static_cast<std::size_t>(y) * cells_ + cell];
    const std::uint64_t now = CellHash(logical, y, cell);
    if (now == shown) continue;
    shown = now;
    changed = changed.Union({cell * kCellWidth, y, std::min(width_, (cell + 1) * kCellWidth), y + 1});
  }
  return changed;
}

Rect TDeviceBuffer::PixelChange(const Bitmap& logical, Bitmap& kept, int y, int left, int right) {
  const std::size_t bytes = static_cast<std::size_t>(right - left) * 3;
  const std::uint8_t* a = logical.Row(y) + left * 3;
  std::uint8_t* b = kept.Row(y % kTextRows) + left * 3;
  if (std::memcmp(a, b, bytes) == 0) return {};
  std::size_t first = 0, last = bytes;
  while (a[first] == b[first]) ++first;
  while (a[last - 1] == b[last - 1]) --last;
  std::memcpy(b + first, a + first, last - first);
  return {left + static_cast<int>(first / 3), y, left + static_cast<int>((last + 2) / 3), y + 1};
}

void TDeviceBuffer::Sync(const Bitmap& logical, Rect rect) {
  if (!valid_) return;
  rect = rect.Intersect(logical.Bounds()).Intersect({0, 0, width_, height_});
  if (rect.IsEmpty()) return;
  // Consecutive changed rows are stretched together, as one rectangle around their changes;
  // rows with text and rows without are never stretched together, so that the wider
  // changes of the one never reach over the other's text.
  Rect changed{};
  bool changedHasText = false;
  for (int y = rect.top; y <= rect.bottom; ++y) {
    Rect row{};
    bool text = false;
    if (y < rect.bottom) {
      Bitmap* kept = textRows_[static_cast<std::size_t>(y / kTextRows)].get();
      text = kept != nullptr;
      row = text ? PixelChange(logical, *kept, y, rect.left, rect.right) : CellChange(logical, y, rect.left, rect.right);
    }
    if (!row.IsEmpty() && (changed.IsEmpty() || text == changedHasText)) {
      changed = changed.Union(row);
      changedHasText = text;
      continue;
    }
    if (!changed.IsEmpty()) Restretch(logical, changed);
    changed = row;
    changedHasText = text;
  }
}

void TDeviceBuffer::Clear() {
  valid_ = false;
  pixels_ = Bitmap();
  width_ = height_ = cells_ = 0;
  hashes_ = std::vector<std::uint64_t>();
  textRows_.clear();
  textRows_.shrink_to_fit();
}

}  // namespace kiv
