/*
 * Sizes, paints and copies tightly packed 24-bit pixels. The painting and copying methods clip
 * their rectangles first and then work on whole rows through Row, which does no range check of its
 * own. A resize goes through Allocate, which leaves the pixels unset, and SetSize paints them
 * afterwards.
 */
#include "platform/bitmap.h"

#include <cstring>

#include "platform/raster.h"

namespace kiv {

Bitmap::Bitmap(int width, int height, TColor fill) { SetSize(width, height, fill); }

void Bitmap::SetSize(int width, int height, TColor fill) {
  Allocate(width, height);
  Fill(fill);
}

void Bitmap::Allocate(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  const std::size_t bytes = static_cast<std::size_t>(width_) * height_ * 3;
  // The swap frees the old block before the new one is reserved, so the two never exist together
  // and no old pixels are copied over. A block that is large enough is kept and reused.
  if (bytes > data_.capacity()) {
    // A fresh block, filled only once.
    decltype(data_)().swap(data_);
    data_.reserve(bytes);
  }
  data_.resize(bytes);
}

TColor Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return kBlack;
  const std::uint8_t* p = Row(y) + x * 3;
  return RGBColor(p[2], p[1], p[0]);
}

void Bitmap::SetPixel(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = Row(y) + x * 3;
  p[0] = static_cast<std::uint8_t>(BlueOf(c));
  p[1] = static_cast<std::uint8_t>(GreenOf(c));
  p[2] = static_cast<std::uint8_t>(RedOf(c));
}

void Bitmap::Fill(TColor c) { FillRect(Bounds(), c); }

void Bitmap::FillRect(Rect r, TColor c) {
  r = r.Intersect(Bounds());
  if (r.IsEmpty()) return;
  const std::uint8_t b = static_cast<std::uint8_t>(BlueOf(c));
  const std::uint8_t g = static_cast<std::uint8_t>(GreenOf(c));
  const std::uint8_t rd = static_cast<std::uint8_t>(RedOf(c));
  // Fill the first row, then copy it.
  std::uint8_t* first = Row(r.top) + r.left * 3;
  raster::FillPixels(first, static_cast<std::size_t>(r.Width()), b, g, rd);
  for (int y = r.top + 1; y < r.bottom; ++y) {
    std::memcpy(Row(y) + r.left * 3, first, static_cast<std::size_t>(r.Width()) * 3);
  }
}

void Bitmap::CopyFrom(const Bitmap& src, Rect srcRect, int dx, int dy) {
  // Clip against the source, then against this bitmap.
  Rect s = srcRect.Intersect(src.Bounds());
  // Source columns or rows cut off at the left or top push the target on by as much: with
  // srcRect.left at -3, s.left is 0 and dx grows by 3.
  dx += s.left - srcRect.left;
  dy += s.top - srcRect.top;
  Rect d = MakeRect(dx, dy, s.Width(), s.Height()).Intersect(Bounds());
  if (d.IsEmpty()) return;
  int sx = s.left + (d.left - dx);
  int sy = s.top + (d.top - dy);
  // Copying within one bitmap downwards must start at the bottom row.
  const bool upwards = &src == this && d.top > sy;
  for (int i = 0; i < d.Height(); ++i) {
    const int y = upwards ? d.Height() - 1 - i : i;
    // When source and target lie in the same row their bytes can overlap, which memmove allows and
    // memcpy does not.
    std::memmove(Row(d.top + y) + d.left * 3, src.Row(sy + y) + sx * 3,
                 static_cast<std::size_t>(d.Width()) * 3);
  }
}

void Bitmap::StretchFrom(const Bitmap& src, Rect s, Rect d) {
  if (s.IsEmpty() || d.IsEmpty() || src.Empty()) return;
  if (s.Width() == d.Width() && s.Height() == d.Height()) {
    CopyFrom(src, s, d.left, d.top);
    return;
  }
  Rect clip = d.Intersect(Bounds());
  for (int y = clip.top; y < clip.bottom; ++y) {
    // Offsets count from d, not from the clipped area, so clipping does not change the scale. The
    // division rounds down: 2 source rows on 5 target rows are read as 0, 0, 0, 1, 1. The product
    // is 64-bit so that it cannot overflow an int.
    long long syl = s.top + (static_cast<long long>(y - d.top) * s.Height()) / d.Height();
    int sy = static_cast<int>(syl);
    // `s` may reach beyond the source; target pixels that fall there keep what they had.
    if (sy < 0 || sy >= src.Height()) continue;
    const std::uint8_t* srow = src.Row(sy);
    std::uint8_t* drow = Row(y);
    for (int x = clip.left; x < clip.right; ++x) {
      long long sxl = s.left + (static_cast<long long>(x - d.left) * s.Width()) / d.Width();
      int sx = static_cast<int>(sxl);
      if (sx < 0 || sx >= src.Width()) continue;
      std::memcpy(drow + x * 3, srow + sx * 3, 3);
    }
  }
}

}  // namespace kiv
