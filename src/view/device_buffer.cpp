#include "view/device_buffer.h"

#include <cstring>

#include "platform/stretch.h"

namespace kiv {

void TDeviceBuffer::Begin(const Bitmap& logical, const DeviceScale& scale) {
  scale_ = scale;
  const Rect device = scale.Map(logical.Bounds());
  if (pixels_.Width() != device.Width() || pixels_.Height() != device.Height())
    pixels_.Allocate(device.Width(), device.Height());  // the stretch below writes every pixel
  shown_ = logical;
  StretchFiltered(logical, logical.Bounds(), pixels_, device, device);
  valid_ = true;
}

bool TDeviceBuffer::Serves(const Bitmap& logical, const DeviceScale& scale) const {
  return valid_ && scale == scale_ && shown_.Width() == logical.Width() &&
         shown_.Height() == logical.Height();
}

void TDeviceBuffer::Restretch(const Bitmap& logical, Rect rect) {
  // Only the device pixels of the changed rectangle are written; the filter still reads
  // the logical pixels around it.
  const Rect device = scale_.Map(logical.Bounds());
  StretchFiltered(logical, logical.Bounds(), pixels_, device, scale_.Map(rect));
  for (int y = rect.top; y < rect.bottom; ++y)
    std::memcpy(shown_.Row(y) + rect.left * 3, logical.Row(y) + rect.left * 3,
                static_cast<std::size_t>(rect.Width()) * 3);
}

void TDeviceBuffer::Sync(const Bitmap& logical, Rect rect) {
  if (!valid_) return;
  rect = rect.Intersect(logical.Bounds()).Intersect(shown_.Bounds());
  if (rect.IsEmpty()) return;
  // Consecutive changed rows are stretched together, as one rectangle around their changes.
  Rect changed{};
  const std::size_t bytes = static_cast<std::size_t>(rect.Width()) * 3;
  for (int y = rect.top; y <= rect.bottom; ++y) {
    const std::uint8_t* a = y < rect.bottom ? logical.Row(y) + rect.left * 3 : nullptr;
    const std::uint8_t* b = y < rect.bottom ? shown_.Row(y) + rect.left * 3 : nullptr;
    if (a && std::memcmp(a, b, bytes) != 0) {
      std::size_t first = 0, last = bytes;
      while (a[first] == b[first]) ++first;
      while (a[last - 1] == b[last - 1]) --last;
      const Rect row{rect.left + static_cast<int>(first / 3), y,
                     rect.left + static_cast<int>((last + 2) / 3), y + 1};
      changed = changed.Union(row);
      continue;
    }
    if (!changed.IsEmpty()) Restretch(logical, changed);
    changed = {};
  }
}

void TDeviceBuffer::Clear() {
  valid_ = false;
  pixels_ = Bitmap();
  shown_ = Bitmap();
}

}  // namespace kiv
