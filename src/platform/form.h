// A top-level window: one SDL window whose surface is a Bitmap, holding a control tree.
// A headless form has the surface only; tests and the headless program use it the same way.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/control.h"

namespace kiv {

class Form : public Control {
 public:
  // With headless = true (or no video available) no SDL window is created.
  Form(int clientWidth, int clientHeight, bool headless);
  ~Form() override;

  bool Headless() const;

  void SetCaption(const std::string& cp1252Caption);
  const std::string& Caption() const { return caption_; }
  TColor color = kWhite;  // shown where no child paints

  // Window states. Full screen is a borderless window of the screen size.
  void Show();
  void Hide();
  bool Shown() const { return shown_; }
  void SetBorder(bool framed);            // framed window with title bar, or borderless
  void SetClientSize(int width, int height);
  void CenterOnScreen();
  void SetFullScreen(bool on);
  void Minimize();

  // Keys reach OnKeyDown first (key preview); a key set to 0 there is consumed.
  std::function<void(int& key, int shift)> OnKeyDown;
  // Closing: OnCloseQuery may refuse; OnClose runs when the form closes.
  std::function<void(bool& canClose)> OnCloseQuery;
  std::function<void()> OnClose;
  // Posted messages addressed to the form itself.
  std::function<void(int number, std::intptr_t parameter)> OnMessage;
  void Close();  // asks OnCloseQuery; when allowed, hides the form and ends the event loop

  Bitmap& Surface() { return surface_; }
  // Paints every invalid area into the surface and presents it on the screen.
  void Repaint();
  void InvalidateFormRect(Rect r);
  Rect InvalidRect() const { return invalid_; }
  int PresentCount() const { return presentCount_; }

  // Focus and capture.
  Control* FocusedControl() const { return focused_; }
  void SetFocusedControl(Control* c);
  Control* CaptureControl() const { return capture_; }
  Control* ControlAt(Point formPoint);  // topmost visible, enabled control under the point
  void SetCursor(CursorKind kind);
  CursorKind CurrentCursor() const { return cursorKind_; }

  // Input in form client coordinates: the SDL dispatcher and tests use the same entry points.
  void InjectMouseDown(MouseButton button, int x, int y, int shift = 0);
  void InjectMouseUp(MouseButton button, int x, int y, int shift = 0);
  void InjectMouseMove(int x, int y, int shift = 0);
  void InjectMouseWheel(int delta, int x, int y, int shift = 0);
  void InjectKeyDown(int key, int shift = 0);
  void InjectKeyUp(int key, int shift = 0);
  void InjectText(const std::string& cp1252Text);
  void InjectMouseLeave();  // the pointer left the window
  // The window got a new client size (full screen, the user resizing).
  void WindowResized(int width, int height);

  void HandleMessage(int number, std::intptr_t parameter) override;
  void Paint(Canvas& canvas) override;

  // Forms of the process, for the event loop's dispatch of SDL events.
  std::uint32_t WindowId() const;
  void ForgetChild(Control* c);  // a control of this form is being destroyed

 private:
  friend class Control;
  void PaintTree(Control* c, Canvas& canvas, Point origin, Rect clip);
  void ReleaseSubtree(Control* c, bool notify);
  void UpdateHover(Control* target);
  void Present(Rect r);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Bitmap surface_;
  std::string caption_;
  Rect invalid_{};
  bool shown_ = false;
  int presentCount_ = 0;
  Control* focused_ = nullptr;
  Control* capture_ = nullptr;
  Control* hover_ = nullptr;
  CursorKind cursorKind_ = CursorKind::Default;
};

}  // namespace kiv
