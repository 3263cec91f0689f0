// What the page keeps for pointer, keyboard and link handling: the hover and hint state,
// the drag in progress, the exercise series' continue page, and the seams through which
// the exercise lists, check boxes, the recorder and the shell are reached.
#pragma once

#include <functional>
#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

class TXPage;
class TXPlayer;
struct TTagContext;

enum class TDragKind { None, Block, SentenceTile };

// The drag-task list (blocks dropped into holes) as the pointer protocol sees it. Points are
// in document coordinates unless a comment says otherwise. Empty members skip their step.
struct TBlockSeams {
  std::function<int(int x, int y)> blockAt;                // block under the point, or -1
  std::function<std::string(int x, int y)> blockTextAt;    // its text, or empty
  std::function<Rect(int block)> blockRect;                // where the block sits (home)
  std::function<const Bitmap*(int block)> blockImage;
  std::function<const Bitmap*(int block)> blockBackground;  // the page under the block
  std::function<std::string(int block)> blockText;
  // Client pointer position changed in place; grab offset given.
  std::function<void(int& x, int& y, Point grab)> snap;
  std::function<int(Point dragPosition)> holeAt;           // client corner of the image
  std::function<std::string(int hole)> holeText;
  std::function<void(int hole, int block)> removeHoleAndBlock;
  std::function<void()> solvedCheck;
  // Answer fields shown over the page: their current look goes into the buffer when a
  // drag starts, so a block dragged over a field shows the field behind it.
  std::function<void()> copyFieldsIntoBuffer;
};

// The sentence-task list (tiles put in order).
struct TSentenceSeams {
  // Whether a tile is at the document point; sets the current sentence and tile.
  std::function<bool(int x, int y)> hitTest;
  std::function<Rect()> currentTileRect;                   // document coordinates
  std::function<const Bitmap*()> currentTileImage;
  std::function<bool()> hasCurrentSentence;
  std::function<int()> currentTile;
  std::function<void(int tile)> setCurrentTile;
  // Client pointer position changed in place; the tile whose slot the dragged one would
  // take, or -1.
  std::function<int(int& x, int& y, Point grab)> slotTest;
  std::function<bool()> lastSlotSnapped;
  // Swaps two tiles of the current sentence and lays it out again.
  std::function<void(int a, int b)> swapTiles;
  // Paints the current sentence's tiles on the buffer and on the screen.
  std::function<void()> paintTiles;
  std::function<bool()> currentSentenceSolved;
  // Writes the solution over the solved sentence and removes it from the list.
  std::function<void()> showSolvedSentence;
};

struct TInteraction {
  // ---- pointer and hover ----
  std::string lastTarget;   // target part under the pointer at the last move
  std::string lastLabel;    // label part
  bool leftPressed = false; // a left press inside the page that may become a click

  // ---- hint ----
  std::string hintText;
  Point hintPosition{};     // form coordinates of the hint window's top-left corner
  int hintPhase = 0;        // 0: waiting to show, 1: waiting to hide

  // ---- drag ----
  TDragKind dragKind = TDragKind::None;
  int draggedBlock = -1;
  Bitmap draggedImage;
  Point grab{};
  Rect frameRect{};         // client rectangle of the last composed frame (scratch bitmap)
  bool frameShown = false;  // the scratch bitmap holds the current screen of frameRect

  // Pointer input ignored while the feedback animation runs.
  bool blocked = false;

  // ---- exercise series ----
  std::string continuePage;

  // ---- seams ----
  TBlockSeams blocks;
  TSentenceSeams sentences;
  // The GAP form of the A tag: reads its attributes and makes the answer field; the
  // field's index, or -1. NOBORDER then removes that field's border.
  std::function<int(TTagContext& ctx)> readGap;
  std::function<void(int field)> removeFieldBorder;
  // Toggles the check box of that name: 1 now on, 0 now off, -1 no such check box.
  std::function<int(const std::string& name)> toggleCheckBox;
  // "rec" and "play" on a page with a voice recorder; true when the page handled it.
  std::function<bool(const std::string& command)> recorderCommand;
  // The choice of a multiple-choice answer ("mchx" and what follows it, less "mchx").
  std::function<void(const std::string& rest)> answerChoice;
  // The popup menu of the page at form coordinates; empty when the page has none.
  std::function<void(int x, int y)> popupMenu;
  // Opens a document or web address with the desktop; tests replace it.
  std::function<bool(const std::string& target)> shellOpen;
};

// The page's interaction state, made on first use.
TInteraction& InteractionOf(TXPage& page);

// Connects pointer, key and link handling to a page; called once when the page is made.
void AttachInteraction(TXPage& page);

// The sound player of the page: its XPlayer, or one of its own made on first use.
TXPlayer& PagePlayer(TXPage& page);

}  // namespace kiv
