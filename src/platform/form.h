// A top-level window: one SDL window whose surface is a Bitmap, holding a control tree.
// A headless form has the surface only; tests and the headless program use it the same way.
// The client area keeps the size the program gives it; a window of another size (full
// screen, resized by the user, a HiDPI screen) shows it scaled with its aspect kept.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/bitmap.h"
#include "platform/control.h"
#include "platform/viewport.h"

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
  TColor barColor = kBlack;  // around the scaled client area

  // Window states. Full screen is a borderless window of the screen size.
  void Show();
  void Hide();
  bool Shown() const { return shown_; }
  void SetBorder(bool framed);            // framed window with title bar, or borderless
  // The client size; a framed window takes it as its size.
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

  // The client area's pixels, at the device scale when the window is larger or smaller.
  Bitmap& Surface() { return surface_; }
  // The window's pixels as last presented: the surface, with bars when the window's size
  // differs (headless too, for screenshots). A scaled frame is put together when read.
  const Bitmap& Frame() const;
  // Client pixels to surface pixels: controls paint through a canvas of this scale.
  DeviceScale Scale() const;
  // Client area and window pixels; WindowToClient maps a pointer position in window pixels.
  Viewport View() const;
  Point WindowToClient(Point windowPixel) const { return View().WindowToClient(windowPixel); }
  // The same for a pointer position in the units the window system reports.
  Point WindowPointToClient(int x, int y) const;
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
  // A control (a message box) that takes every key while set; the key preview is skipped.
  Control* Modal() const { return modal_; }
  void SetModal(Control* c);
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
  // The window got a new size in pixels (full screen, the user resizing): the client area
  // is shown scaled into it.
  void WindowResized(int width, int height);
  // The window system lost the window's pixels: everything is presented again.
  void WindowExposed();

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
  Point WindowPixelSize() const;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Bitmap surface_;
  // The window pixels, when the window differs from the client size: made from the surface
  // under the view and bar colour it was presented with, when someone reads them.
  mutable Bitmap frame_;
  mutable bool frameStale_ = false;
  Viewport presentedView_;
  TColor presentedBars_ = kBlack;
  std::string caption_;
  Rect invalid_{};
  bool shown_ = false;
  int presentCount_ = 0;
  Control* focused_ = nullptr;
  Control* capture_ = nullptr;
  Control* hover_ = nullptr;
  Control* modal_ = nullptr;
  CursorKind cursorKind_ = CursorKind::Default;
};

}  // namespace kiv
