// Basic value types shared by every layer: colours, points and rectangles.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kiv {

// Colour as 0x00BBGGRR, the way page markup and stored settings carry it.
using TColor = std::uint32_t;

// Each channel keeps its low 8 bits, so 256 becomes 0 and -1 becomes 255. RGBColor(255, 128, 0)
// gives 0x0080FF, with red lowest.
constexpr TColor RGBColor(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RedOf(TColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(TColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(TColor c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Rectangles exclude their right and bottom edges.
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  // Inverted edges count as empty too, which callers of Intersect rely on.
  constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
  constexpr bool Contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  constexpr bool Contains(Point p) const { return Contains(p.x, p.y); }
  constexpr Rect Offset(int dx, int dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  // Rectangles that do not meet give inverted edges, not zeros: spans 0..10 and 20..30 yield left
  // 20, right 10 and Width -10. Test IsEmpty before using the size.
  constexpr Rect Intersect(const Rect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  // An empty side is skipped, since its edges would otherwise stretch the result, for a default
  // Rect as far as the origin.
  constexpr Rect Union(const Rect& o) const {
    if (IsEmpty()) return o;
    if (o.IsEmpty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
  }
  // Compares the edges, so two empty rectangles at different places are unequal.
  friend bool operator==(const Rect&, const Rect&) = default;
};

constexpr Rect MakeRect(int x, int y, int w, int h) { return {x, y, x + w, y + h}; }

}  // namespace kiv
