#include "view/key_focus.h"

#include <algorithm>
#include <string>

#include "page/named_rects.h"
#include "platform/form.h"
#include "platform/keys.h"
#include "view/boxes.h"
#include "view/interaction.h"
#include "view/key_drag.h"
#include "view/links.h"
#include "view/pointer.h"
#include "view/xpage.h"

namespace kiv {

namespace {

constexpr int kRingGap = 2;    // between the stop and the ring
constexpr int kRingWidth = 2;
constexpr TColor kRingColor = RGBColor(0, 90, 200);
// A carried item: a warmer, wider ring, so that lifted and resting look different.
constexpr TColor kLiftedRingColor = RGBColor(240, 120, 0);
constexpr int kLiftedRingWidth = 4;
constexpr int kRingHalo = 1;
constexpr TColor kRingHaloColor = RGBColor(255, 255, 255);
// Everything the ring paints lies this far outside its stop at most.
constexpr int kMaxRingWidth = std::max(kRingWidth, kLiftedRingWidth) + kRingHalo;

void FrameRect(Canvas& canvas, const Rect& outer, int width, TColor color) {
  const Rect inner = {outer.left + width, outer.top + width, outer.right - width, outer.bottom - width};
  canvas.brush.color = color;
  canvas.FillRect({outer.left, outer.top, outer.right, inner.top});
  canvas.FillRect({outer.left, inner.bottom, outer.right, outer.bottom});
  canvas.FillRect({outer.left, inner.top, inner.left, inner.bottom});
  canvas.FillRect({inner.right, inner.top, outer.right, inner.bottom});
}

Rect Inflate(Rect r, int d) { return {r.left - d, r.top - d, r.right + d, r.bottom + d}; }

int CentreX(const Rect& r) { return (r.left + r.right) / 2; }
int CentreY(const Rect& r) { return (r.top + r.bottom) / 2; }

bool SameRow(const Rect& a, const Rect& b) {
  const int overlap = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return overlap * 2 >= std::min(a.Height(), b.Height());
}

// A link the pointer would follow: a target before any "@" that is not "%".
bool Followable(const std::string& name) {
  const std::string target = name.substr(0, name.find('@'));
  return !target.empty() && target != "%";
}

long long Area(const Rect& r) { return 1LL * r.Width() * r.Height(); }

// The panel a stop stands in: the outermost box of the page that holds it and leaves room
// beside it (not a band across the page), or the stop itself when there is none.
Rect PanelOf(TXPage& page, const Rect& stop) {
  Rect panel{};
  if (!page.boxes) return stop;
  const TBoxList& boxes = *page.boxes;
  const int widest = page.Width() * 3 / 4;
  for (int i = 0; i < boxes.Count(); ++i) {
    const Rect b = boxes[i].Bounds();
    if (b.IsEmpty() || b.Width() > widest) continue;
    if (stop.left < b.left || stop.top < b.top || stop.right > b.right || stop.bottom > b.bottom) continue;
    if (panel.IsEmpty() || Area(b) > Area(panel)) panel = b;
  }
  return panel.IsEmpty() ? stop : panel;
}

// Reading order: a page in columns of panels is read panel by panel, each panel's stops in
// rows; the panels themselves, and stops outside any, in rows.
void SortIntoReadingOrder(TXPage& page, std::vector<TFocusStop>& stops) {
  struct Placed {
    TFocusStop stop;
    Rect panel;
  };
  std::vector<Placed> placed;
  placed.reserve(stops.size());
  for (const TFocusStop& s : stops) placed.push_back({s, PanelOf(page, s.rect)});
  std::vector<Rect> panels;
  for (const Placed& p : placed)
    if (std::find(panels.begin(), panels.end(), p.panel) == panels.end()) panels.push_back(p.panel);
  SortIntoRows(panels, [](const Rect& r) -> const Rect& { return r; });
  SortIntoRows(placed, [](const Placed& p) -> const Rect& { return p.stop.rect; });
  auto rank = [&](const Rect& panel) { return std::find(panels.begin(), panels.end(), panel) - panels.begin(); };
  std::stable_sort(placed.begin(), placed.end(),
                   [&](const Placed& a, const Placed& b) { return rank(a.panel) < rank(b.panel); });
  for (std::size_t i = 0; i < stops.size(); ++i) stops[i] = placed[i].stop;
}

Rect ClientRingRect(TXPage& page, const Rect& stop, int width) {
  return Inflate(stop.Offset(0, -page.scrollOffset), kRingGap + width);
}

int IndexOfStored(TXPage& page, const std::vector<TFocusStop>& stops) {
  TInteraction& in = InteractionOf(page);
  if (!in.ringShown) return -1;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (stops[i].control == in.ringControl && stops[i].part == in.ringPart && stops[i].rect == in.ringStop)
      return static_cast<int>(i);
  }
  return -1;
}

// Where Tab starts from: the field with the caret (the pointer may have put it there),
// else the ring.
int CurrentIndex(TXPage& page, const std::vector<TFocusStop>& stops) {
  Form* form = page.GetForm();
  Control* focused = form ? form->FocusedControl() : nullptr;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (focused && stops[i].control == focused) return static_cast<int>(i);
  }
  return IndexOfStored(page, stops);
}

