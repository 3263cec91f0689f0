// Sentence building: the parts of a sentence stand as tiles in a row, shuffled; the
// learner drags them sideways until they read the sentence, which then becomes text.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "view/xpage.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "view/page_part.h"

namespace kiv {

struct tSatzteil {
  Rect rect{};
  int textX = 0;
  int textY = 0;
  int textWidth = 0;
  std::string text;
  Bitmap picture;
};

// One sentence.
class tSatzteilListe {
 public:
  static constexpr int kTileWidth = 100;   // before the first painting
  static constexpr int kTileStep = 116;
  static constexpr int kGap = 3;

  tSatzteilListe(Rect area, const std::vector<std::string>& parts);

  const Rect& Area() const { return area_; }
  const std::string& Solution() const { return solution_; }
  int Count() const { return static_cast<int>(tiles_.size()); }
  tSatzteil& Tile(int i) { return *tiles_[static_cast<std::size_t>(i)]; }
  const tSatzteil& Tile(int i) const { return *tiles_[static_cast<std::size_t>(i)]; }
  // The tiles' texts in display order, joined with single blanks.
  std::string Reading() const;
  bool IsSolved() const { return Reading() == solution_; }

  void SwapTiles(int i, int j);
  // Places the tiles from the area's left edge, each as wide as its picture.
  void Layout();
  // The tile pictures in the font, block-coloured, with the text centred.
  void MakePictures(const Font& font, TColor blockColor);
  const Font& TileFont() const { return font_; }
  // Draws the tiles into the bitmap, the lifted tile (or none: -1) as an empty slot.
  void PaintTiles(Bitmap& target, int lifted, TColor background) const;
  // The rectangle from the first tile to the last.
  Rect Span() const;

 private:
  Rect area_;
  std::string solution_;
  std::vector<std::unique_ptr<tSatzteil>> tiles_;
  Font font_;
};

class tSatzbauListe : public TPagePart {
 public:
  static constexpr int kSlotTolerance = 4;
  // More parts than this are no sentence a row can show.
  static constexpr int kMaxParts = 200;
  // Tiles taller than this would only eat memory.
  static constexpr int kMaxTileHeight = 1000;

  TPartKind Kind() const override { return TPartKind::SentenceTasks; }

  // Parts separated by "/", each trimmed; -1 when nothing was added.
  int AddSentence(Rect area, std::string_view parts);
  int Count() const { return static_cast<int>(sentences_.size()); }
  tSatzteilListe& Sentence(int i) { return *sentences_[static_cast<std::size_t>(i)]; }

  int CurrentSentence() const { return currentSentence_; }
  int CurrentTile() const { return currentTile_; }
  bool Snapped() const { return snapped_; }

  // The first tile at the document point, edges included; sets the current sentence and
  // tile and the dragged width.
  bool HitTest(int x, int y);
  // The tile whose slot the dragged tile would take, or -1; moves the pointer onto the slot.
  int SlotTest(int& x, int& y, Point grab);
  void RemoveCurrent();
  // Writes the solution over the sentence's row as text and registers its words.
  void ShowSolved(TXPage& page, int sentence);

  // ---- TPagePart ----
  void PaintIntoBuffer(TXPage& page, Canvas& buffer) override;
  bool DraggableAt(TXPage& page, Point doc) override;
  bool StartDrag(TXPage& page, Point doc, TDragStart& start) override;
  void DragMove(TXPage& page, int& clientX, int& clientY, Point grab) override;
  TDropAnswer Drop(TXPage& page, Point dragPosition) override;
  void AfterDrop(TXPage& page, bool stayed) override;
  void KeyDragItems(TXPage& page, std::vector<Rect>& items) override;
  // The slots of the dragged tile's sentence, one step at a time.
  TKeyTargets KeyTargets(TXPage& page, Point grab) override;
  int OpenTasks() const override { return Count(); }

 private:
  std::vector<std::unique_ptr<tSatzteilListe>> sentences_;
  int currentSentence_ = -1;
  int currentTile_ = -1;
  int draggedWidth_ = 0;
  bool snapped_ = true;
  bool dragging_ = false;
};

// SATZ: one sentence from TEILE and COORDS, in the font in force at the tag.
void ReadSatzTag(TTagContext& ctx, tSatzbauListe& list);

}  // namespace kiv
