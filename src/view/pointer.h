// Pointer, keyboard, hover and hint handling of the page; the TXPage input overrides live
// in pointer.cpp, the drag protocol in pointer_drag.cpp, hints in pointer_hint.cpp.
#pragma once

#include <string>

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/types.h"

namespace kiv {

class TXPage;

// Lights the link group of rectangle `index` on the screen (-1: none lit).
void ShowHoverGroup(TXPage& page, int index);
// Says what pointing at link rectangle `index` says (-1: at no link): the anchor change,
// the hover sound and the hint, for the keyboard's ring.
void PointAtLink(TXPage& page, int index);
// What the screen shows over the buffer band: the lit link group.
void PaintInteractionOverlay(TXPage& page, Canvas& canvas);
// The dragged item's image, over the page's fields, buttons and labels as well.
void PaintDraggedImage(TXPage& page, Canvas& canvas);
// Forgets what belongs to the page being cleared (drag, popup label).
void ClearPointerState(TXPage& page);

// Hints: the timer's tick, and hiding (stops the timer, frees the window).
void HintTimerTick(TXPage& page);
void HideHint(TXPage& page);
void StartHintTimer(TXPage& page);
// The hint of a control on the page (an answer field's tip), shown as a link's label is:
// half a second after the pointer came onto the control, next to the pointer (client point
// of the control). Moves over the same control only move the place the hint will show at.
void PointAtControlHint(TXPage& page, const Control& control, const std::string& text, Point client);
// The pointer left the control: its hint goes (a link's hint stays).
void EndControlHint(TXPage& page, const Control& control);

// Dragging blocks and sentence tiles (client coordinates).
bool StartDrag(TXPage& page, int x, int y);
void DragMove(TXPage& page, int x, int y);
// Drops the dragged item; the client corner where its image was laid (before the part's
// answer to the drop ran).
Point EndDragAt(TXPage& page);
void MoveDraggedImage(TXPage& page, int x, int y);
void FlyBack(TXPage& page, Point home);
bool Dragging(TXPage& page);

}  // namespace kiv
