/*
 * Turns marked words of a laid-out page into holes and lets blocks carrying those words be dragged
 * into them. Tag reading stores the settings and wrong blocks, AfterLayout builds the holes and
 * their blocks from the text runs, PaintRun fills the hole boxes and notes the font, and
 * PaintIntoBuffer then shuffles, places and paints the blocks. A drag goes through StartDrag,
 * DragMove, Drop and AfterDrop, which pass the block and hole on in dragged_ and droppedHole_.
 * Homes and holes are kept in document coordinates; window positions differ by page.scrollOffset
 * in y.
 */
#include "tasks/drag_tasks.h"

#include <algorithm>

#include "page/layout.h"
#include "page/named_rects.h"
#include "page/parser.h"
#include "tasks/evaluation.h"
#include "tasks/text_pieces.h"
#include "view/key_focus.h"
#include "view/render.h"

namespace kiv {

namespace {

// AfterLayout and PaintRun both ask this, so the runs that get a hole are the ones that get a
// filled box. A marked run that is empty or a single space makes no hole and no block.
bool IsHoleRun(const TXText& run) {
  return run.format->taskIndex > 254 && !run.text.empty() && run.text != " ";
}

}  // namespace

void tDragAufgabenListe::SetColumns(int n) {
  // A grid needs a column; without one every block would share a place.
  columns_ = std::max(1, n);
}

// Returns the index of the new hole, or -1 once kMaxHoles is reached. The height of the first hole
// becomes the height of every block, whatever later holes measure.
int tDragAufgabenListe::AddHole(Rect rect, const std::string& text) {
  if (HoleCount() >= kMaxHoles) return -1;
  if (holes_.empty()) {
    holeWidth_ = rect.Width();
    holeHeight_ = rect.Height();
  }
  holes_.push_back({rect, text});
  auto block = std::make_unique<tDragKlotz>();
  block->text = text;
  // AfterLayout finds the blocks to replace by this mark.
  block->ownsHole = true;
  blocks_.push_back(std::move(block));
  return HoleCount() - 1;
}

// The difference is the number of wrong blocks, since a hole is added and removed together with
// one block: 12 blocks and 9 holes mean 3 wrong ones. Past the limit further words are dropped
// silently.
void tDragAufgabenListe::AddBlock(const std::string& text) {
  if (BlockCount() - HoleCount() >= kMaxWrongBlocks) return;
  auto block = std::make_unique<tDragKlotz>();
  block->text = text;
  blocks_.push_back(std::move(block));
}

// Only the pointers change places and a block keeps its home, so a new order shows in the grid
// only after PlaceBlocks.
void tDragAufgabenListe::SwapBlocks(int i, int j) {
  if (i == j || i < 0 || j < 0 || i >= BlockCount() || j >= BlockCount()) return;
  std::swap(blocks_[static_cast<std::size_t>(i)], blocks_[static_cast<std::size_t>(j)]);
}

int tDragAufgabenListe::BlockAt(int x, int y) const {
  for (int i = 0; i < BlockCount(); ++i) {
    const tDragKlotz& b = Block(i);
    // A block without a picture (no hole gave it a size) cannot be taken.
    if (b.image.Empty()) continue;
    const Rect& r = b.home;
    if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) return i;
  }
  return -1;
}

std::string tDragAufgabenListe::BlockTextAt(int x, int y) const {
  const int i = BlockAt(x, y);
  return i < 0 ? std::string() : Block(i).text;
}

// Tests the pointer, not the block's corner, against each hole widened by kSnapDistance; the first
// match wins. A hole from x 100 to 220 catches pointers from 92 to 227, and with a grab 30 pixels
// into the block the pointer moves to 130, which puts the block's left edge at 100.
void tDragAufgabenListe::Snap(int& x, int& y, int grabX, int grabY) const {
  for (const tDragLoch& hole : holes_) {
    if (hole.text.empty()) continue;
    const Rect& r = hole.rect;
    if (x >= r.left - kSnapDistance && x < r.right + kSnapDistance &&
        y >= r.top - kSnapDistance && y < r.bottom + kSnapDistance) {
      x = r.left + grabX;
      y = r.top + grabY;
      return;
    }
  }
}

// Compares corners exactly, without tolerance, because Snap has already put a block near a hole
// precisely onto it.
int tDragAufgabenListe::HoleAt(int x, int y) const {
  for (int i = 0; i < HoleCount(); ++i)
    if (Hole(i).rect.left == x && Hole(i).rect.top == y) return i;
  return -1;
}

