// Pointer moves, presses, releases and keys of the page: hit testing against the link
// rectangles, hover images, cursors, anchor and hint changes, clicks and shortcuts.
#include "view/pointer.h"

#include "page/named_rects.h"
#include "page/word_list.h"
#include "view/xpage.h"
#include "platform/audio.h"
#include "platform/event_loop.h"
#include "platform/files.h"
#include "view/interaction.h"
#include "view/key_focus.h"
#include "view/links.h"
#include "view/render.h"
#include "view/key_list.h"
#include "view/xlabel.h"

namespace kiv {

namespace {

struct Hit {
  std::string target;
  std::string label;
  Rect rect{};
  int hover = -1;
};

Hit HitAt(TXPage& page, int x, int y) {
  Hit hit;
  if (page.linkRects) hit.hover = page.linkRects->HitRect(x, y + page.scrollOffset, hit.target, hit.label, hit.rect);
  return hit;
}

Rect GroupRect(const tNamed_rectangle_list& rects, int first, int last) {
  Rect r{};
  if (first < 0) return r;
  for (int i = first; i <= last && i < rects.Count(); ++i) r = r.Union(rects[i].rect);
  return r;
}

bool OnDragItem(TXPage& page, int x, int y) {
  const int docY = y + page.scrollOffset;
  return FirstPart(page, [&](TPagePart& part) { return part.DraggableAt(page, {x, docY}); }) != nullptr;
}

// A hover sound: the part after "°" of the label, a ".wav" file in the page folder. It plays
// on a voice of its own, to its end, so a word playing on the page's player goes on.
void PlayHoverSound(TXPage& page, const std::string& label) {
  const std::size_t mark = label.find(kRightMark);
  if (mark == std::string::npos) return;
  const std::string sound = label.substr(mark + 1);
  if (LinkExtension(sound) != ".wav") return;
  const std::string path = NormalizeSlashes(page.XPath() + sound);
  if (!FileExists(path)) return;
  PlayFileAndWait(path);
}

void ChangeHint(TXPage& page, const std::string& target, const std::string& label) {
  TInteraction& in = InteractionOf(page);
  // A link's hint replaces a field's.
  in.hintControl = nullptr;
  const bool shown = !label.empty() && label.front() != kRightMark;
  if (page.OnHintChange && !(page.destRect == Rect{0, 0, 0, 0})) {
    // The owner shows hints in its own display; no hint window then.
    if (label != page.lastHint && (label.empty() || label.front() != kRightMark)) {
      page.OnHintChange(label);
      page.lastHint = label;
    }
    HideHint(page);
  } else if (shown) {
    in.hintText = label;
    HideHint(page);
    if (!target.empty()) StartHintTimer(page);
  } else {
    HideHint(page);
  }
}

// A target under the pointer as the page shows it: an alias resolved, a command the owner
// may rewrite (or empty, when it is no link yet).
void ResolveMovedTarget(TXPage& page, std::string& t, std::string& l) {
  if (t.front() == '#' && page.aliases) {
    t = AliasValue(page, t);
    if (t.find('@') != std::string::npos) {
      std::string whole = t;
      SplitAt(whole, '@', t, l);
    }
  }
  if (!t.empty() && t.front() == kCommandMark && page.OnMoveCommand) page.OnMoveCommand(t);
}

// A new target and label: the anchor change, the hover sound and the hint.
void AnnounceTarget(TXPage& page, const std::string& t, const std::string& l) {
  TInteraction& in = InteractionOf(page);
  if (t == in.lastTarget && l == in.lastLabel) return;
  if (t.empty() || !IsSpecialTarget(t)) {
    if (page.OnAnkerChange) page.OnAnkerChange(t);
    if (!t.empty() && !l.empty()) {
      PlayHoverSound(page, l);
    } else {
      EventLoop::Instance().ProcessMessages();
    }
  }
  ChangeHint(page, t, l);
  in.lastTarget = t;
  in.lastLabel = l;
}

}  // namespace

void PointAtLink(TXPage& page, int index) {
  std::string t, l;
  if (page.linkRects && index >= 0 && index < page.linkRects->Count()) {
    const tNamed_rectangle_list& rects = *page.linkRects;
    const tNamedRect& r = rects[index];
    std::string name = rects.Name(r.nameIndex);
    SplitAt(name, '@', t, l);
    if (!t.empty()) ResolveMovedTarget(page, t, l);
    // The hint shows under the link, as it would under the pointer.
    InteractionOf(page).hintPosition = page.ClientToForm({r.rect.left + 12, r.rect.bottom - page.scrollOffset + 4});
  }
  AnnounceTarget(page, t, l);
}

void ShowHoverGroup(TXPage& page, int index) {
  if (!page.linkRects) return;
  tNamed_rectangle_list& rects = *page.linkRects;
  const int oldFirst = rects.LitFirst(), oldLast = rects.LitLast();
  // The lit group is shown by the paint over the band; the buffer keeps the normal images.
  Bitmap none;
  Canvas nowhere(none);
  rects.ShowHover(index, &nowhere, page.scrollOffset);
  if (rects.LitFirst() == oldFirst && rects.LitLast() == oldLast) return;
  Rect dirty = GroupRect(rects, oldFirst, oldLast).Union(GroupRect(rects, rects.LitFirst(), rects.LitLast()));
  if (dirty.IsEmpty()) return;
  page.Invalidate(dirty.Offset(0, -page.scrollOffset));
  page.Update();
}

void PaintInteractionOverlay(TXPage& page, Canvas& canvas) {
  if (page.linkRects && page.linkRects->LitFirst() >= 0) {
    const tNamed_rectangle_list& rects = *page.linkRects;
    for (int i = rects.LitFirst(); i <= rects.LitLast() && i < rects.Count(); ++i) {
      if (rects[i].hover) canvas.Draw(rects[i].rect.left, rects[i].rect.top - page.scrollOffset, *rects[i].hover);
    }
  }
}

void PaintDraggedImage(TXPage& page, Canvas& canvas) {
  const TInteraction& in = InteractionOf(page);
  if (in.frameShown) canvas.Draw(in.frameRect.left, in.frameRect.top, in.draggedImage);
}

void ClearPointerState(TXPage& page) {
  TInteraction& in = InteractionOf(page);
  in.dragPart = nullptr;
  in.draggedImage = Bitmap();
  in.frameShown = false;
  in.leftPressed = false;
  // Fields and buttons go with the page; a link or an item has its place on the next. A
  // page may be cleared twice on its way: the first clear keeps the place.
  if (in.ringShown) {
    in.ringWanted = !in.ringControl;
    in.ringWantedRect = in.ringStop;
  }
  in.ringShown = false;
  in.ringControl = nullptr;
  in.ringPart = nullptr;
  in.keyLifted = false;
  page.popupLabel.reset();
  // A field's hint goes with its field; a link's is set again by the repeated pointer move.
  if (in.hintControl) {
    in.hintControl = nullptr;
    HideHint(page);
  }
}

// ---- TXPage input ----

void TXPage::MouseMove(int shift, int x, int y) {
  TInteraction& in = InteractionOf(*this);
  if (in.dragPart != nullptr && dragX != -1 && (shift & ssLeft)) {
    DragMove(*this, x, y);
    return;
  }
  lastMouseX = x;
  lastMouseY = y;
  Hit hit = HitAt(*this, x, y);
  std::string& t = hit.target;
  std::string& l = hit.label;

  if (OnDragItem(*this, x, y)) {
    cursor = CursorKind::Grip;
  } else if (!t.empty()) {
    ResolveMovedTarget(*this, t, l);
    cursor = !t.empty() && t != "%" ? CursorKind::Hand : CursorKind::Default;
  } else {
    cursor = CursorKind::Default;
  }

  if (hit.hover != lastLink && (hit.hover == -1 || (!t.empty() && t != "%"))) {
    ShowHoverGroup(*this, hit.hover);
    lastLink = hit.hover;
  }

  in.hintPosition = ClientToForm({x + 12, y + 16});
  AnnounceTarget(*this, t, l);
}

void TXPage::MouseLeave() {
  ShowHoverGroup(*this, -1);
  lastLink = -1;
  lastMouseX = lastMouseY = -1;
}

void TXPage::MouseDown(MouseButton button, int shift, int x, int y) {
  HideFocusRing(*this);
  TInteraction& in = InteractionOf(*this);
  if (!InputEnabled() || in.blocked) return;
  if (button == MouseButton::Left) in.leftPressed = true;

  if (button == MouseButton::Right) {
    // Words are kept in page coordinates.
    TWordList& shown = WordsOf(*this);
    std::string word = shown.HitWord(x, y + scrollOffset);
    if (!word.empty() && OnRightClick) {
      OnRightClick(shown.LastHit(), word);
    }
    return;
  }
  if (button != MouseButton::Left) return;

  Hit hit = HitAt(*this, x, y);
  if (!hit.target.empty()) return;  // a link acts on release
  if (!hit.label.empty()) {
    ExecuteLink("@" + hit.label, hit.rect);
    return;
  }
  if (popupLabel && popupLabel->Visible()) {
    popupLabel->Reset();
  }
  if (HTMLChild()) {
    SetVisible(false);
    return;
  }
  StartDrag(*this, x, y);
}

void TXPage::MouseUp(MouseButton button, int shift, int x, int y) {
  TInteraction& in = InteractionOf(*this);
  const bool pressed = in.leftPressed;
  if (button == MouseButton::Left) in.leftPressed = false;
  if (!InputEnabled() || in.blocked) return;

  if (button == MouseButton::Left && Dragging(*this)) {
    EndDragAt(*this);
    return;
  }
  // A click (press and release inside the page) comes before the release itself.
  if (button == MouseButton::Left && pressed && ClientRect().Contains(x, y)) {
    if (OnClick) OnClick();
    if (!clickTarget.empty()) {
      std::string target = clickTarget;
      ExecuteLink(target, ClientRect());
    }
  }

  Hit hit = HitAt(*this, x, y);
  ClickLink(*this, hit.target, hit.rect, button);
}

void TXPage::KeyDown(int& key, int shift) {
  if (OnKeyDown) OnKeyDown(key, shift);
  if (key == VK_RETURN && !enterTarget.empty()) {
    // One shot: cleared before it runs.
    std::string target = enterTarget;
    enterTarget.clear();
    ExecuteLink(target, ClientRect());
    key = 0;
    return;
  }
  if (key == VK_ESCAPE && keys) {
    std::string link;
    if (keys->Find("\x1B", link)) {
      try {
        ExecuteLink(link, ClientRect());
      } catch (...) {
      }
      key = 0;
    }
  }
  if (key != 0) FirstPart(*this, [&](TPagePart& part) { return part.KeyPress(*this, key, shift); });
}

void TXPage::FocusChanged(bool focused) {
  // The keyboard ring on a link keeps the focus on the page.
  if (focused && interaction && interaction->ringShown && !interaction->ringControl) return;
  // The first part that wants the focus (the first answer field) takes it from the page.
  if (focused) FirstPart(*this, [&](TPagePart& part) { return part.TakeFocus(*this); });
}

void TXPage::TextInput(const std::string& cp1252Text) {
  if (!keys || cp1252Text.size() != 1) return;
  std::string link;
  if (!keys->Find(cp1252Text, link)) return;
  try {
    ExecuteLink(link, ClientRect());
  } catch (...) {
    // Shortcut errors leave the page as it is.
  }
}

}  // namespace kiv
