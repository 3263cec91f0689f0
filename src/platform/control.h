// The control tree: rectangles with children, painting, pointer, key and text input.
// Controls are owned by whoever created them; the tree only borrows them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/keys.h"
#include "platform/types.h"

namespace kiv {

class Form;

enum class CursorKind { Default, Hand, Grip, Hourglass, None };

class Control {
 public:
  explicit Control(Control* parent = nullptr);
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Tree.
  Control* Parent() const { return parent_; }
  void SetParent(Control* parent);
  const std::vector<Control*>& Children() const { return children_; }
  Form* GetForm();  // the form at the root, or nullptr
  // Whether c is this control or lies somewhere below it.
  bool IsSelfOrAncestorOf(const Control* c) const;

  // Geometry, relative to the parent.
  Rect Bounds() const { return bounds_; }
  void SetBounds(Rect r);
  void SetBounds(int left, int top, int width, int height) { SetBounds(MakeRect(left, top, width, height)); }
  int Left() const { return bounds_.left; }
  int Top() const { return bounds_.top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  Rect ClientRect() const { return {0, 0, Width(), Height()}; }
  Point ClientToForm(Point p) const;  // adds the offsets of all ancestors
  Point FormToClient(Point p) const;

  bool Visible() const { return visible_; }
  void SetVisible(bool v);
  bool IsShowing() const;  // visible, and all ancestors visible
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }

  // Focus: one control of a form has the keyboard.
  bool CanFocus() const;
  void SetFocus();
  bool Focused() const;

  CursorKind cursor = CursorKind::Default;
  std::string name;  // for debugging and scripts

  // Marks a client rectangle (default: everything) to be painted again and presented.
  void Invalidate();
  void Invalidate(Rect clientRect);
  // Paints invalid areas now (children included) and presents them.
  void Update();

  // Posts a message that HandleMessage receives later on the user-interface thread.
  void PostMessage(int number, std::intptr_t parameter);

  // ---- overridables ----
  // Canvas origin is the control's top-left; clip is the area being painted.
  virtual void Paint(Canvas& canvas) {}
  // After the children, on the same canvas and clip as Paint: what must show over them.
  virtual void PaintOverChildren(Canvas& canvas) {}
  virtual void MouseDown(MouseButton button, int shift, int x, int y) {}
  virtual void MouseUp(MouseButton button, int shift, int x, int y) {}
  virtual void MouseMove(int shift, int x, int y) {}
  virtual void MouseWheel(int delta, int shift, int x, int y) {}  // delta: +120 per notch up
  virtual void MouseLeave() {}
  virtual void KeyDown(int& key, int shift) {}
  virtual void KeyUp(int& key, int shift) {}
  virtual void TextInput(const std::string& cp1252Text) {}  // typed characters
  virtual void FocusChanged(bool focused) {}
  virtual void HandleMessage(int number, std::intptr_t parameter) {}
  virtual void Resized() {}
  // Pointer events are dropped while this answers false (a page that is loading).
  virtual bool AcceptsPointer() const { return true; }
  virtual bool WantsFocus() const { return false; }
  // A control that acts when pressed (a button): the keyboard presses it with Return.
  virtual bool Pressable() const { return false; }
  virtual void Press() {}

 private:
  friend class Form;
  Control* parent_ = nullptr;
  std::vector<Control*> children_;
  Rect bounds_{};
  bool visible_ = true;
  bool enabled_ = true;
};

}  // namespace kiv