// Wrong blocks stand first in the list and the hole words follow in text order, so an unmixed grid
// would give the solution away.
void tDragAufgabenListe::Shuffle(TXPage& page) {
  const int n = BlockCount();
  for (int i = 0; i < n; ++i) SwapBlocks(i, page.Random(n));
}

void tDragAufgabenListe::PlaceBlocks(int pageWidth, int gridTop) {
  const int w = blockWidth_;
  // Without set edges the grid is centred with gaps of 20. On a page 800 wide, 4 columns of 120
  // give a = (800 - 560 + 20) / 2 = 130, b = 670 and a step of (670 - 130 - 120) / 3 = 140.
  const int a = areaLeft_ != -1 ? areaLeft_ : (pageWidth - columns_ * (w + 20) + 20) / 2;
  const int b = areaRight_ != -1 ? areaRight_ : pageWidth - a;
  // Spreads the columns so that the last one ends at b, apart from rounding. A single column has
  // no step, which also avoids dividing by zero.
  const int step = columns_ == 1 ? 0 : (b - a - w) / (columns_ - 1);
  for (int k = 0; k < BlockCount(); ++k) {
    const int column = k % columns_;
    const int row = k / columns_;
    const int x = a + step * column;
    const int y = gridTop + row * kRowStep;
    blocks_[static_cast<std::size_t>(k)]->home = {x, y, x + w, y + holeHeight_};
  }
}

// Without holes holeHeight_ is 0 and the picture stays empty; painting, BlockAt and KeyDragItems
// then pass the block over, so wrong blocks alone do not appear.
void tDragAufgabenListe::PaintBlockImage(TXPage& page, tDragKlotz& block) {
  if (blockWidth_ <= 0 || holeHeight_ <= 0) {
    block.image = Bitmap();
    return;
  }
  block.image.SetSize(blockWidth_, holeHeight_, page.klotzColor);
  Canvas canvas(block.image);
  canvas.font = blockFont_;
  const TextSize size = canvas.TextExtent(block.text);
  canvas.TextOut((blockWidth_ - size.cx) / 2, (holeHeight_ - size.cy) / 2, block.text);
}

void tDragAufgabenListe::EraseLeftoverBlocks(TXPage& page) {
  for (const auto& block : blocks_) {
    if (block->background.Empty()) continue;
    page.Buffer().CopyFrom(block->background, block->background.Bounds(), block->home.left,
                           block->home.top);
    // The buffer is in document coordinates, but Invalidate gets the home moved by the scroll
    // offset.
    page.Invalidate(block->home.Offset(0, -page.scrollOffset));
  }
  blocks_.clear();
  dragged_ = -1;
  droppedHole_ = -1;
}

void tDragAufgabenListe::AfterLayout(TXPage& page) {
  // Holes come from the laid-out words; a second layout replaces them, wrong blocks stay.
  std::erase_if(blocks_, [](const auto& b) { return b->ownsHole; });
  holes_.clear();
  // With the size at zero, a layout that yields no holes also leaves the wrong blocks without
  // pictures.
  holeWidth_ = holeHeight_ = 0;
  if (!page.layoutRuns) return;
  const tFormatted_text_list& runs = *page.layoutRuns;
  for (const TXText& run : runs) {
    if (!IsHoleRun(run)) continue;
    // As wide as a block, not as the word, and as high as the line of text: baseline 100, ascent
    // 12 and descent 4 give top 88 and bottom 104. PaintRun fills the same box.
    AddHole({run.x, run.baseline - run.ascent, run.x + blockWidth_, run.baseline + run.descent},
            run.text.str());
  }
}

bool tDragAufgabenListe::PaintRun(TXPage& page, Canvas& buffer, int runIndex, const TXText& run) {
  if (!IsHoleRun(run)) return false;
  // The blocks are written in the font of the hole words.
  ApplyFontFormat(blockFont_, *run.format);
  // Each hole run overwrites the font, so the last one painted decides how the blocks look.
  // PaintIntoBuffer therefore has to come after the runs.
  blockFont_.color = ResolveRunColor(page, run.format->color);
  page.Buffer().FillRect({run.x, run.baseline - run.ascent, run.x + blockWidth_,
                          run.baseline + run.descent},
                         page.klotzColor);
  return true;
}