void MoveRing(TXPage& page, const std::vector<TFocusStop>& stops, int index) {
  TInteraction& in = InteractionOf(page);
  const TFocusStop& stop = stops[static_cast<std::size_t>(index)];
  InvalidateFocusRing(page);
  in.ringShown = true;
  in.ringStop = stop.rect;
  in.ringControl = stop.control;
  in.ringPart = stop.part;
  ScrollIntoView(page, stop.rect);
  // A control's rectangle is where it shows; scrolling moved it.
  if (stop.control) in.ringStop = stop.control->Bounds().Offset(0, page.scrollOffset);
  InvalidateFocusRing(page);
  // Typing goes to a field with the ring; on a link or a button the page keeps the keys,
  // so its own shortcuts still work.
  if (stop.control && stop.control->CanFocus()) {
    stop.control->SetFocus();
  } else if (Form* form = page.GetForm(); form && form->FocusedControl() != &page && page.CanFocus()) {
    page.SetFocus();
  }
  if (stop.linkRect >= 0 && page.linkRects && (*page.linkRects)[stop.linkRect].hover) {
    ShowHoverGroup(page, stop.linkRect);
  } else {
    ShowHoverGroup(page, -1);
  }
  PointAtLink(page, stop.linkRect);
  page.lastLink = -1;
  page.Update();
}

// The context-menu key; Shift+F10 does the same.
constexpr int kMenuKey = 93;
constexpr int kF10 = VK_F1 + 9;

// The link a stop shows, without its "@" part.
std::string StopTarget(TXPage& page, const TFocusStop& stop) {
  const tNamed_rectangle_list& rects = *page.linkRects;
  const std::string name = rects.Name(rects[stop.linkRect].nameIndex);
  return name.substr(0, name.find('@'));
}

// Return follows a link as a left click; the context keys take the part a right click
// takes (the trip moves to an object that way).
void Activate(TXPage& page, const TFocusStop& stop, MouseButton button = MouseButton::Left) {
  if (stop.part) {
    KeyLift(page, stop.rect);
    return;
  }
  if (stop.control) {
    if (stop.control->Pressable()) stop.control->Press();
    return;
  }
  ClickLink(page, StopTarget(page, stop), (*page.linkRects)[stop.linkRect].rect, button);
}

bool IsCheckBoxStop(TXPage& page, const TFocusStop& stop) {
  return stop.linkRect >= 0 && IsCheckBoxLink(StopTarget(page, stop));
}

enum class Direction { Left, Right, Up, Down };

bool SameColumn(const Rect& a, const Rect& b) {
  const int overlap = std::min(a.right, b.right) - std::max(a.left, b.left);
  return overlap * 2 >= std::min(a.Width(), b.Width());
}

