/*
 * Runs the sentence puzzles of a page. ReadSatzTag turns a tag into a row of tiles, and
 * PaintIntoBuffer shuffles each row, draws the tile pictures and lays them out; until then no tile
 * can be lifted. A drag then goes through StartDrag, DragMove, Drop and AfterDrop, which share the
 * current sentence, the current tile and the dragged width that HitTest sets. Tile rectangles are
 * in document coordinates, the pointer positions of a drag in client coordinates, and the scroll
 * offset lies between the two. A solved row is written into the page buffer as text and its
 * sentence is removed.
 */
#include "tasks/sentence_tasks.h"

#include <algorithm>

#include "page/word_list.h"
#include "platform/encoding.h"
#include "page/parser.h"
#include "tasks/drag_tasks.h"
#include "tasks/text_pieces.h"
#include "view/render.h"

namespace kiv {

namespace {

// The colour a lifted tile leaves behind; lime stands for the page background.
TColor LiftedColour(const TXPage& page) {
  return page.kbgrColor == 0x00FF00 ? page.ColorBGR() : page.kbgrColor;
}

// Document to client coordinates: with a scroll offset of 300, a top edge of 500 becomes 200.
Rect ClientRect(const TXPage& page, Rect docRect) { return docRect.Offset(0, -page.scrollOffset); }

}  // namespace

// ---- tSatzteilListe ----

tSatzteilListe::tSatzteilListe(Rect area, const std::vector<std::string>& parts) : area_(area) {
  // The parts arrive in their right order, so the solution is joined here, before the shuffle. The
  // rectangles are provisional: with a left edge of 20 the third tile spans 252 to 352 until
  // Layout places it by its picture.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto tile = std::make_unique<tSatzteil>();
    tile->text = parts[i];
    const int left = area.left + static_cast<int>(i) * kTileStep;
    tile->rect = {left, area.top, left + kTileWidth, area.bottom};
    tiles_.push_back(std::move(tile));
    if (!solution_.empty()) solution_ += ' ';
    solution_ += parts[i];
  }
}

// Texts are compared, not tiles, so two tiles with the same text may stand in either order and the
// sentence still counts as solved.
std::string tSatzteilListe::Reading() const {
  std::string text;
  for (const auto& tile : tiles_) {
    if (!text.empty()) text += ' ';
    text += tile->text;
  }
  return text;
}

void tSatzteilListe::SwapTiles(int i, int j) {
  // An index outside the row changes nothing, so callers may pass one unchecked.
  if (i == j || i < 0 || j < 0 || i >= Count() || j >= Count()) return;
  // Only the pointers change places. The rectangles travel with their tiles and are out of order
  // until Layout runs.
  std::swap(tiles_[static_cast<std::size_t>(i)], tiles_[static_cast<std::size_t>(j)]);
}

void tSatzteilListe::Layout() {
  int x = area_.left;
  for (const auto& tile : tiles_) {
    // Before MakePictures has run the picture is empty and the tile keeps its provisional width.
    const int w = tile->picture.Empty() ? tile->rect.Width() : tile->picture.Width();
    tile->rect = {x, area_.top, x + w, area_.bottom};
    x += w + kGap;
  }
}

void tSatzteilListe::MakePictures(const Font& font, TColor blockColor) {
  font_ = font;
  const int h = area_.Height();
  for (const auto& tile : tiles_) {
    // A bitmap of one pixel is enough to measure with; the real picture can only be sized once the
    // text width is known.
    Bitmap measure(1, 1);
    Canvas probe(measure);
    probe.font = font;
    const TextSize size = probe.TextExtent(tile->text);
    // Four pixels of block colour on either side of the text: a text 40 wide gives a tile 48 wide
    // with textX 4. ShowSolved later uses textX and textY of the first tile.
    const int w = size.cx + 8;
    tile->picture.SetSize(w, h, blockColor);
    Canvas canvas(tile->picture);
    canvas.font = font;
    tile->textWidth = size.cx;
    tile->textX = (w - size.cx) / 2;
    tile->textY = (h - size.cy) / 2;
    canvas.TextOut(tile->textX, tile->textY, tile->text);
  }
}

