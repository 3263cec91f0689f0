// Boxes and ellipses of a page: the records made by the BOX and ELLIPSE tags, in the order
// of their tags. The render draws them below (layer 0) or above (layer 1) the pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace kiv {

enum class TBoxShape : std::uint8_t { Rectangle = 0, RoundRect = 1, Ellipse = 2, Random = 3, Extruded = 4 };

struct TBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool filled = false;
  TColor fillColor = kWhite;
  TColor onColor = static_cast<TColor>(-1);   // hover tint of dark pixels; -1 none
  TColor offColor = static_cast<TColor>(-1);  // normal tint of dark pixels; -1 none
  TColor onBackground = kWhite;
  TColor offBackground = kWhite;
  int hoverRect = -1;  // link rectangle with images, for hover boxes
  int textOffset = 0;  // YO: moves the framed text down
  TColor borderColor = kBlack;
  int borderWidth = 0;
  bool grows = false;  // no height given: the box grows with its text
  int layer = 0;       // 1: drawn above the pictures
  TBoxShape shape = TBoxShape::Rectangle;
  int radius = 30;
  int offset = 0;
  int alpha = 255;
  int mode = 0;

  bool HasOnColor() const { return onColor != static_cast<TColor>(-1); }
  bool HasOffColor() const { return offColor != static_cast<TColor>(-1); }
  // Only filled boxes and boxes with a border are drawn.
  bool Drawn() const { return filled || borderWidth > 0; }
  Rect Bounds() const { return MakeRect(x, y, width, height); }
};

class TBoxList {
 public:
  int Add(std::unique_ptr<TBox> box) {
    items_.push_back(std::move(box));
    return static_cast<int>(items_.size()) - 1;
  }
  int Count() const { return static_cast<int>(items_.size()); }
  TBox& operator[](int i) { return *items_[static_cast<std::size_t>(i)]; }
  const TBox& operator[](int i) const { return *items_[static_cast<std::size_t>(i)]; }
  // nullptr for an index outside the list.
  TBox* At(int i) {
    return i >= 0 && i < Count() ? items_[static_cast<std::size_t>(i)].get() : nullptr;
  }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::unique_ptr<TBox>> items_;
};

}  // namespace kiv