void tDragAufgabenListe::PaintIntoBuffer(TXPage& page, Canvas& buffer) {
  Shuffle(page);
  PlaceBlocks(page.Width(), page.dragTop);
  Bitmap& target = page.Buffer();
  for (const auto& block : blocks_) {
    PaintBlockImage(page, *block);
    if (block->image.Empty()) continue;
    const Rect& home = block->home;
    block->background.SetSize(home.Width(), home.Height());
    // The page must be saved before the picture covers it: StartDrag and EraseLeftoverBlocks copy
    // this back, and would otherwise restore the block itself.
    block->background.CopyFrom(target, home, 0, 0);
    target.CopyFrom(block->image, block->image.Bounds(), home.left, home.top);
  }
}

bool tDragAufgabenListe::DraggableAt(TXPage& page, Point doc) {
  return BlockAt(doc.x, doc.y) >= 0;
}

bool tDragAufgabenListe::StartDrag(TXPage& page, Point doc, TDragStart& start) {
  const int i = BlockAt(doc.x, doc.y);
  if (i < 0) return false;
  tDragKlotz& block = *blocks_[static_cast<std::size_t>(i)];
  dragged_ = i;
  droppedHole_ = -1;
  // Borrowed from the block, which stays at its address when the list is reordered but is
  // destroyed when AfterDrop erases it.
  start.image = &block.image;
  start.corner = {block.home.left, block.home.top - page.scrollOffset};
  // Lifted out: the buffer gets the page under the block back.
  page.Buffer().CopyFrom(block.background, block.background.Bounds(), block.home.left,
                         block.home.top);
  return true;
}

// Snap works in document coordinates, so y is converted there and back; x does not scroll.
void tDragAufgabenListe::DragMove(TXPage& page, int& clientX, int& clientY, Point grab) {
  int docY = clientY + page.scrollOffset;
  Snap(clientX, docY, grab.x, grab.y);
  clientY = docY - page.scrollOffset;
}

TDropAnswer tDragAufgabenListe::Drop(TXPage& page, Point dragPosition) {
  if (dragged_ < 0 || dragged_ >= BlockCount()) return {false, dragPosition};
  const tDragKlotz& block = Block(dragged_);
  const int hole = HoleAt(dragPosition.x, dragPosition.y + page.scrollOffset);
  // Only the hole of the block's own word takes it; letter case counts.
  if (hole >= 0 && Hole(hole).text == block.text) {
    // Words are compared, not indices: if two holes hold the same word, either block fits either
    // hole.
    droppedHole_ = hole;
    return {true, dragPosition};
  }
  droppedHole_ = -1;
  // A miss is reported only for a wrong hole; a block let go beside the holes just gets its home
  // as the answer.
  if (hole >= 0 && page.OnDragMiss) page.OnDragMiss(block.text, Hole(hole).text);
  return {false, {block.home.left, block.home.top - page.scrollOffset}};
}

void tDragAufgabenListe::AfterDrop(TXPage& page, bool stayed) {
  const int block = dragged_;
  const int hole = droppedHole_;
  // Cleared before any handler runs, so that no index outlives the entries erased below. The text
  // is copied for the same reason.
  dragged_ = droppedHole_ = -1;
  if (!stayed || block < 0 || block >= BlockCount() || hole < 0 || hole >= HoleCount()) return;
  const std::string text = Block(block).text;
  holes_.erase(holes_.begin() + hole);
  blocks_.erase(blocks_.begin() + block);
  if (page.OnDrag) page.OnDrag(text);
  // The handler may have shown another page, which ended this list and its tasks.
  if (FindPart<tDragAufgabenListe>(page) != this) return;
  SolvedCheck(page, page.parts);
}

void tDragAufgabenListe::KeyDragItems(TXPage& page, std::vector<Rect>& items) {
  for (const auto& block : blocks_)
    if (!block->image.Empty()) items.push_back(block->home);
}

