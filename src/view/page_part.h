// The page parts: everything a page holds besides its text runs, boxes and pictures (answer
// fields, typing gaps, drag blocks and holes, sentence tiles, check boxes and choices, page
// buttons, the entry field, the recorder, the lomo box). Each kind implements TPagePart; the
// page keeps its parts in one list, ordered by kind, and asks them at the fixed steps of its
// render pass and of its pointer, key and drag handling. A part exists only on a page that
// uses it: the tag that needs it makes it (PartOf<T>), and clearing the page destroys every
// part, so a part's destructor is its "clear" step.
//
// A part of tasks/ is made by its tag handler: tasks registers the handler in the tag table
// (RegisterTag in page/tags.h) from the registration function the application calls at
// start, and the handler does PartOf<TMyPart>(PageOf(ctx)) (view/xpage.h).
//
// Where a step lives:
//   render pass       view/render.cpp        -> PaintBackground, PaintRun, PaintIntoBuffer,
//                                               ShowOverBand (in that order)
//   layout            view/xpage.cpp LaidOut -> AfterLayout
//   scroll bar        view/render.cpp        -> Scrolled
//   pointer and drag  view/pointer*.cpp      -> DraggableAt, StartDrag, DragMove, Drop, AfterDrop
//   drag by keys      view/key_drag.cpp      -> KeyDragItems, KeyTargets (then the drag steps)
//   links             view/links.cpp         -> Link ("+name", "mchx...", "rec", "play")
//   keys, focus       view/pointer.cpp       -> KeyPress, TakeFocus
//   messages          view/xpage.cpp         -> HandleMessage
//   evaluation        TXPage::OpenTasks      -> OpenTasks
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/types.h"

namespace kiv {

class TXPage;
struct TXText;

// The order of the kinds is the order in which the render pass and the pointer rules reach
// them; the page keeps its parts sorted by it.
enum class TPartKind {
  LomoBox,        // photo wall, painted with the lower boxes
  CheckBoxes,     // check boxes and multiple choice
  TypingTasks,    // answer fields and typing gaps
  DragTasks,      // drag blocks and holes
  SentenceTasks,  // sentence tiles
  Recorder,       // voice recorder
  EntryField,     // the INPUT field
  Buttons,        // page buttons
};

// What a part hands the page when a drag starts on one of its items.
struct TDragStart {
  const Bitmap* image = nullptr;  // the picture that follows the pointer
  Point corner{};                 // its client top-left corner
};

// What a part answers when its dragged item is released.
struct TDropAnswer {
  bool stays = false;  // true: the image is drawn into the buffer where it was released
  Point home{};        // false: the image flies back to this client corner
};

// Where a dragged item can be laid by keys: pointer positions (document coordinates) that
// the drag steps take onto each place, and the place the item is on now.
struct TKeyTargets {
  std::vector<Point> pointers;
  int current = -1;         // -1: on none of them
  // Moves go to the neighbouring place only and stop at the ends: each move rearranges the
  // other items, and only single steps undo one another.
  bool stepwise = false;
};

class TPagePart {
 public:
  virtual ~TPagePart() = default;
  virtual TPartKind Kind() const = 0;

  // ---- layout and render pass ----
  // Runs have their positions.
  virtual void AfterLayout(TXPage& page) {}
  // With the lower boxes, on the render target (compose bitmap or buffer).
  virtual void PaintBackground(TXPage& page, Bitmap& target) {}
  // A text run the part owns (a check box, a typing gap, a drag hole); true when the part
  // painted it, so the page does not.
  virtual bool PaintRun(TXPage& page, Canvas& buffer, int runIndex, const TXText& run) {
    return false;
  }
  // After the text and the hover boxes: the part's own drawing into the buffer.
  virtual void PaintIntoBuffer(TXPage& page, Canvas& buffer) {}
  // After the band was painted: controls of the part are shown, the focus handed out.
  virtual void ShowOverBand(TXPage& page) {}
  // The visible band moved by dy pixels (old offset minus new offset).
  virtual void Scrolled(TXPage& page, int dy) {}

  // ---- pointer and drag (document coordinates unless named client) ----
  // Whether an item that can be dragged is at the point (the drag cursor shows).
  virtual bool DraggableAt(TXPage& page, Point doc) { return false; }
  // Starts dragging the item at the point and lifts it out of the buffer; false when the
  // part has nothing there.
  virtual bool StartDrag(TXPage& page, Point doc, TDragStart& start) { return false; }
  // The pointer moved during the part's drag: the part may move the pointer (snapping) and
  // rearrange its items.
  virtual void DragMove(TXPage& page, int& clientX, int& clientY, Point grab) {}
  // The item was released with its image's client corner at dragPosition.
  virtual TDropAnswer Drop(TXPage& page, Point dragPosition) { return {}; }
  // After the page drew the dropped image or flew it back.
  virtual void AfterDrop(TXPage& page, bool stayed) {}
  // The items keys can pick up (document rectangles); a key drag then runs the steps above.
  virtual void KeyDragItems(TXPage& page, std::vector<Rect>& items) {}
  // The places for the item this part is dragging; `grab` as the drag started.
  virtual TKeyTargets KeyTargets(TXPage& page, Point grab) { return {}; }

  // ---- links, keys, messages ----
  // A link name the part answers ("+name" toggles a check box, "mchx..." a choice, "rec" and
  // "play" the recorder); true when handled.
  virtual bool Link(TXPage& page, const std::string& name) { return false; }
  // A key the page got that no field took; true when handled.
  virtual bool KeyPress(TXPage& page, int& key, int shift) { return false; }
  // A message posted to the page (an answer field's reaction, 0x042A); true when handled.
  virtual bool HandleMessage(TXPage& page, int number, std::intptr_t parameter) { return false; }
  // The page got the focus: true when the part took it (the first answer field does).
  virtual bool TakeFocus(TXPage& page) { return false; }

  // ---- evaluation ----
  // Tasks of the part not yet solved (the page is solved when every part has none).
  virtual int OpenTasks() const { return 0; }
};

}  // namespace kiv