void tSatzteilListe::PaintTiles(Bitmap& target, int lifted, TColor background) const {
  for (int i = 0; i < Count(); ++i) {
    const tSatzteil& tile = Tile(i);
    if (i == lifted)
      target.FillRect(tile.rect, background);
    else
      target.CopyFrom(tile.picture, tile.picture.Bounds(), tile.rect.left, tile.rect.top);
    // The gap is repainted too: tiles of different widths shift the gaps when they are swapped,
    // and remains of the old picture would show there.
    target.FillRect({tile.rect.right, tile.rect.top, tile.rect.right + kGap, tile.rect.bottom},
                    background);
  }
}

Rect tSatzteilListe::Span() const {
  if (tiles_.empty()) return {};
  return {tiles_.front()->rect.left, tiles_.front()->rect.top, tiles_.back()->rect.right,
          tiles_.back()->rect.bottom};
}

// ---- tSatzbauListe ----

int tSatzbauListe::AddSentence(Rect area, std::string_view parts) {
  std::vector<std::string> pieces;
  // "Ich / gehe // heim" gives three parts: the split drops the empty piece, and the test after
  // Trim drops pieces made of blanks alone.
  for (const std::string& piece : SplitPieces(parts, '/')) {
    std::string trimmed = Trim(piece);
    if (trimmed.empty()) continue;
    if (static_cast<int>(pieces.size()) == kMaxParts) break;
    pieces.push_back(std::move(trimmed));
  }
  if (pieces.empty()) return -1;
  // Keeps the tile pictures from getting a zero, negative or huge height: 0 becomes 1 and 5000
  // becomes 1000.
  area.bottom = area.top + std::clamp(area.Height(), 1, kMaxTileHeight);
  sentences_.push_back(std::make_unique<tSatzteilListe>(area, pieces));
  return Count() - 1;
}

bool tSatzbauListe::HitTest(int x, int y) {
  for (int s = 0; s < Count(); ++s) {
    tSatzteilListe& sentence = Sentence(s);
    for (int t = 0; t < sentence.Count(); ++t) {
      const Rect& r = sentence.Tile(t).rect;
      if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
        currentSentence_ = s;
        currentTile_ = t;
        draggedWidth_ = r.Width();
        return true;
      }
    }
  }
  // A miss clears the choice, so a mere pointer move over empty ground also forgets the current
  // tile. DraggableAt therefore skips this test during a drag.
  currentSentence_ = currentTile_ = -1;
  return false;
}

int tSatzbauListe::SlotTest(int& x, int& y, Point grab) {
  // Each early return below leaves the tile unsnapped; only a slot that is found sets the flag
  // again. Drop depends on it.
  snapped_ = false;
  if (currentSentence_ < 0 || currentSentence_ >= Count()) return -1;
  tSatzteilListe& sentence = Sentence(currentSentence_);
  const Rect& area = sentence.Area();
  if (y < area.top || y > area.bottom) return -1;
  for (int i = 0; i < sentence.Count(); ++i) {
    const Rect& r = sentence.Tile(i).rect;
    // Limits the span to the narrower of the two tiles. With a dragged width of 50, a tile from
    // 100 to 180 on the right gives corner 130 and accepts x from 126 to 184; a tile from 10 to 90
    // on the left gives corner 10 and accepts 6 to 64.
    const int w = std::min(draggedWidth_, r.Width());
    // A tile right of the dragged one is reached with the dragged tile's right edge.
    const bool right = i > currentTile_;
    const int corner = right ? r.right - w : r.left;
    const int from = right ? r.right - w - kSlotTolerance : r.left - kSlotTolerance;
    const int to = right ? r.right + kSlotTolerance : r.left + w + kSlotTolerance;
    if (x < from || x > to) continue;
    // x and y are pointer positions, so the grab offset is added to the slot's corner to put the
    // tile's own corner there.
    x = corner + grab.x;
    y = r.top + grab.y;
    snapped_ = true;
    return i;
  }
  return -1;
}

void tSatzbauListe::RemoveCurrent() {
  if (currentSentence_ >= 0 && currentSentence_ < Count())
    sentences_.erase(sentences_.begin() + currentSentence_);
  currentSentence_ = currentTile_ = -1;
}