// Lists the pointer positions the keyboard can step through. With three holes their middles are
// targets 0 to 2 and the block's home is target 3; current is the one whose corner the dragged
// block now occupies.
TKeyTargets tDragAufgabenListe::KeyTargets(TXPage& page, Point grab) {
  TKeyTargets targets;
  if (dragged_ < 0 || dragged_ >= BlockCount()) return targets;
  const Point corner{page.dragX, page.dragY + page.scrollOffset};
  // The holes as the page reads: lines from the top, each from the left (the text may have
  // put them in another order).
  std::vector<Rect> holes;
  for (const tDragLoch& hole : holes_)
    if (!hole.text.empty()) holes.push_back(hole.rect);
  SortIntoRows(holes, [](const Rect& r) -> const Rect& { return r; });
  for (const Rect& hole : holes) {
    // Snap takes the pointer from the middle of a hole onto the hole, whatever the grab.
    if (corner == Point{hole.left, hole.top}) targets.current = static_cast<int>(targets.pointers.size());
    targets.pointers.push_back({(hole.left + hole.right) / 2, (hole.top + hole.bottom) / 2});
  }
  const Rect& home = Block(dragged_).home;
  if (corner == Point{home.left, home.top}) targets.current = static_cast<int>(targets.pointers.size());
  // No hole snaps the block here, so the grab is added to bring its corner exactly back to its
  // home.
  targets.pointers.push_back({home.left + grab.x, home.top + grab.y});
  return targets;
}

void AnchorDrag(TTagContext& ctx) {
  // The A tag has marked the words; the part that turns them into holes must exist.
  if (ctx.format.taskIndex != 255) return;
  // Uses the block width known so far; a KLOTZ tag read later sets the gap again.
  TXPage& page = PageOf(ctx);
  // Holes are laid out as wide as a block.
  page.dragGapWidth = PartOf<tDragAufgabenListe>(page).BlockWidth();
}

namespace {

struct TKlotzReading {
  TKlotzReading(TXPage& p, tDragAufgabenListe& l) : page(p), list(l) {}
  TXPage& page;
  tDragAufgabenListe& list;
};

// Attributes take effect in the order written, so later ones override earlier ones: WIDTH 90
// followed by NR 5 ends with a width of 100, the reverse order with 90. RIGHT and WIDTH also use
// the left edge as it stands at that moment.
constexpr TAttribute<TKlotzReading> kKlotzAttributes[] = {
    {"FALSCH",
     [](TParser& p, TKlotzReading& r) {
       for (const std::string& piece : SplitPieces(p.ReadQuoted(), '/')) r.list.AddBlock(piece);
     }},
    {"Y", [](TParser& p, TKlotzReading& r) { r.page.dragTop = p.ReadInt(0, 1000, 350); }},
    {"NR",
     [](TParser& p, TKlotzReading& r) {
       const int n = p.ReadInt(0, 100, tDragAufgabenListe::kDefaultColumns);
       r.list.SetColumns(n);
       // The usual column counts bring a block width that fits the page.
       if (n == 4) r.list.SetBlockWidth(120);
       // With gaps of 20, 5 blocks of 100 take 580 pixels, as do 6 of 80. Other column counts
       // leave the width as it was.
       if (n == 5) r.list.SetBlockWidth(100);
       if (n == 6) r.list.SetBlockWidth(80);
     }},
    {"LEFT", [](TParser& p, TKlotzReading& r) { r.list.SetAreaLeft(p.ReadInt(0, 1000, 80)); }},
    {"RIGHT",
     [](TParser& p, TKlotzReading& r) {
       r.list.SetAreaRight(p.ReadInt(0, 1000, r.page.Width() - r.list.AreaLeft()));
     }},
    {"WIDTH",
     [](TParser& p, TKlotzReading& r) {
       r.list.SetBlockWidth(p.ReadInt(0, 1000, r.page.Width() - r.list.AreaLeft()));
     }},
    {"COORDS",
     [](TParser& p, TKlotzReading& r) {
       const TXPage::Coords c = r.page.CoordinateList(p.ReadValue());
       // Parts not written leave their setting alone.
       if (c.x != kNotGiven) r.list.SetAreaLeft(c.x);
       if (c.y != kNotGiven) r.page.dragTop = tDragAufgabenListe::ClampEdge(c.y);
       // The right edge needs both parts: x 100 and width 600 give 700. The sum is made in long
       // long so that two large numbers cannot overflow before ClampEdge limits it.
       if (c.x != kNotGiven && c.w != kNotGiven)
         r.list.SetAreaRight(static_cast<long long>(c.x) + c.w);
     }},
};

}  // namespace

void ReadKlotzTag(TTagContext& ctx, tDragAufgabenListe& list) {
  TKlotzReading r{PageOf(ctx), list};
  ReadAttributes(ctx.parser, kKlotzAttributes, r);
  // Comes after the attributes because NR and WIDTH may change the block width, and the gaps in
  // the text must match it.
  r.page.dragGapWidth = list.BlockWidth();
}

}  // namespace kiv
