// Link names and the clickable rectangles of links and image-map areas, with the normal
// and hover images that light a link up under the pointer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

struct tNamedRect {
  int nameIndex = -1;
  int runIndex = -1;  // laid-out run it belongs to; -1 for none
  Rect rect;          // page coordinates; HitRect counts the right and bottom edges in
  std::unique_ptr<Bitmap> normal;  // images of the rectangle's size, or none
  std::unique_ptr<Bitmap> hover;
};

class tNamed_rectangle_list {
 public:
  int AddName(std::string name);
  int AddRect(int nameIndex, int runIndex, Rect rect);
  // With a normal and a hover image of the rectangle's size (white until painted).
  int AddRectWithImages(int nameIndex, int runIndex, Rect rect);
  // Frees the rectangles and their images; the names too unless keepNames. Nothing lit.
  void ClearRects(bool keepNames);
  void ShiftRect(int index, int dx);
  // First rectangle of the run, or -1.
  int FindRectOfRun(int runIndex) const;
  // First rectangle containing (x, y), edges included. On a hit target and label are the
  // name split at its first "@" and rect the rectangle; the result is the index when the
  // rectangle has images, else -1. Without a hit the outputs are left alone and -1 returned.
  int HitRect(int x, int y, std::string& target, std::string& label, Rect& rect) const;
  // Lights the link group of rectangle `index` (or nothing for -1): the lit group gets its
  // normal images back, the new one its hover images, drawn at the rectangle's place moved
  // up by scrollOffset on canvas and, when given, on second.
  void ShowHover(int index, Canvas* canvas, int scrollOffset, Canvas* second = nullptr);

  int Count() const { return static_cast<int>(rects_.size()); }
  tNamedRect& operator[](int i) { return rects_[static_cast<std::size_t>(i)]; }
  const tNamedRect& operator[](int i) const { return rects_[static_cast<std::size_t>(i)]; }
  int NameCount() const { return static_cast<int>(names_.size()); }
  // The name of a name index; empty for an index outside the list.
  const std::string& Name(int nameIndex) const;
  int LitFirst() const { return litFirst_; }
  int LitLast() const { return litLast_; }

 private:
  void DrawGroup(int first, int last, bool hover, Canvas* canvas, int scrollOffset,
                 Canvas* second) const;

  std::vector<std::string> names_;
  std::vector<tNamedRect> rects_;
  int litFirst_ = -1;
  int litLast_ = -1;
};

}  // namespace kiv
