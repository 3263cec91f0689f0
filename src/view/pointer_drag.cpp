// Dragging the items of parts (drag blocks, sentence tiles): the part lifts its item out of
// the buffer, the page shows its image over everything on the page while it moves, and on
// release draws it into the buffer or flies it home, as the part answers.
#include <algorithm>

#include "platform/event_loop.h"
#include "view/interaction.h"
#include "view/pointer.h"
#include "view/xpage.h"

namespace kiv {

namespace {

constexpr int kFlyBackSteps = 100;

Rect ImageRect(TXPage& page) {
  const Bitmap& image = InteractionOf(page).draggedImage;
  return MakeRect(page.dragX, page.dragY, image.Width(), image.Height());
}

// Shows the image at its new place: the page paints the buffer under the old place again,
// and the image over its fields, buttons and labels (TXPage::PaintOverChildren).
void ShowFrame(TXPage& page, Rect oldRect, Rect newRect) {
  TInteraction& in = InteractionOf(page);
  const Rect previous = in.frameShown ? in.frameRect : Rect{};
  in.frameRect = newRect;
  in.frameShown = true;
  page.Invalidate(oldRect.Union(newRect).Union(previous));
  page.Update();
}

void StopShowingFrame(TXPage& page) {
  TInteraction& in = InteractionOf(page);
  if (!in.frameShown) return;
  in.frameShown = false;
  page.Invalidate(in.frameRect);
  page.Update();
}

void DrawIntoBuffer(TXPage& page, Point corner) {
  const Bitmap& image = InteractionOf(page).draggedImage;
  page.Buffer().CopyFrom(image, image.Bounds(), corner.x, corner.y + page.scrollOffset);
}

void FinishDrag(TXPage& page) {
  TInteraction& in = InteractionOf(page);
  StopShowingFrame(page);
  in.dragPart = nullptr;
  page.dragX = page.dragY = -1;
}

}  // namespace

bool Dragging(TXPage& page) {
  return InteractionOf(page).dragPart != nullptr && page.dragX != -1;
}

bool StartDrag(TXPage& page, int x, int y) {
  TInteraction& in = InteractionOf(page);
  const Point doc{x, y + page.scrollOffset};
  TDragStart start;
  // The part lifts its item out of the buffer when it starts the drag.
  TPagePart* part = FirstPart(page, [&](TPagePart& p) { return p.StartDrag(page, doc, start); });
  if (part == nullptr || start.image == nullptr || start.image->Empty()) return false;
  page.dragX = start.corner.x;
  page.dragY = start.corner.y;
  if (page.CanFocus()) page.SetFocus();
  in.draggedImage = *start.image;
  in.grab = {x - page.dragX, y - page.dragY};
  in.dragPart = part;
  page.cursor = CursorKind::Grip;
  ShowFrame(page, ImageRect(page), ImageRect(page));
  return true;
}

void MoveDraggedImage(TXPage& page, int x, int y) {
  TInteraction& in = InteractionOf(page);
  const Bitmap& image = in.draggedImage;
  const int nx = std::max(0, std::min(x - in.grab.x, page.Width() - image.Width()));
  const int ny = std::max(0, std::min(y - in.grab.y, page.Height() - image.Height()));
  const Rect oldRect = ImageRect(page);
  page.dragX = nx;
  page.dragY = ny;
  ShowFrame(page, oldRect, ImageRect(page));
}

void DragMove(TXPage& page, int x, int y) {
  TInteraction& in = InteractionOf(page);
  // A pointer far outside the window counts as being just as far as a page can reach, so no
  // sum of position and offset can overflow.
  constexpr int kReach = 1 << 20;
  x = std::clamp(x, -kReach, kReach);
  y = std::clamp(y, -kReach, kReach);
  // The part may snap the pointer and rearrange its items.
  if (in.dragPart) in.dragPart->DragMove(page, x, y, in.grab);
  MoveDraggedImage(page, x, y);
}

void FlyBack(TXPage& page, Point home) {
  TInteraction& in = InteractionOf(page);
  const Point start{page.dragX, page.dragY};
  auto step = [](int c, int a, int i) {
    return c < a ? c + i * (a - c) / kFlyBackSteps : a + (kFlyBackSteps - i) * (c - a) / kFlyBackSteps;
  };
  for (int i = 1; i <= kFlyBackSteps; ++i) {
    const int cx = step(start.x, home.x, i);
    const int cy = step(start.y, home.y, i);
    MoveDraggedImage(page, cx + in.grab.x, cy + in.grab.y);
  }
  DrawIntoBuffer(page, home);
}

Point EndDragAt(TXPage& page) {
  TPagePart* part = InteractionOf(page).dragPart;
  if (part == nullptr) return {page.dragX, page.dragY};
  const TDropAnswer answer = part->Drop(page, {page.dragX, page.dragY});
  const Point laid = answer.stays ? Point{page.dragX, page.dragY} : answer.home;
  if (answer.stays)
    DrawIntoBuffer(page, laid);
  else
    FlyBack(page, laid);
  FinishDrag(page);
  part->AfterDrop(page, answer.stays);
  return laid;
}

}  // namespace kiv
