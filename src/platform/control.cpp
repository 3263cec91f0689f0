/*
 * Keeps a tree of rectangles linked by borrowed parent and child pointers, and turns changes to it
 * into repaint requests on the form at its root. Bounds are relative to the parent, so positions,
 * visibility and dirty areas are worked out by climbing the parent chain. The form is found the
 * same way, which is why a control leaving the tree deals with it before unlinking.
 */
#include "platform/control.h"

#include <algorithm>

#include "platform/event_loop.h"
#include "platform/form.h"

namespace kiv {

bool Control::IsSelfOrAncestorOf(const Control* c) const {
  for (; c; c = c->Parent()) {
    if (c == this) return true;
  }
  return false;
}

Control::Control(Control* parent) {
  if (parent) SetParent(parent);
}

Control::~Control() {
  EventLoop::Instance().ForgetControl(this);
  if (parent_) {
    // Invalidate and GetForm both climb through parent_, so they must run before the link is cut;
    // otherwise the area the control covered would not be marked.
    Invalidate();
    if (Form* form = GetForm()) form->ForgetChild(this);
    std::erase(parent_->children_, this);
    parent_ = nullptr;
  }
  // Children are owned elsewhere; they simply lose their parent.
  for (Control* child : children_) child->parent_ = nullptr;
  children_.clear();
}

void Control::SetParent(Control* parent) {
  if (parent == parent_) return;
  if (parent && IsSelfOrAncestorOf(parent)) return;  // would make a cycle
  if (parent_) {
    Invalidate();
    if (Form* form = GetForm()) form->ForgetChild(this);
    std::erase(parent_->children_, this);
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    Invalidate();
  }
}

Form* Control::GetForm() {
  Control* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<Form*>(c);
}

void Control::SetBounds(Rect r) {
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  if (r == bounds_) return;
  bool resized = r.Width() != bounds_.Width() || r.Height() != bounds_.Height();
  // Marks the old area, then the new one: a move uncovers the first and fills the second.
  Invalidate();
  bounds_ = r;
  Invalidate();
  if (resized) Resized();
}

Point Control::ClientToForm(Point p) const {
  // The root's own bounds are not added. With a control at left 5 in a panel at left 20 of the
  // form, x 3 becomes 28.
  for (const Control* c = this; c->parent_; c = c->parent_) {
    p.x += c->bounds_.left;
    p.y += c->bounds_.top;
  }
  return p;
}

Point Control::FormToClient(Point p) const {
  Point origin = ClientToForm({0, 0});
  return {p.x - origin.x, p.y - origin.y};
}

void Control::SetVisible(bool v) {
  if (v == visible_) return;
  if (!v) {
    // Must precede the flag change, because Invalidate does nothing for a hidden control. Showing
    // reverses the order for the same reason.
    Invalidate();
    visible_ = false;
    // Hidden controls keep neither the keyboard nor the pointer.
    if (Form* form = GetForm(); form && form != this) form->ReleaseSubtree(this, true);
  } else {
    visible_ = true;
    Invalidate();
  }
}

bool Control::IsShowing() const {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

bool Control::CanFocus() const {
  if (!WantsFocus()) return false;
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_ || !c->enabled_) return false;
  }
  return const_cast<Control*>(this)->GetForm() != nullptr;
}

void Control::SetFocus() {
  if (!CanFocus()) return;
  GetForm()->SetFocusedControl(this);
}

bool Control::Focused() const {
  Form* form = const_cast<Control*>(this)->GetForm();
  return form && form->FocusedControl() == this;
}

void Control::Invalidate() { Invalidate(ClientRect()); }

void Control::Invalidate(Rect clientRect) {
  if (!IsShowing()) return;
  Rect r = clientRect.Intersect(ClientRect());
  // Walk up, clipping to every ancestor, until the coordinates are the form's.
  const Control* c = this;
  // A child 50 wide at left 80 of a parent 100 wide keeps only 80 to 100.
  while (c->parent_ && !r.IsEmpty()) {
    r = r.Offset(c->bounds_.left, c->bounds_.top);
    c = c->parent_;
    r = r.Intersect(c->ClientRect());
  }
  if (r.IsEmpty()) return;
  if (Form* form = dynamic_cast<Form*>(const_cast<Control*>(c))) form->InvalidateFormRect(r);
}

void Control::Update() {
  if (Form* form = GetForm()) form->Repaint();
}

void Control::PostMessage(int number, std::intptr_t parameter) {
  EventLoop::Instance().PostMessage(this, number, parameter);
}

}  // namespace kiv
