// The page by keyboard: Tab and Shift+Tab move a focus ring through the page's links,
// fields and buttons in reading order, Return activates what the ring shows (Shift+Return,
// Shift+F10 and the menu key do what a right click on the link does), the arrow
// keys move to the nearest stop in their direction, Page Up/Down and Home/End
// scroll. An answered field hands the keys (and the ring) on to the next open field. Space switches a check box, as Return does. Drag blocks and sentence tiles are
// stops too: Return or Space picks one up and the keys then carry it (view/key_drag.h).
// The keys the page binds itself keep their meaning: the arrows and Return act on the ring
// only while it shows, and a focused field keeps every key but Tab.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/canvas.h"
#include "platform/control.h"
#include "platform/types.h"

namespace kiv {

class TXPage;
class TPagePart;

// One place the ring can stand: a link (its rectangles grouped, document coordinates), a
// control on the page (a field, a button) or an item a part lets keys drag.
struct TFocusStop {
  Rect rect{};           // document coordinates
  int linkRect = -1;     // first rectangle of the link in the page's link list
  Control* control = nullptr;
  TPagePart* part = nullptr;
};

// The page's stops in reading order: rows from top to bottom, each from left to right.
std::vector<TFocusStop> FocusStops(TXPage& page);

// Handles a navigation key; true when it was used (the caller consumes it).
bool FocusKey(TXPage& page, int key, int shift);

// The ring, drawn over the page's band (client coordinates of the page). The ring of an
// item carried by keys goes with the item over the page's fields and buttons: it is drawn
// by the paint over the children (overChildren), every other ring by the page's own paint.
void PaintFocusRing(TXPage& page, Canvas& canvas, bool overChildren);

// Sorts items into rows from top to bottom, each from left to right, by their rectangles
// (document coordinates). A rectangle that starts above the middle of a row's first one
// belongs to the row.
template <class T, class RectOf>
void SortIntoRows(std::vector<T>& items, RectOf rectOf) {
  std::stable_sort(items.begin(), items.end(),
                   [&](const T& a, const T& b) { return rectOf(a).top < rectOf(b).top; });
  std::size_t row = 0;
  while (row < items.size()) {
    const Rect& first = rectOf(items[row]);
    const int middle = (first.top + first.bottom) / 2;
    std::size_t end = row + 1;
    while (end < items.size() && rectOf(items[end]).top < middle) ++end;
    std::stable_sort(items.begin() + static_cast<std::ptrdiff_t>(row),
                     items.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](const T& a, const T& b) { return rectOf(a).left < rectOf(b).left; });
    row = end;
  }
}

// The stop the ring shows, -1 for none (it is forgotten with the page).
int FocusedStop(TXPage& page);
// The pointer took over: the ring goes until the next Tab (a carried item is put back).
void HideFocusRing(TXPage& page);
// After a page was rendered: the ring the last page had comes back when this page has a
// stop in its place and no field has the keys.
void RestoreFocusRing(TXPage& page);
// An answered field hid itself: the next open field after it in reading order takes the
// keys, and the ring with them when the ring was on the answered field.
void PassFocusOn(TXPage& page, Control& answered);
// Puts the ring on stops[index] and shows it there.
void ShowFocusRingAt(TXPage& page, const std::vector<TFocusStop>& stops, int index);
// Marks the ring's place on the screen for repainting.
void InvalidateFocusRing(TXPage& page);
// Scrolls the band so that the document rectangle shows, when the page scrolls.
void ScrollIntoView(TXPage& page, const Rect& doc);

}  // namespace kiv
