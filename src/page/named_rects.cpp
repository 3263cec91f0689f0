/*
 * Keeps link names and clickable rectangles in two lists tied by index, and swaps images so that
 * the link under the pointer lights up. A name is added first, and its index goes to each
 * rectangle that shares it. HitRect turns a point into a target and an index, which ShowHover can
 * take to redraw the old and new groups. The lit range is kept as two indexes, both -1 when
 * nothing is lit.
 */
#include "page/named_rects.h"

namespace kiv {

int tNamed_rectangle_list::AddName(std::string name) {
  names_.push_back(std::move(name));
  return static_cast<int>(names_.size()) - 1;
}

int tNamed_rectangle_list::AddRect(int nameIndex, int runIndex, Rect rect) {
  tNamedRect r;
  r.nameIndex = nameIndex;
  r.runIndex = runIndex;
  r.rect = rect;
  rects_.push_back(std::move(r));
  return Count() - 1;
}

int tNamed_rectangle_list::AddRectWithImages(int nameIndex, int runIndex, Rect rect) {
  const int index = AddRect(nameIndex, runIndex, rect);
  tNamedRect& r = rects_.back();
  r.normal = std::make_unique<Bitmap>(rect.Width(), rect.Height());
  r.hover = std::make_unique<Bitmap>(rect.Width(), rect.Height());
  return index;
}

void tNamed_rectangle_list::ClearRects(bool keepNames) {
  rects_.clear();
  if (!keepNames) names_.clear();
  // The lit range indexes rects_, so it must not outlive the rectangles.
  litFirst_ = litLast_ = -1;
}

void tNamed_rectangle_list::ShiftRect(int index, int dx) {
  if (index < 0 || index >= Count()) return;
  rects_[static_cast<std::size_t>(index)].rect =
      rects_[static_cast<std::size_t>(index)].rect.Offset(dx, 0);
}

int tNamed_rectangle_list::FindRectOfRun(int runIndex) const {
  for (int i = 0; i < Count(); ++i) {
    if (rects_[static_cast<std::size_t>(i)].runIndex == runIndex) return i;
  }
  return -1;
}

const std::string& tNamed_rectangle_list::Name(int nameIndex) const {
  static const std::string kEmpty;
  if (nameIndex < 0 || nameIndex >= NameCount()) return kEmpty;
  return names_[static_cast<std::size_t>(nameIndex)];
}

int tNamed_rectangle_list::HitRect(int x, int y, std::string& target, std::string& label,
                                   Rect& rect) const {
  for (int i = 0; i < Count(); ++i) {
    const tNamedRect& r = rects_[static_cast<std::size_t>(i)];
    if (x < r.rect.left || x > r.rect.right || y < r.rect.top || y > r.rect.bottom) continue;
    const std::string& name = Name(r.nameIndex);
    // "a.htm@b@c" gives target "a.htm" and label "b@c"; an invalid name index gives two empty
    // strings.
    const std::size_t at = name.find('@');
    if (at == std::string::npos) {
      target = name;
      label.clear();
    } else {
      target = name.substr(0, at);
      label = name.substr(at + 1);
    }
    rect = r.rect;
    // The outputs are filled even when -1 is returned here, so -1 alone does not mean a miss.
    return r.normal || r.hover ? i : -1;
  }
  return -1;
}

void tNamed_rectangle_list::DrawGroup(int first, int last, bool hover, Canvas* canvas,
                                      int scrollOffset, Canvas* second) const {
  for (int i = first; i <= last && i < Count(); ++i) {
    const tNamedRect& r = rects_[static_cast<std::size_t>(i)];
    const Bitmap* image = hover ? r.hover.get() : r.normal.get();
    // Rectangles without images may sit inside a group; they are passed over.
    if (!image) continue;
    canvas->Draw(r.rect.left, r.rect.top - scrollOffset, *image);
    if (second) second->Draw(r.rect.left, r.rect.top - scrollOffset, *image);
  }
}

void tNamed_rectangle_list::ShowHover(int index, Canvas* canvas, int scrollOffset,
                                      Canvas* second) {
  if (!canvas) return;
  if (index < -1 || index >= Count()) index = -1;
  int first = index;
  int last = index;
  if (index != -1) {
    // A link of several runs (words and the blanks between them) lights up as a whole.
    auto sameGroup = [&](int a, int b) {
      const tNamedRect& ra = rects_[static_cast<std::size_t>(a)];
      const tNamedRect& rb = rects_[static_cast<std::size_t>(b)];
      // Neighbours join when they share a name and their runs follow on: runs 5, 6, 7 light
      // together from any of them. Two rectangles with run -1 stay apart, since -1 is not -2.
      return ra.nameIndex == rb.nameIndex && ra.runIndex == rb.runIndex - 1;
    };
    while (first > 0 && sameGroup(first - 1, first)) --first;
    while (last + 1 < Count() && sameGroup(last, last + 1)) ++last;
  }
  // Moving within the lit group, or passing -1 with nothing lit, needs no redraw.
  if (first == litFirst_) return;
  if (litFirst_ != -1) DrawGroup(litFirst_, litLast_, false, canvas, scrollOffset, second);
  if (index == -1) {
    litFirst_ = litLast_ = -1;
    return;
  }
  DrawGroup(first, last, true, canvas, scrollOffset, second);
  litFirst_ = first;
  litLast_ = last;
}

}  // namespace kiv