void tSatzbauListe::ShowSolved(TXPage& page, int index) {
  tSatzteilListe& sentence = Sentence(index);
  if (sentence.Count() == 0) return;
  // The span covers the tiles as laid out, which may reach past the area given in the tag.
  const Rect span = sentence.Span();
  Bitmap& buffer = page.Buffer();
  buffer.FillRect(span, page.ColorBGR());
  Canvas canvas(buffer);
  canvas.font = sentence.TileFont();
  const tSatzteil& first = sentence.Tile(0);
  int x = first.rect.left + first.textX;
  const int y = first.rect.top + first.textY;
  const int blank = canvas.TextWidth(" ");
  TWordList& words = WordsOf(page);
  // Written from the top of the text, where the tiles showed it, so the words stay in place.
  for (const std::string& word : SplitPieces(sentence.Solution(), ' ')) {
    // Each word is registered with the very rectangle it is drawn in, and the next one starts a
    // measured blank further on.
    const TextSize size = canvas.TextExtent(word);
    words.AddWord(word, {x, y, x + size.cx, y + size.cy}, true);
    canvas.TextOut(x, y, word);
    x += size.cx + blank;
  }
  page.Invalidate(ClientRect(page, span));
}

void tSatzbauListe::PaintIntoBuffer(TXPage& page, Canvas& buffer) {
  Font font;
  ApplyFontFormat(font, page.emSlot);
  font.color = ResolveRunColor(page, page.emSlot.color);
  Bitmap& target = page.Buffer();
  for (int s = 0; s < Count(); ++s) {
    tSatzteilListe& sentence = Sentence(s);
    // Every position is swapped once with a random one; the loop after it only steps in when the
    // result still reads as the solution.
    for (int i = 0; i < sentence.Count(); ++i) sentence.SwapTiles(i, page.Random(sentence.Count()));
    // The shuffle may leave the sentence in order: a row that is solved before the first
    // drag could only be solved by spoiling it first.
    for (int j = 1; j < sentence.Count() && sentence.IsSolved(); ++j)
      if (sentence.Tile(j).text != sentence.Tile(0).text) sentence.SwapTiles(0, j);
    target.FillRect(sentence.Area(), page.ColorBGR());
    // The order matters: Layout takes the widths from the pictures, and PaintTiles draws at the
    // places Layout has set.
    sentence.MakePictures(font, page.klotzColor);
    sentence.Layout();
    sentence.PaintTiles(target, -1, page.ColorBGR());
  }
  // A sentence no order can spoil (one part, or parts all alike) stands as text.
  for (int s = Count() - 1; s >= 0; --s) {
    if (!Sentence(s).IsSolved()) continue;
    ShowSolved(page, s);
    sentences_.erase(sentences_.begin() + s);
  }
}

bool tSatzbauListe::DraggableAt(TXPage& page, Point doc) {
  // While a tile is dragged the pointer is over it anyway; its state stays.
  if (dragging_) return true;
  return HitTest(doc.x, doc.y);
}

bool tSatzbauListe::StartDrag(TXPage& page, Point doc, TDragStart& start) {
  if (!HitTest(doc.x, doc.y)) return false;
  tSatzteil& tile = Sentence(currentSentence_).Tile(currentTile_);
  // Without a picture there is nothing to carry; this is the state before PaintIntoBuffer.
  if (tile.picture.Empty()) return false;
  dragging_ = true;
  // The tile starts on its own slot, so a drop without any move counts as snapped.
  snapped_ = true;
  // The tile lives on the heap and swaps only move its pointer, so this address stays good during
  // the drag, until AfterDrop removes the sentence.
  start.image = &tile.picture;
  start.corner = {tile.rect.left, tile.rect.top - page.scrollOffset};
  page.Buffer().FillRect(tile.rect, LiftedColour(page));
  return true;
}

void tSatzbauListe::DragMove(TXPage& page, int& clientX, int& clientY, Point grab) {
  // SlotTest works in document coordinates and may move the pointer onto a slot, so y is converted
  // there and back.
  int docY = clientY + page.scrollOffset;
  const int target = SlotTest(clientX, docY, grab);
  clientY = docY - page.scrollOffset;
  // Over its own slot the tile only snaps; there is nothing to swap.
  if (target == -1 || target == currentTile_ || currentSentence_ < 0) return;
  tSatzteilListe& sentence = Sentence(currentSentence_);
  sentence.SwapTiles(currentTile_, target);
  sentence.Layout();
  // The dragged tile now stands at the target index. This must be set before painting, since
  // PaintTiles leaves that slot empty.
  currentTile_ = target;
  sentence.PaintTiles(page.Buffer(), currentTile_, page.ColorBGR());
  page.Invalidate(ClientRect(page, sentence.Span().Union(sentence.Area())));
}

