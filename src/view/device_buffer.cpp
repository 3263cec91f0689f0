/*
 * Keeps a stretched copy of the logical page buffer and restretches the parts that changed. Begin
 * stretches the whole buffer, PrepareRows saves logical rows before the render draws on them, and
 * EndRender brings in the render's changes and starts hashing the remaining rows. Later Sync calls
 * compare the logical buffer with the saved pixels or hashes, record the new state and pass the
 * changed rectangles to Restretch. Until Begin has run, and again after Clear, these calls do
 * nothing.
 */
#include "view/device_buffer.h"

#include <algorithm>
#include <cstring>

#include "platform/byte_hash.h"
#include "platform/stretch.h"

namespace kiv {

void TDeviceBuffer::Begin(const Bitmap& logical, const DeviceScale& scale) {
  scale_ = scale;
  const Rect device = scale.Map(logical.Bounds());
  if (pixels_.Width() != device.Width() || pixels_.Height() != device.Height())
    pixels_.Allocate(device.Width(), device.Height());  // the stretch below writes every pixel
  width_ = logical.Width();
  height_ = logical.Height();
  kept_.clear();
  // One empty slot per block of rows, the last one possibly short: a height of 40 gives 3 blocks.
  kept_.resize(static_cast<std::size_t>((height_ + kKeptRows - 1) / kKeptRows));
  hashes_.assign(static_cast<std::size_t>(height_), 0);
  followed_ = false;
  StretchFiltered(logical, logical.Bounds(), pixels_, device, device);
  valid_ = true;
}

bool TDeviceBuffer::Serves(const Bitmap& logical, const DeviceScale& scale) const {
  // Compares scale and size, not content; changed pixels are left to Sync.
  return valid_ && scale == scale_ && width_ == logical.Width() && height_ == logical.Height();
}

void TDeviceBuffer::PrepareRows(const Bitmap& logical, int top, int bottom) {
  if (!valid_) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  // Whole blocks are saved: rows 20 to 39 touch blocks 1 and 2, so saving starts at row 16.
  for (int block = top / kKeptRows; block * kKeptRows < bottom; ++block) {
    std::unique_ptr<Bitmap>& kept = kept_[static_cast<std::size_t>(block)];
    // A block already saved stays as it is, since a fresh copy would hide changes not yet
    // stretched.
    if (kept) continue;
    const int first = block * kKeptRows;
    const int last = std::min(height_, first + kKeptRows);
    kept = std::make_unique<Bitmap>();
    kept->Allocate(width_, last - first);
    kept->CopyFrom(logical, {0, first, width_, last}, 0, 0);
  }
}

void TDeviceBuffer::ForEachKeptRows(int top, int bottom,
                                    const std::function<void(Bitmap& rows, int firstRow)>& draw) {
  if (!valid_) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, height_);
  for (int block = top / kKeptRows; block * kKeptRows < bottom; ++block)
    if (Bitmap* kept = kept_[static_cast<std::size_t>(block)].get()) draw(*kept, block * kKeptRows);
}

void TDeviceBuffer::EndRender(const Bitmap& logical) {
  if (!valid_) return;
  // Must run before followed_ is set: the hashes are still 0 here, and RowChange would report the
  // unprepared rows as changed.
  Sync(logical, {0, 0, width_, height_});
  for (int y = 0; y < height_; ++y)
    if (!kept_[static_cast<std::size_t>(y / kKeptRows)]) hashes_[static_cast<std::size_t>(y)] = RowHash(logical, y);
  followed_ = true;
}

std::uint64_t TDeviceBuffer::RowHash(const Bitmap& logical, int y) const {
  return HashBytes(logical.Row(y), static_cast<std::size_t>(width_) * 3);
}

void TDeviceBuffer::Restretch(const Bitmap& logical, Rect rect) {
  // Only the device pixels that take in changed pixels are written, those straddling its
  // far seams too; the filter still reads the logical pixels around it.
  const Rect device = scale_.Map(logical.Bounds());
  StretchFiltered(logical, logical.Bounds(), pixels_, device, StretchReach(scale_, rect));
}

Rect TDeviceBuffer::RowChange(const Bitmap& logical, int y) {
  // Before the render ends, rows it did not prepare are as it stretched them.
  if (!followed_) return {};
  std::uint64_t& shown = hashes_[static_cast<std::size_t>(y)];
  const std::uint64_t now = RowHash(logical, y);
  if (now == shown) return {};
  // The new hash is stored at once, so the caller has to restretch the returned row or the change
  // is lost.
  shown = now;
  return {0, y, width_, y + 1};
}

Rect TDeviceBuffer::PixelChange(const Bitmap& logical, Bitmap& kept, int y, int left, int right) {
  const std::size_t bytes = static_cast<std::size_t>(right - left) * 3;
  const std::uint8_t* a = logical.Row(y) + left * 3;
  std::uint8_t* b = kept.Row(y % kKeptRows) + left * 3;
  if (std::memcmp(a, b, bytes) == 0) return {};
  // The scans from both ends need no bounds check because memcmp has already found a differing
  // byte.
  std::size_t first = 0, last = bytes;
  while (a[first] == b[first]) ++first;
  while (a[last - 1] == b[last - 1]) --last;
  std::memcpy(b + first, a + first, last - first);
  // Byte positions become whole pixels, rounded outwards: with left 0, differing bytes 4 to 7 give
  // first 4 and last 8, hence pixels 1 and 2.
  return {left + static_cast<int>(first / 3), y, left + static_cast<int>((last + 2) / 3), y + 1};
}

void TDeviceBuffer::Sync(const Bitmap& logical, Rect rect) {
  if (!valid_) return;
  rect = rect.Intersect(logical.Bounds()).Intersect({0, 0, width_, height_});
  if (rect.IsEmpty()) return;
  // Consecutive changed rows are stretched together, as one rectangle around their changes;
  // kept rows and followed rows never together, so that the whole-row changes of the one
  // never reach over the other's text.
  Rect changed{};
  bool changedKept = false;
  // The extra pass at rect.bottom has an empty row, which flushes the last pending rectangle.
  for (int y = rect.top; y <= rect.bottom; ++y) {
    Rect row{};
    bool isKept = false;
    if (y < rect.bottom) {
      Bitmap* kept = kept_[static_cast<std::size_t>(y / kKeptRows)].get();
      isKept = kept != nullptr;
      row = isKept ? PixelChange(logical, *kept, y, rect.left, rect.right) : RowChange(logical, y);
    }
    // An unchanged row, or a switch between kept and hashed rows, fails this test and ends the
    // current run.
    if (!row.IsEmpty() && (changed.IsEmpty() || isKept == changedKept)) {
      changed = changed.Union(row);
      changedKept = isKept;
      continue;
    }
    if (!changed.IsEmpty()) Restretch(logical, changed);
    changed = row;
    changedKept = isKept;
  }
}

void TDeviceBuffer::Clear() {
  valid_ = false;
  followed_ = false;
  pixels_ = Bitmap();
  width_ = height_ = 0;
  kept_.clear();
  kept_.shrink_to_fit();
  hashes_ = std::vector<std::uint64_t>();
}

}  // namespace kiv