// The nearest stop whose centre lies that way: its distance along the key's axis plus twice
// the distance across it, so that a stop ahead beats one far off on the ring's own line.
// Up and down pass over the stops of the ring's line, left and right over those of its column.
int Neighbour(const std::vector<TFocusStop>& stops, int from, Direction d) {
  const Rect& c = stops[static_cast<std::size_t>(from)].rect;
  int best = -1;
  long long bestScore = 0;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (static_cast<int>(i) == from) continue;
    const Rect& r = stops[i].rect;
    long long along = 0, across = 0;
    switch (d) {
      case Direction::Left:
      case Direction::Right:
        if (SameColumn(c, r)) continue;
        along = d == Direction::Right ? CentreX(r) - CentreX(c) : CentreX(c) - CentreX(r);
        across = std::abs(CentreY(r) - CentreY(c));
        break;
      case Direction::Up:
      case Direction::Down:
        if (SameRow(c, r)) continue;
        along = d == Direction::Down ? CentreY(r) - CentreY(c) : CentreY(c) - CentreY(r);
        across = std::abs(CentreX(r) - CentreX(c));
        break;
    }
    if (along <= 0) continue;
    const long long score = along + 2 * across;
    if (best < 0 || score < bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

bool ScrollKey(TXPage& page, int key) {
  TXScrollBar& bar = page.ScrollBar();
  if (!bar.Visible()) return false;
  switch (key) {
    case VK_PRIOR: bar.ScrollBy(-bar.LargeChange()); break;
    case VK_NEXT: bar.ScrollBy(bar.LargeChange()); break;
    case VK_HOME: bar.SetPosition(bar.Min()); break;
    case VK_END: bar.SetPosition(bar.Max()); break;
    default: return false;
  }
  return true;
}

}  // namespace

std::vector<TFocusStop> FocusStops(TXPage& page) {
  std::vector<TFocusStop> stops;
  if (page.linkRects) {
    const tNamed_rectangle_list& rects = *page.linkRects;
    int previousName = -1;
    for (int i = 0; i < rects.Count(); ++i) {
      const tNamedRect& r = rects[i];
      if (r.rect.IsEmpty() || !Followable(rects.Name(r.nameIndex))) {
        previousName = -1;
        continue;
      }
      // A link broken over lines is one stop.
      if (r.nameIndex == previousName && !stops.empty()) {
        stops.back().rect = stops.back().rect.Union(r.rect);
        continue;
      }
      stops.push_back({r.rect, i, nullptr});
      previousName = r.nameIndex;
    }
  }
  ForEachPart(page, [&](TPagePart& part) {
    std::vector<Rect> items;
    part.KeyDragItems(page, items);
    for (const Rect& r : items)
      if (!r.IsEmpty()) stops.push_back({r, -1, nullptr, &part});
  });
  for (Control* c : page.Children()) {
    if (!c->IsShowing() || !c->Enabled() || c->Bounds().IsEmpty()) continue;
    if (!c->WantsFocus() && !c->Pressable()) continue;
    stops.push_back({c->Bounds().Offset(0, page.scrollOffset), -1, c});
  }
  SortIntoReadingOrder(page, stops);
  return stops;
}

void PassFocusOn(TXPage& page, Control& answered) {
  std::vector<TFocusStop> stops = FocusStops(page);
  // The answered field is no stop any more; put it back in its place to find the one after it.
  stops.push_back({answered.Bounds().Offset(0, page.scrollOffset), -1, &answered});
  SortIntoReadingOrder(page, stops);
  const int n = static_cast<int>(stops.size());
  int from = 0;
  while (from < n && stops[static_cast<std::size_t>(from)].control != &answered) ++from;
  for (int step = 1; step < n; ++step) {
    const int i = (from + step) % n;
    Control* c = stops[static_cast<std::size_t>(i)].control;
    if (!c || c == &answered || !c->CanFocus()) continue;
    TInteraction& in = InteractionOf(page);
    if (in.ringShown && in.ringControl == &answered) {
      MoveRing(page, stops, i);
    } else {
      c->SetFocus();
    }
    return;
  }
}

void HideFocusRing(TXPage& page) {
  PutBack(page);
  TInteraction& in = InteractionOf(page);
  in.ringWanted = false;
  if (!in.ringShown) return;
  InvalidateFocusRing(page);
  in.ringShown = false;
  in.ringControl = nullptr;
  in.ringPart = nullptr;
}

void RestoreFocusRing(TXPage& page) {
  TInteraction& in = InteractionOf(page);
  if (!in.ringWanted) return;
  in.ringWanted = false;
  if (in.ringShown || !page.IsShowing()) return;
  Form* form = page.GetForm();
  Control* focused = form ? form->FocusedControl() : nullptr;
  if (focused && focused != &page && page.IsSelfOrAncestorOf(focused)) return;
  const std::vector<TFocusStop> stops = FocusStops(page);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    if (!stops[i].control && stops[i].rect == in.ringWantedRect) {
      MoveRing(page, stops, static_cast<int>(i));
      return;
    }
  }
}

void ShowFocusRingAt(TXPage& page, const std::vector<TFocusStop>& stops, int index) {
  if (index >= 0 && index < static_cast<int>(stops.size())) MoveRing(page, stops, index);
}

