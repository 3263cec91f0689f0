// What the page keeps for pointer, keyboard and link handling: the hover and hint state,
// the drag in progress and the exercise series' continue page.
#pragma once

#include <string>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/types.h"

namespace kiv {

class TXPage;
class TXPlayer;
class TPagePart;

struct TInteraction {
  // ---- pointer and hover ----
  std::string lastTarget;   // target part under the pointer at the last move
  std::string lastLabel;    // label part
  bool leftPressed = false; // a left press inside the page that may become a click

  // ---- hint ----
  std::string hintText;
  Point hintPosition{};     // form coordinates of the hint window's top-left corner
  int hintPhase = 0;        // 0: waiting to show, 1: waiting to hide
  // The control on the page (an answer field) whose hint is waiting or shown; only compared,
  // never used: a field may be gone by the time the page is cleared.
  const Control* hintControl = nullptr;

  // ---- drag ----
  TPagePart* dragPart = nullptr;  // the part whose item is dragged
  Bitmap draggedImage;
  Point grab{};
  Rect frameRect{};         // client rectangle where the dragged image shows
  bool frameShown = false;  // the dragged image shows at frameRect

  // ---- keyboard focus ring (view/key_focus.h) ----
  bool ringShown = false;
  Rect ringStop{};                 // the stop's document rectangle
  Control* ringControl = nullptr;  // the field or button with the ring, or none (a link)
  TPagePart* ringPart = nullptr;   // the part whose drag item has the ring
  // Where the ring stood when the page was cleared: the next page shows it there again when
  // it has a stop in that place (a game board built anew, the same link on the next page).
  bool ringWanted = false;
  Rect ringWantedRect{};

  // ---- drag by keys (view/key_drag.h) ----
  bool keyLifted = false;   // the drag in progress was started by a key
  Rect liftedFrom{};        // document rectangle of the item where it was picked
  int liftedPlace = -1;     // the place (of the part's key targets) it was picked from
  int liftedOrdinal = 0;    // its place among the part's items in reading order

  // Pointer input ignored while the feedback animation runs.
  bool blocked = false;

  // ---- exercise series ----
  std::string continuePage;
};

// The page's interaction state, made on first use.
TInteraction& InteractionOf(TXPage& page);

// The sound player of the page: its XPlayer, or one of its own made on first use.
TXPlayer& PagePlayer(TXPage& page);

}  // namespace kiv
