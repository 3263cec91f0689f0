#include "view/key_drag.h"

#include <algorithm>
#include <vector>

#include "platform/keys.h"
#include "view/interaction.h"
#include "view/key_focus.h"
#include "view/pointer.h"
#include "view/xpage.h"

namespace kiv {

namespace {

Rect CarriedRect(TXPage& page) {
  const Bitmap& image = InteractionOf(page).draggedImage;
  return MakeRect(page.dragX, page.dragY + page.scrollOffset, image.Width(), image.Height());
}

TKeyTargets Targets(TXPage& page) {
  TInteraction& in = InteractionOf(page);
  return in.dragPart ? in.dragPart->KeyTargets(page, in.grab) : TKeyTargets{};
}

// The ring goes with the carried item.
void FollowWithRing(TXPage& page) {
  TInteraction& in = InteractionOf(page);
  InvalidateFocusRing(page);
  in.ringStop = CarriedRect(page);
  InvalidateFocusRing(page);
  page.Update();
}

// The pointer step onto a place; the part snaps the item there and may rearrange the rest.
void MoveTo(TXPage& page, Point pointer) {
  TInteraction& in = InteractionOf(page);
  const Bitmap& image = in.draggedImage;
  const Rect& seen = in.ringStop;
  ScrollIntoView(page, MakeRect(pointer.x - in.grab.x, pointer.y - in.grab.y, image.Width(), image.Height())
                           .Union(seen));
  DragMove(page, pointer.x, pointer.y - page.scrollOffset);
  FollowWithRing(page);
}

// The place `place`, the way the part allows: straight there, or step by step.
void GoTo(TXPage& page, int place) {
  TKeyTargets t = Targets(page);
  const int n = static_cast<int>(t.pointers.size());
  if (place < 0 || place >= n || place == t.current) return;
  if (!t.stepwise || t.current < 0) {
    MoveTo(page, t.pointers[static_cast<std::size_t>(place)]);
    return;
  }
  // Each step rearranges the places; at most n of them reach any place.
  for (int i = 0; i < n && t.current != place && t.current >= 0; ++i) {
    const int next = t.current + (place > t.current ? 1 : -1);
    const int before = t.current;
    MoveTo(page, t.pointers[static_cast<std::size_t>(next)]);
    t = Targets(page);
    if (t.current == before) break;
  }
}

void Step(TXPage& page, int delta) {
  const TKeyTargets t = Targets(page);
  const int n = static_cast<int>(t.pointers.size());
  if (n == 0) return;
  int next;
  if (t.current < 0)
    next = delta > 0 ? 0 : n - 1;
  else if (t.stepwise)
    next = std::clamp(t.current + delta, 0, n - 1);
  else
    next = (t.current + delta + n) % n;
  GoTo(page, next);
}

// After the drop the ring shows the item where it lies now, or where it was picked (it flew
// home), or the next item of the part when it is gone into its hole.
int StopAfterDrop(const std::vector<TFocusStop>& stops, const TPagePart* part, const Rect& laid,
                  const Rect& picked, int ordinal) {
  std::vector<int> items;
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i].part == part) items.push_back(static_cast<int>(i));
  for (const Rect& r : {laid, picked}) {
    for (int i : items)
      if (stops[static_cast<std::size_t>(i)].rect == r) return i;
  }
  if (items.empty()) return -1;
  return items[static_cast<std::size_t>(std::min(ordinal, static_cast<int>(items.size()) - 1))];
}

void RingAfterDrop(TXPage& page, const TPagePart* part, const Rect& laid, const Rect& picked, int ordinal) {
  const std::vector<TFocusStop> stops = FocusStops(page);
  const int stop = StopAfterDrop(stops, part, laid, picked, ordinal);
  if (stop >= 0)
    ShowFocusRingAt(page, stops, stop);
  else
    HideFocusRing(page);
}

void LayDown(TXPage& page, bool back) {
  TInteraction& in = InteractionOf(page);
  if (back) GoTo(page, in.liftedPlace);
  const TPagePart* part = in.dragPart;
  const Rect carried = CarriedRect(page);
  const Rect picked = in.liftedFrom;
  const int ordinal = in.liftedOrdinal;
  in.keyLifted = false;
  InvalidateFocusRing(page);
  const Point corner = EndDragAt(page);
  // The drop may have shown another page (the page's reaction); that page starts without a ring.
  if (!in.ringShown) return;
  const Rect laid = MakeRect(corner.x, corner.y + page.scrollOffset, carried.Width(), carried.Height());
  RingAfterDrop(page, part, laid, picked, ordinal);
}

}  // namespace

bool KeyLifted(TXPage& page) {
  const TInteraction& in = InteractionOf(page);
  return in.keyLifted && Dragging(page);
}

bool KeyLift(TXPage& page, const Rect& item) {
  TInteraction& in = InteractionOf(page);
  if (Dragging(page)) return false;
  // Taken by its middle, as a pointer would take it.
  const Point centre{(item.left + item.right) / 2, (item.top + item.bottom) / 2 - page.scrollOffset};
  if (!StartDrag(page, centre.x, centre.y)) return false;
  in.keyLifted = true;
  in.liftedFrom = item;
  in.liftedPlace = Targets(page).current;
  in.liftedOrdinal = 0;
  for (const TFocusStop& stop : FocusStops(page)) {
    if (stop.part != in.dragPart) continue;
    if (stop.rect == item) break;
    ++in.liftedOrdinal;
  }
  in.ringShown = true;
  in.ringControl = nullptr;
  in.ringPart = in.dragPart;
  FollowWithRing(page);
  return true;
}

bool KeyDragKey(TXPage& page, int key, int shift) {
  if (!KeyLifted(page)) return false;
  if (shift & (ssCtrl | ssAlt)) return false;
  switch (key) {
    case VK_TAB: Step(page, shift & ssShift ? -1 : 1); return true;
    case VK_RIGHT:
    case VK_DOWN: Step(page, 1); return true;
    case VK_LEFT:
    case VK_UP: Step(page, -1); return true;
    case VK_HOME: GoTo(page, 0); return true;
    case VK_END: GoTo(page, static_cast<int>(Targets(page).pointers.size()) - 1); return true;
    case VK_RETURN:
    case VK_SPACE: LayDown(page, false); return true;
    case VK_ESCAPE: LayDown(page, true); return true;
    // The band stays where the carried item is.
    case VK_PRIOR:
    case VK_NEXT: return true;
    default: return false;
  }
}

void PutBack(TXPage& page) {
  if (KeyLifted(page)) LayDown(page, true);
}

}  // namespace kiv