void InvalidateFocusRing(TXPage& page) {
  TInteraction& in = InteractionOf(page);
  if (in.ringShown) page.Invalidate(ClientRingRect(page, in.ringStop, kMaxRingWidth));
}

void ScrollIntoView(TXPage& page, const Rect& doc) {
  TXScrollBar& bar = page.ScrollBar();
  if (!bar.Visible()) return;
  const int top = page.scrollOffset, bottom = page.scrollOffset + page.Height();
  const int margin = kRingGap + kMaxRingWidth;
  if (doc.top - margin < top) bar.SetPosition(doc.top - margin);
  else if (doc.bottom + margin > bottom) bar.SetPosition(doc.bottom + margin - page.Height());
}

int FocusedStop(TXPage& page) {
  const std::vector<TFocusStop> stops = FocusStops(page);
  return IndexOfStored(page, stops);
}

bool FocusKey(TXPage& page, int key, int shift) {
  if (!page.IsShowing() || !page.InputEnabled()) return false;
  // A carried item has the keys that move and lay it; the others keep their meaning.
  if (KeyLifted(page)) return KeyDragKey(page, key, shift);
  Form* form = page.GetForm();
  Control* focused = form ? form->FocusedControl() : nullptr;
  const bool inField = focused && focused != &page && page.IsSelfOrAncestorOf(focused);
  if (key == VK_TAB) {
    if (shift & (ssCtrl | ssAlt)) return false;
    const std::vector<TFocusStop> stops = FocusStops(page);
    if (stops.empty()) return false;
    const int n = static_cast<int>(stops.size());
    const int current = CurrentIndex(page, stops);
    const bool back = (shift & ssShift) != 0;
    const int next = current < 0 ? (back ? n - 1 : 0) : (current + (back ? n - 1 : 1)) % n;
    MoveRing(page, stops, next);
    return true;
  }
  // A field keeps its own keys; so does a page on which nobody uses the ring.
  if (inField) return false;
  switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END:
      return ScrollKey(page, key);
    default:
      break;
  }
  if (shift & (ssCtrl | ssAlt)) return false;
  const std::vector<TFocusStop> stops = FocusStops(page);
  const int current = IndexOfStored(page, stops);
  if (current < 0) return false;
  switch (key) {
    case VK_RETURN:
      Activate(page, stops[static_cast<std::size_t>(current)],
               shift & ssShift ? MouseButton::Right : MouseButton::Left);
      return true;
    case kMenuKey:
    case kF10:
      if (key == kF10 && !(shift & ssShift)) return false;
      if (stops[static_cast<std::size_t>(current)].linkRect < 0) return false;
      Activate(page, stops[static_cast<std::size_t>(current)], MouseButton::Right);
      return true;
    case VK_SPACE: {
      // Space picks up, as on the toolkits' drag lists, and switches a check box, as on
      // their check boxes; elsewhere it stays the page's.
      const TFocusStop& stop = stops[static_cast<std::size_t>(current)];
      if (!stop.part && !IsCheckBoxStop(page, stop)) return false;
      Activate(page, stop);
      return true;
    }
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
      const Direction d = key == VK_LEFT ? Direction::Left
                          : key == VK_RIGHT ? Direction::Right
                          : key == VK_UP ? Direction::Up
                                         : Direction::Down;
      const int next = Neighbour(stops, current, d);
      if (next >= 0) MoveRing(page, stops, next);
      return true;
    }
    default:
      return false;
  }
}

void PaintFocusRing(TXPage& page, Canvas& canvas, bool overChildren) {
  TInteraction& in = InteractionOf(page);
  if (!in.ringShown) return;
  // A field that hid itself (answered) takes its ring along.
  if (in.ringControl && !in.ringControl->IsShowing()) return;
  const bool lifted = KeyLifted(page);
  if (lifted != overChildren) return;
  const int width = lifted ? kLiftedRingWidth : kRingWidth;
  const Rect ring = ClientRingRect(page, in.ringStop, width);
  canvas.brush.clear = false;
  // A light edge round the ring keeps it visible on dark pages too.
  FrameRect(canvas, Inflate(ring, kRingHalo), kRingHalo, kRingHaloColor);
  FrameRect(canvas, ring, width, lifted ? kLiftedRingColor : kRingColor);
}

}  // namespace kiv
