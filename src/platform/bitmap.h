// A 24-bit picture in memory: rows of B, G, R bytes, top row first, no row padding.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/large_block.h"
#include "platform/types.h"

namespace kiv {

// Bytes a vector adds are left unset rather than zeroed: pixels are painted before they
// are read, and zeroing a screen-sized buffer first only touches its memory once more.
// Screen-sized blocks start on a huge page (see large_block.h): filling fresh memory costs
// a page fault per 4 KiB otherwise, a large part of what the first frame costs.
template <class T>
struct UnsetAllocator : std::allocator<T> {
  using value_type = T;
  template <class U>
  struct rebind {
    using other = UnsetAllocator<U>;
  };
  UnsetAllocator() = default;
  template <class U>
  UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  T* allocate(std::size_t n) {
    if (n >= kLargeBlockBytes / sizeof(T) && n <= SIZE_MAX / sizeof(T))
      return static_cast<T*>(AllocateLargeBlock(n * sizeof(T)));
    return std::allocator<T>::allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n >= kLargeBlockBytes / sizeof(T) && n <= SIZE_MAX / sizeof(T)) {
      FreeLargeBlock(p);
      return;
    }
    std::allocator<T>::deallocate(p, n);
  }
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, TColor fill = kWhite);

  // Resizes; the contents are filled with `fill`.
  void SetSize(int width, int height, TColor fill = kWhite);
  // Resizes without painting: the pixels are unset until written. For buffers that are
  // painted whole before anything reads them; their memory is first touched by that paint.
  void Allocate(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  int Stride() const { return width_ * 3; }

  std::uint8_t* Row(int y) { return data_.data() + static_cast<std::size_t>(y) * Stride(); }
  const std::uint8_t* Row(int y) const {
    return data_.data() + static_cast<std::size_t>(y) * Stride();
  }
  std::uint8_t* Data() { return data_.data(); }
  const std::uint8_t* Data() const { return data_.data(); }

  // Pixel access with clipping: outside reads give black, outside writes do nothing.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  void Fill(TColor c);
  void FillRect(Rect r, TColor c);  // clipped
  Rect Bounds() const { return {0, 0, width_, height_}; }

  // Copies `src` (the part `srcRect`) to (dx, dy), clipped on both sides.
  void CopyFrom(const Bitmap& src, Rect srcRect, int dx, int dy);
  // Stretches `srcRect` of `src` onto `dstRect` (nearest neighbour, like a plain GDI stretch).
  void StretchFrom(const Bitmap& src, Rect srcRect, Rect dstRect);

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t, UnsetAllocator<std::uint8_t>> data_;
};

}  // namespace kiv
