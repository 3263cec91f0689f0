// Dragging drag blocks and sentence tiles: lifting the item out of the buffer, moving its
// image without flicker through the scratch bitmap, dropping it or flying it home.
#include <algorithm>

#include "page/xpage.h"
#include "platform/event_loop.h"
#include "view/interaction.h"
#include "view/pointer.h"

namespace kiv {

namespace {

constexpr int kFlyBackSteps = 100;

Rect ImageRect(TXPage& page) {
  const Bitmap& image = InteractionOf(page).draggedImage;
  return MakeRect(page.dragX, page.dragY, image.Width(), image.Height());
}

// Composes the union of the old and the new image place from the buffer and the image in
// the scratch bitmap, and shows it in one copy.
void ShowFrame(TXPage& page, Rect oldRect, Rect newRect) {
  TInteraction& in = InteractionOf(page);
  // Only the two places of the image need composing; the rest of the last frame was
  // plain buffer anyway.
  const Rect u = oldRect.Union(newRect);
  Rect previous = in.frameShown ? in.frameRect : Rect{};
  page.dragBitmap.SetSize(u.Width(), u.Height(), page.ColorBGR());
  page.dragBitmap.CopyFrom(page.Buffer(), u.Offset(0, page.scrollOffset), 0, 0);
  page.dragBitmap.CopyFrom(in.draggedImage, in.draggedImage.Bounds(), newRect.left - u.left,
                           newRect.top - u.top);
  in.frameRect = u;
  in.frameShown = true;
  page.Invalidate(u.Union(previous));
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
  in.dragKind = TDragKind::None;
  in.draggedBlock = -1;
  page.dragX = page.dragY = -1;
}

void DropBlock(TXPage& page) {
  TInteraction& in = InteractionOf(page);
  TBlockSeams& b = in.blocks;
  const int block = in.draggedBlock;
  const int hole = b.holeAt ? b.holeAt({page.dragX, page.dragY}) : -1;
  const std::string text = b.blockText ? b.blockText(block) : std::string();
  if (hole >= 0 && b.holeText && b.holeText(hole) == text) {
    DrawIntoBuffer(page, {page.dragX, page.dragY});
    if (page.OnDrag) page.OnDrag(text);
    if (b.removeHoleAndBlock) b.removeHoleAndBlock(hole, block);
    FinishDrag(page);
    if (b.solvedCheck) b.solvedCheck();
    return;
  }
  Rect home = b.blockRect ? b.blockRect(block) : MakeRect(page.dragX, page.dragY, 0, 0);
  FlyBack(page, {home.left, home.top - page.scrollOffset});
  FinishDrag(page);
}

void DropTile(TXPage& page) {
  TSentenceSeams& s = InteractionOf(page).sentences;
  if (s.currentTile && s.currentTile() != -1) {
    if (s.lastSlotSnapped && s.lastSlotSnapped()) {
      DrawIntoBuffer(page, {page.dragX, page.dragY});
    } else {
      Rect home = s.currentTileRect ? s.currentTileRect() : MakeRect(page.dragX, page.dragY, 0, 0);
      FlyBack(page, {home.left, home.top - page.scrollOffset});
      if (s.setCurrentTile) s.setCurrentTile(-1);
    }
  }
  FinishDrag(page);
  if (s.currentSentenceSolved && s.currentSentenceSolved() && s.showSolvedSentence)
    s.showSolvedSentence();
}

}  // namespace

bool Dragging(TXPage& page) {
  return InteractionOf(page).dragKind != TDragKind::None && page.dragX != -1;
}

bool StartDrag(TXPage& page, int x, int y) {
  TInteraction& in = InteractionOf(page);
  const int docY = y + page.scrollOffset;
  TBlockSeams& b = in.blocks;
  const int block = b.blockAt ? b.blockAt(x, docY) : -1;
  if (block >= 0) {
    const Bitmap* image = b.blockImage ? b.blockImage(block) : nullptr;
    if (!image || image->Empty()) return false;
    const Rect home = b.blockRect ? b.blockRect(block) : MakeRect(x, docY, image->Width(), image->Height());
    page.dragX = home.left;
    page.dragY = home.top - page.scrollOffset;
    if (page.CanFocus()) page.SetFocus();
    if (b.copyFieldsIntoBuffer) b.copyFieldsIntoBuffer();
    in.draggedImage = *image;
    in.grab = {x - page.dragX, y - page.dragY};
    in.dragKind = TDragKind::Block;
    in.draggedBlock = block;
    // The block is lifted out of the buffer: the page under it goes back there.
    if (const Bitmap* background = b.blockBackground ? b.blockBackground(block) : nullptr)
      page.Buffer().CopyFrom(*background, background->Bounds(), home.left, home.top);
    ShowFrame(page, ImageRect(page), ImageRect(page));
    return true;
  }
  TSentenceSeams& s = in.sentences;
  if (s.hitTest && s.hitTest(x, docY)) {
    const Bitmap* image = s.currentTileImage ? s.currentTileImage() : nullptr;
    if (!image || image->Empty()) return false;
    if (page.CanFocus()) page.SetFocus();
    in.draggedImage = *image;
    const Rect tile = s.currentTileRect ? s.currentTileRect() : MakeRect(x, docY, image->Width(), image->Height());
    page.dragX = tile.left;
    page.dragY = tile.top - page.scrollOffset;
    in.grab = {x - page.dragX, y - page.dragY};
    in.dragKind = TDragKind::SentenceTile;
    // Lime stands for the page background.
    const TColor lifted = page.kbgrColor == 0x00FF00 ? page.ColorBGR() : page.kbgrColor;
    page.Buffer().FillRect(tile, lifted);
    ShowFrame(page, ImageRect(page), ImageRect(page));
    return true;
  }
  return false;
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
  if (in.dragKind == TDragKind::SentenceTile) {
    TSentenceSeams& s = in.sentences;
    const int target = s.slotTest ? s.slotTest(x, y, in.grab) : -1;
    const int current = s.currentTile ? s.currentTile() : -1;
    const bool sentence = s.hasCurrentSentence && s.hasCurrentSentence();
    if (target == -1 || target == current || !sentence) {
      MoveDraggedImage(page, x, y);
      return;
    }
    if (s.swapTiles) s.swapTiles(current, target);
    if (s.setCurrentTile) s.setCurrentTile(target);
    if (s.paintTiles) s.paintTiles();
    MoveDraggedImage(page, x, y);
    EventLoop::Instance().ProcessMessages();
    return;
  }
  if (in.blocks.snap) in.blocks.snap(x, y, in.grab);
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

void EndDragAt(TXPage& page) {
  if (InteractionOf(page).dragKind == TDragKind::SentenceTile)
    DropTile(page);
  else
    DropBlock(page);
}

}  // namespace kiv