TDropAnswer tSatzbauListe::Drop(TXPage& page, Point dragPosition) {
  if (currentSentence_ < 0 || currentSentence_ >= Count() || currentTile_ < 0 ||
      currentTile_ >= Sentence(currentSentence_).Count()) {
    // With no valid tile there is no slot to return to, so the drop position is handed back.
    return {false, dragPosition};
  }
  const Rect& r = Sentence(currentSentence_).Tile(currentTile_).rect;
  const Point home{r.left, r.top - page.scrollOffset};
  // A snapped tile normally sits on its slot already; after a swap across tiles of other
  // widths it may not, and then it moves the last pixels onto its slot.
  if (snapped_ && dragPosition == home) return {true, home};
  // Only the tile is forgotten. The sentence stays current because AfterDrop still has to check
  // whether it is solved.
  if (!snapped_) currentTile_ = -1;
  return {false, home};
}

void tSatzbauListe::AfterDrop(TXPage& page, bool stayed) {
  // Cleared before the early returns, or DraggableAt would go on answering true after the drop.
  dragging_ = false;
  if (currentSentence_ < 0 || currentSentence_ >= Count()) return;
  if (!Sentence(currentSentence_).IsSolved()) return;
  // A sentence is solved on its own: the page's solved check does not run for it.
  ShowSolved(page, currentSentence_);
  // Comes after ShowSolved, which still reads the tiles. OpenTasks then counts one sentence less.
  RemoveCurrent();
}

void tSatzbauListe::KeyDragItems(TXPage& page, std::vector<Rect>& items) {
  // Leaves out the tiles that StartDrag would refuse.
  for (const auto& sentence : sentences_)
    for (int i = 0; i < sentence->Count(); ++i)
      if (!sentence->Tile(i).picture.Empty()) items.push_back(sentence->Tile(i).rect);
}

TKeyTargets tSatzbauListe::KeyTargets(TXPage& page, Point grab) {
  TKeyTargets targets;
  targets.stepwise = true;
  if (!dragging_ || currentSentence_ < 0 || currentSentence_ >= Count()) return targets;
  const tSatzteilListe& sentence = Sentence(currentSentence_);
  targets.current = currentTile_;
  for (int i = 0; i < sentence.Count(); ++i) {
    // The middle of the span the slot test accepts for this tile.
    const Rect& r = sentence.Tile(i).rect;
    const int w = std::min(draggedWidth_, r.Width());
    // For a tile on the right that ends at 180 and a width of 50, SlotTest accepts 126 to 184, and
    // the middle is 155, or 180 - 25.
    const int x = i > currentTile_ ? r.right - w / 2 : r.left + w / 2;
    targets.pointers.push_back({x, (r.top + r.bottom) / 2});
  }
  return targets;
}

namespace {

// Collects the values while the attributes are read; the page is needed to interpret COORDS.
struct TSatzReading {
  explicit TSatzReading(TXPage& p) : page(p) {}
  TXPage& page;
  std::string parts;
  TXPage::Coords coords;
};

constexpr TAttribute<TSatzReading> kSatzAttributes[] = {
    {"TEILE", [](TParser& p, TSatzReading& r) { r.parts = p.ReadQuoted(); }},
    {"COORDS", [](TParser& p, TSatzReading& r) { r.coords = r.page.CoordinateList(p.ReadValue()); }},
};

}  // namespace

void ReadSatzTag(TTagContext& ctx, tSatzbauListe& list) {
  TXPage& page = PageOf(ctx);
  // The tiles take the font in force here.
  page.emSlot = ctx.format.StylePart();
  TSatzReading r{page};
  ReadAttributes(ctx.parser, kSatzAttributes, r);
  const std::string& parts = r.parts;
  const TXPage::Coords& c = r.coords;
  // Without a place and a height there is no row to show the tiles in.
  if (parts.empty() || c.x == kNotGiven || c.x <= 0 || c.y == kNotGiven || c.h == kNotGiven) return;
  // Far off the page is kept far off, without overflowing the tile arithmetic.
  auto bounded = [](long long v) { return static_cast<int>(std::clamp(v, -1000000LL, 1000000LL)); };
  const int x = bounded(c.x);
  const int y = bounded(c.y);
  // A missing width counts as 0 and a negative one is raised to 0; the tiles are placed from the
  // left edge alone.
  const int w = c.w == kNotGiven ? 0 : std::max(0, c.w);
  // The sums are formed in long long before they are bounded: x 500 and w 2000000000 give a right
  // edge of 1000000.
  list.AddSentence({x, y, bounded(1LL * x + w), bounded(1LL * y + c.h)}, parts);
}

}  // namespace kiv
