// Drag tasks: words of the text become holes, their blocks wait in a grid below the text
// (shuffled, with optional wrong blocks) and are dragged into the holes.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "view/xpage.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "view/page_part.h"

namespace kiv {

// A block: its home in the grid, its word, its picture and the page under its home.
struct tDragKlotz {
  Rect home{};
  std::string text;
  Bitmap image;
  Bitmap background;
  bool ownsHole = false;  // made for a hole; wrong blocks have none
};

// A hole: the box of the word it replaces, as wide as a block.
struct tDragLoch {
  Rect rect{};
  std::string text;
};

class tDragAufgabenListe : public TPagePart {
 public:
  static constexpr int kDefaultColumns = 4;
  static constexpr int kDefaultBlockWidth = 120;
  static constexpr int kSnapDistance = 8;
  static constexpr int kRowStep = 30;
  // A page cannot show more blocks than these in any sensible way; more would only eat memory.
  static constexpr int kMaxHoles = 400;
  static constexpr int kMaxWrongBlocks = 200;
  static constexpr int kMaxBlockWidth = 2000;
  // Grid edges far off the page are kept far off, without overflowing the grid arithmetic.
  static int ClampEdge(long long x) { return static_cast<int>(std::clamp(x, -100000LL, 100000LL)); }

  TPartKind Kind() const override { return TPartKind::DragTasks; }

  // ---- KLOTZ settings ----
  int Columns() const { return columns_; }
  void SetColumns(int n);  // at least one column
  int BlockWidth() const { return blockWidth_; }
  void SetBlockWidth(int w) { blockWidth_ = std::clamp(w, 0, kMaxBlockWidth); }
  int AreaLeft() const { return areaLeft_; }
  void SetAreaLeft(int x) { areaLeft_ = ClampEdge(x); }
  int AreaRight() const { return areaRight_; }
  void SetAreaRight(long long x) { areaRight_ = ClampEdge(x); }

  // ---- the lists ----
  // The first hole sets the hole size; every hole brings a block with its word.
  int AddHole(Rect rect, const std::string& text);
  // A block without a hole (KLOTZ FALSCH).
  void AddBlock(const std::string& text);
  void SwapBlocks(int i, int j);
  int BlockCount() const { return static_cast<int>(blocks_.size()); }
  const tDragKlotz& Block(int i) const { return *blocks_[static_cast<std::size_t>(i)]; }
  int HoleCount() const { return static_cast<int>(holes_.size()); }
  const tDragLoch& Hole(int i) const { return holes_[static_cast<std::size_t>(i)]; }
  int HoleWidth() const { return holeWidth_; }
  int HoleHeight() const { return holeHeight_; }

  // ---- the rules the pointer protocol applies (document coordinates) ----
  int BlockAt(int x, int y) const;
  std::string BlockTextAt(int x, int y) const;
  // Moves the pointer so that the dragged block's corner lands on the hole it is near.
  void Snap(int& x, int& y, int grabX, int grabY) const;
  int HoleAt(int x, int y) const;

  // ---- painting ----
  void Shuffle(TXPage& page);
  // Home rectangles in the grid for a page of the given width.
  void PlaceBlocks(int pageWidth, int gridTop);
  // At the end of the page's task: the blocks still waiting (the wrong ones) vanish.
  void EraseLeftoverBlocks(TXPage& page);

  // ---- TPagePart ----
  void AfterLayout(TXPage& page) override;
  bool PaintRun(TXPage& page, Canvas& buffer, int runIndex, const TXText& run) override;
  void PaintIntoBuffer(TXPage& page, Canvas& buffer) override;
  bool DraggableAt(TXPage& page, Point doc) override;
  bool StartDrag(TXPage& page, Point doc, TDragStart& start) override;
  void DragMove(TXPage& page, int& clientX, int& clientY, Point grab) override;
  TDropAnswer Drop(TXPage& page, Point dragPosition) override;
  void AfterDrop(TXPage& page, bool stayed) override;
  void KeyDragItems(TXPage& page, std::vector<Rect>& items) override;
  // The holes in reading order, then the block's home.
  TKeyTargets KeyTargets(TXPage& page, Point grab) override;
  int OpenTasks() const override { return HoleCount(); }

 private:
  void PaintBlockImage(TXPage& page, tDragKlotz& block);

  std::vector<std::unique_ptr<tDragKlotz>> blocks_;
  std::vector<tDragLoch> holes_;
  int holeWidth_ = 0;
  int holeHeight_ = 0;
  int columns_ = kDefaultColumns;
  int blockWidth_ = kDefaultBlockWidth;
  int areaLeft_ = -1;   // -1: the grid is centred
  int areaRight_ = -1;  // -1: symmetric to the left edge
  Font blockFont_;      // the font of the hole words
  int dragged_ = -1;
  int droppedHole_ = -1;
};

// Tag handlers. The page registers them and hands them the page's drag-task list.
// A DRAG (after the A tag's own reading): makes the part whose holes the marked words become.
void AnchorDrag(TTagContext& ctx);
// KLOTZ: wrong blocks, grid top, columns, area edges and block width, in the order written.
void ReadKlotzTag(TTagContext& ctx, tDragAufgabenListe& list);

}  // namespace kiv
